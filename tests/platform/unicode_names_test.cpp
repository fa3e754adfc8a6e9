// Names in any script through the real platform (POSIX natively, Win32 under Wine): found by
// the folder search, opened and tested for existence by the names found, and kept in a profile
// file so that they read back unchanged. On Windows the file stays ANSI: what the code page holds
// is kept as it was, everything else in the marked UTF-8 form.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/test_platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lumio {
namespace {

constexpr char kFile[] = "Lumio.ini";

std::string KeyOf(size_t i) {
  std::string key(1, 'k');
  key += std::to_string(i);
  return key;
}

// Japanese, Greek, Cyrillic, emoji (outside the BMP) and Western accented letters.
const std::string kNames[] = {
    "\xE5\x86\x99\xE7\x9C\x9F\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.jpg",  // 写真の名前.jpg
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1.bmp",              // Ελλάδα.bmp
    "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.gif",              // Москва.gif
    "sun \xF0\x9F\x8C\x9E.jpg",                                          // sun 🌞.jpg
    "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65.tif",                         // Crème brûlée.tif
};

TEST(UnicodeNames, EveryNameIsFoundOpenedAndTestedByTheNameFound) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  const std::string sub = "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80";  // フォルダ
  for (const std::string& name : kNames) folder.Write(sub + "/" + name, name);
  const std::string parent = folder.Native() + kPathSeparator + sub;
  auto search = platform->StartFolderSearch(parent + kPathSeparator + "*.*");
  ASSERT_NE(search, nullptr);
  std::set<std::string> found;
  FolderEntry entry;
  while (search->Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    found.insert(entry.name);
    const std::string path = parent + kPathSeparator + entry.name;
    EXPECT_TRUE(platform->Exists(path)) << entry.name;
    auto file = platform->OpenForReading(path);
    ASSERT_NE(file, nullptr) << entry.name;
    std::string bytes(file->Size(), '\0');
    EXPECT_EQ(file->Read(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    EXPECT_EQ(bytes, entry.name);
  }
  EXPECT_EQ(found, std::set<std::string>(std::begin(kNames), std::end(kNames)));
}

TEST(UnicodeNames, ProfileTextsInAnyScriptReadBackUnchanged) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  // Values that look like the marked form, or hold its escape character, come back as well.
  std::vector<std::string> values(std::begin(kNames), std::end(kNames));
  values.insert(values.end(), {"utf8:Z:\\pics", "utf8:%E6", "100% \xE6\x97\xA5", "plain"});
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(platform->WriteProfileText("S", KeyOf(i), values[i], kFile));
  }
  auto again = test::MakeSystemPlatform(folder.Native());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(again->ReadProfileText("S", KeyOf(i), "", kFile, 260), values[i]);
  }
}

TEST(UnicodeNames, ALongTextIsCutToItsCharactersNotItsStoredForm) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  std::string value = "Z:\\";
  for (int i = 0; i < 150; ++i) value += "\xE6\x97\xA5\xF0\x9F\x8C\x9E";  // 日🌞: three units
  ASSERT_TRUE(platform->WriteProfileText("S", "last", value, kFile));
  // 259 units: "Z:\" and 85 whole pairs of 日🌞, 日 and no half of the 86th 🌞.
  std::string kept = "Z:\\";
  for (int i = 0; i < 85; ++i) kept += "\xE6\x97\xA5\xF0\x9F\x8C\x9E";
  kept += "\xE6\x97\xA5";
  EXPECT_EQ(platform->ReadProfileText("S", "last", "", kFile, 260), kept);
}

#ifdef _WIN32
// The file keeps the code page's bytes for what it holds; only the rest is marked. Run under a
// Western code page (1252) and, by a second ctest entry, under a Japanese one (932).
TEST(UnicodeNames, TheFileKeepsAnsiForWhatTheCodePageHolds) {
  struct Case {
    const char* key;
    std::string value;
    std::string in1252;
    std::string in932;
  };
  const Case cases[] = {
      {"western", "C:\\Cr\xC3\xA8me", "C:\\Cr\xE8me", "utf8:C:\\Cr%C3%A8me"},
      {"japanese", "C:\\\xE5\x86\x99\xE7\x9C\x9F", "utf8:C:\\%E5%86%99%E7%9C%9F",
       "C:\\\x8E\xCA\x90\x5E"},
      {"greek", "C:\\\xCE\xA9", "utf8:C:\\%CE%A9", "C:\\\x83\xB6"},
      {"emoji", "C:\\\xF0\x9F\x8C\x9E", "utf8:C:\\%F0%9F%8C%9E", "utf8:C:\\%F0%9F%8C%9E"},
      {"mark", "utf8:x", "utf8:utf8:x", "utf8:utf8:x"},
      {"ascii", "C:\\Pictures", "C:\\Pictures", "C:\\Pictures"},
  };
  const UINT codePage = GetACP();
  if (codePage != 1252 && codePage != 932) GTEST_SKIP() << "code page " << codePage;
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  for (const Case& c : cases) ASSERT_TRUE(platform->WriteProfileText("S", c.key, c.value, kFile));
  const std::string bytes = test::ReadFileBytes(folder.Native() + "\\" + kFile);
  for (const Case& c : cases) {
    const std::string line = c.key + ("=" + (codePage == 1252 ? c.in1252 : c.in932)) + "\r\n";
    EXPECT_NE(bytes.find(line), std::string::npos) << line << " in " << bytes;
  }
  // A file an older version wrote in the code page reads as the same letters; in 932 the
  // second byte of 表 is 0x5C, which must not end the text as a backslash would.
  const std::string old = codePage == 1252 ? "C:\\Caf\xE9" : "C:\\\x95\x5C";
  const std::string letters = codePage == 1252 ? "C:\\Caf\xC3\xA9" : "C:\\\xE8\xA1\xA8";
  folder.Write("Old.ini", "[S]\r\npath1=" + old + "\r\n");
  EXPECT_EQ(platform->ReadProfileText("S", "path1", "", "Old.ini", 260), letters);
}

// A name read from inside a file (a Director movie's linked cast) is in the code page, not
// UTF-8: it still names the file, as it did through the ANSI calls.
TEST(UnicodeNames, NamesInCodePageBytesStillNameTheirFiles) {
  const UINT codePage = GetACP();
  if (codePage != 1252 && codePage != 932) GTEST_SKIP() << "code page " << codePage;
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  // café.cst, or 表.cst whose second byte in 932 is 0x5C.
  const std::string utf8 = codePage == 1252 ? "caf\xC3\xA9.cst" : "\xE8\xA1\xA8.cst";
  const std::string ansi = codePage == 1252 ? "caf\xE9.cst" : "\x95\x5C.cst";
  folder.Write(utf8, "cast");
  EXPECT_TRUE(platform->Exists(folder.Native() + "\\" + ansi));
  EXPECT_NE(platform->OpenForReading(folder.Native() + "\\" + ansi), nullptr);
}
#endif

}  // namespace
}  // namespace lumio
