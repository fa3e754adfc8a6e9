// The settings beyond the saver's own keys, through the engine as it runs on a simulated clock:
// each at 0 (or empty) keeps the show as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/file_path.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// The picture paths of last-file texts (the path ends before the zoom caption's " x").
std::vector<std::string> PathsOf(const std::vector<std::string>& lastTexts) {
  std::vector<std::string> paths;
  for (const std::string& text : lastTexts) paths.push_back(text.substr(0, text.find(' ')));
  return paths;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A tree with folders users leave out beside their pictures, at several depths.
const char* const kExclusionTree[] = {
    "a.bmp",        "@eaDir/t.bmp",   "keep/b.bmp",    "keep/Thumbnails/c.bmp",
    "keep/deep/d.bmp", "keep/deep/PRIVATE/e.bmp", "dup1/f.bmp", "duplicates/g.bmp",
    "keep/deep/dup2/more/h.bmp",
};

TEST(ExcludeTest, MatchingFoldersAreNotEnteredAtAnyDepth) {
  struct Case {
    const char* exclude;
    std::vector<std::string> shown;  // relative to the root
  };
  const Case cases[] = {
      {"", {"a.bmp", "@eaDir/t.bmp", "keep/b.bmp", "keep/Thumbnails/c.bmp", "keep/deep/d.bmp",
            "keep/deep/PRIVATE/e.bmp", "dup1/f.bmp", "duplicates/g.bmp",
            "keep/deep/dup2/more/h.bmp"}},
      {"@eaDir; thumb*;priv?te;dup?",
       {"a.bmp", "keep/b.bmp", "keep/deep/d.bmp", "duplicates/g.bmp"}},
      {"keep", {"a.bmp", "@eaDir/t.bmp", "dup1/f.bmp", "duplicates/g.bmp"}},
      {"more", {"a.bmp", "@eaDir/t.bmp", "keep/b.bmp", "keep/Thumbnails/c.bmp",
                "keep/deep/d.bmp", "keep/deep/PRIVATE/e.bmp", "dup1/f.bmp",
                "duplicates/g.bmp"}},
  };
  for (const Case& c : cases) {
    SaverHarness h;
    for (const char* name : kExclusionTree) h.pictures.Write(name, SolidBmp(2, 2));
    h.SetKey("interval", 0);
    h.SetKey("exclude", c.exclude);
    h.Create();
    const std::vector<std::string> shown = PathsOf(h.Present(20));
    std::vector<std::string> expected;
    for (const std::string& name : c.shown) {
      std::string path = h.pictures.Native();
      size_t from = 0;
      for (size_t slash; (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
        path = JoinPath(path, name.substr(from, slash - from));
      expected.push_back(JoinPath(path, name.substr(from)));
    }
    EXPECT_EQ(Sorted(shown), Sorted(expected)) << c.exclude;
  }
}

// A continued show over a tree with folders left out passes over the saved count of pictures
// of the same walk, and the count saved at the end is that walk's.
TEST(ExcludeTest, TheSavedCountAndContinuedAgreeWithTheExclusion) {
  SaverHarness h;
  for (const char* name : kExclusionTree) h.pictures.Write(name, SolidBmp(2, 2));
  h.SetKey("interval", 0);
  h.SetKey("exclude", "@eaDir;thumb*;priv?te;dup?");
  h.Create();
  const std::vector<std::string> whole = h.Present(20);
  ASSERT_EQ(whole.size(), 4u);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 4);

  h.SetKey("continued", 1);
  h.SetKey("count1", 1);
  h.Create();
  const std::vector<std::string> rest = h.Present(20);
  EXPECT_EQ(rest, std::vector<std::string>(whole.begin() + 1, whole.end()));
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 4);
  EXPECT_EQ(h.ReadKey("max"), 4);
}

}  // namespace
}  // namespace lumio::test
