#include "shell/folder_exclusion.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

TEST(FolderExclusion, PatternsMatchWholeNamesWithWildcardsAndWithoutCase) {
  struct Case {
    const char* patterns;
    const char* folder;
    bool excluded;
  };
  const Case cases[] = {
      {"", "anything", false},
      {";;  ; ", "anything", false},
      {"@eaDir", "@eaDir", true},
      {"@eaDir", "@EADIR", true},
      {"@eaDir", "@eaDir2", false},        // a pattern without a star matches the whole name
      {"@eaDir", "x@eaDir", false},
      {"*thumb*", ".thumbnails", true},
      {"*thumb*", "Thumbs", true},
      {"*thumb*", "thum", false},
      {"dup?", "dup1", true},
      {"dup?", "dup", false},
      {"dup?", "dup12", false},
      {"?", "\xc3\xa9", true},              // one character of two bytes
      {"??", "\xc3\xa9", false},
      {"a*b*c", "aXbYbZc", true},           // the star takes more after a false start
      {"a*b*c", "aXbYbZ", false},
      {"*.bak", "photos.bak", true},
      {"*", "", true},
      {"private ; @eaDir ;*cache", "Private", true},
      {"private ; @eaDir ;*cache", "thumbcache", true},
      {"private ; @eaDir ;*cache", "holiday", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFolderExcluded(c.patterns, c.folder), c.excluded)
        << "\"" << c.patterns << "\" against \"" << c.folder << "\"";
  }
}

// Many stars against a long name that almost matches: the remembered-star match stays within
// the product of the lengths instead of trying every split.
TEST(FolderExclusion, ManyStarsEndQuickly) {
  const std::string pattern = std::string(100, '*') + std::string(100, 'a') + "b";
  const std::string name(250, 'a');
  EXPECT_FALSE(IsFolderExcluded(pattern, name));
  EXPECT_TRUE(IsFolderExcluded(pattern, name + "b"));
}

}  // namespace
}  // namespace lumio
