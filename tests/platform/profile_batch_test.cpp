// Batched profile writes of the POSIX platform: nothing reaches the file before the batch ends,
// reads see the pending values, and the end writes every change at once.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/posix/posix_platform.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProfileBatch, WritesEveryChangeOnceAtTheEnd) {
  test::TempFolder folder;
  const std::string ini = folder.Write("Lumio.ini", "[S]\r\nkeep=1\r\nb=old\r\n");
  PosixPlatform platform(folder.Native());
  platform.BeginProfileBatch();
  EXPECT_TRUE(platform.WriteProfileText("S", "a", "1", "Lumio.ini"));
  EXPECT_TRUE(platform.WriteProfileText("S", "b", "2", "Lumio.ini"));
  EXPECT_TRUE(platform.WriteProfileText("S", "a", "3", "other.ini"));
  EXPECT_EQ(FileText(ini), "[S]\r\nkeep=1\r\nb=old\r\n");
  EXPECT_EQ(platform.ReadProfileText("S", "b", "", "Lumio.ini", 260), "2");
  EXPECT_EQ(platform.ReadProfileInt("S", "a", 0, "Lumio.ini"), 1);

  ASSERT_TRUE(platform.EndProfileBatch());
  EXPECT_EQ(FileText(ini), "[S]\r\nkeep=1\r\nb=2\r\na=1\r\n");
  EXPECT_EQ(FileText(folder.Native() + "/other.ini"), "[S]\r\na=3\r\n");
  // After the batch, writes go straight to the file again.
  platform.WriteProfileText("S", "keep", "0", "Lumio.ini");
  EXPECT_EQ(FileText(ini), "[S]\r\nkeep=0\r\nb=2\r\na=1\r\n");
}

TEST(ProfileBatch, ReportsAFileThatCouldNotBeWritten) {
  test::TempFolder folder;
  PosixPlatform platform(folder.Native() + "/a-file");
  folder.Write("a-file", "not a folder");
  platform.BeginProfileBatch();
  platform.WriteProfileText("S", "a", "1", "Lumio.ini");
  EXPECT_FALSE(platform.EndProfileBatch());
}

}  // namespace
}  // namespace lumio
#endif
