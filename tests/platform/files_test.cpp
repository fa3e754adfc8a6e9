#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <set>
#include <vector>

#include "support/test_platform.h"

namespace lumio {
namespace {

TEST(PlatformFiles, OpenSeekReadAndSize) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  const std::string path = folder.Write("data.bin", "0123456789");
  auto file = platform->OpenForReading(path);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10u);
  ASSERT_TRUE(file->Seek(6));
  char buffer[8] = {};
  // Six of the ten bytes lie before the seek position, so a request for 8 yields the last 4, and
  // the next read, at the end, yields 0.
  EXPECT_EQ(file->Read(buffer, 8), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(file->Read(buffer, 8), 0u);
  EXPECT_EQ(platform->OpenForReading(folder.Native() + "/missing.bin"), nullptr);
}

TEST(PlatformFiles, ExistsAnswersForFilesAndFolders) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  folder.Write("sub/x.txt", "x");
  EXPECT_TRUE(platform->Exists(folder.Native()));
  EXPECT_TRUE(platform->Exists(folder.Native() + "\\sub"));
  EXPECT_TRUE(platform->Exists(folder.Native() + "\\sub\\x.txt"));
  EXPECT_FALSE(platform->Exists(folder.Native() + "\\nothing"));
}

TEST(PlatformFiles, FolderSearchListsEveryEntryWithTheDirectoryFlag) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  folder.Write("a.jpg", "1");
  folder.Write("sub/b.gif", "2");
  auto search = platform->StartFolderSearch(folder.Native() + "\\*.*");
  ASSERT_NE(search, nullptr);
  std::set<std::pair<std::string, bool>> seen;
  FolderEntry entry;
  while (search->Next(entry)) seen.insert({entry.name, entry.isDirectory});
  const std::set<std::pair<std::string, bool>> expected = {
      {".", true}, {"..", true}, {"a.jpg", false}, {"sub", true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(platform->StartFolderSearch(folder.Native() + "\\none\\*.*"), nullptr);
}

#ifndef _WIN32
// Windows file systems list a folder by name; the POSIX search does the same whatever order the
// directory keeps, comparing the names' bytes.
TEST(PlatformFiles, FolderSearchListsEntriesInTheByteOrderOfTheirNames) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  for (const char* name : {"b.jpg", "a2.jpg", "\xc3\xa9t\xc3\xa9.jpg", "a10.jpg", "B.jpg", "_x.gif"}) {
    folder.Write(name, "1");
  }
  folder.Write("m/inner.gif", "2");
  auto search = platform->StartFolderSearch(folder.Native() + "/*.*");
  ASSERT_NE(search, nullptr);
  std::vector<std::pair<std::string, bool>> seen;
  FolderEntry entry;
  while (search->Next(entry)) seen.push_back({entry.name, entry.isDirectory});
  const std::vector<std::pair<std::string, bool>> expected = {
      {".", true},         {"..", true},     {"B.jpg", false}, {"_x.gif", false},
      {"a10.jpg", false},  {"a2.jpg", false}, {"b.jpg", false}, {"m", true},
      {"\xc3\xa9t\xc3\xa9.jpg", false}};
  EXPECT_EQ(seen, expected);
}

// A FIFO blocks an ordinary open until a writer comes; the alarm ends a test that hangs.
TEST(PlatformFiles, AFifoOrAFolderIsNotOpenedAndNeverBlocks) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  const std::string fifo = folder.Native() + "/picture.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((folder.Native() + "/Lumio.ini").c_str(), 0644), 0);
  ::alarm(10);
  EXPECT_EQ(platform->OpenForReading(fifo), nullptr);
  EXPECT_EQ(platform->OpenForReading(folder.Native()), nullptr);
  EXPECT_TRUE(platform->Exists(fifo));
  // A settings file that is a FIFO reads as missing.
  EXPECT_EQ(platform->ReadProfileText("S", "k", "default", "Lumio.ini", 260), "default");
  EXPECT_EQ(platform->ReadProfileInt("S", "n", 7, "Lumio.ini"), 7);
  // ... and is not replaced by a file of one key, as a settings file that cannot be read is not.
  EXPECT_FALSE(platform->WriteProfileText("S", "k", "v", "Lumio.ini"));
  struct stat st {};
  ASSERT_EQ(::stat((folder.Native() + "/Lumio.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ::alarm(0);
}
#endif

}  // namespace
}  // namespace lumio
