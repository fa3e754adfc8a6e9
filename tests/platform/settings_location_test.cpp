// Where the Windows platform keeps a profile file: per user, read from the Windows directory
// until the per-user file exists.
#ifdef _WIN32
#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

constexpr char kFile[] = "Lumio.ini";

// The two places a settings file can be in, each below its own temporary folder. The Lumio folder
// is not made here, so the platform has to create it on the first write. Platform() returns a new
// object on the same folders, as a restarted program would have.
struct Folders {
  test::TempFolder windows;
  test::TempFolder user;
  std::string UserFolder() const { return user.Native() + "\\Lumio"; }
  std::string UserFile() const { return UserFolder() + "\\" + kFile; }
  std::string OldFile() const { return windows.Native() + "\\" + kFile; }
  Win32Platform Platform() const { return Win32Platform(windows.Native(), UserFolder()); }
};

TEST(SettingsLocation, WithNoFileTheFirstWriteMakesThePerUserFolderAndFile) {
  Folders f;
  Win32Platform platform = f.Platform();
  EXPECT_EQ(platform.ReadProfileInt("S", "n", 3, kFile), 3);
  ASSERT_TRUE(platform.WriteProfileText("S", "n", "8", kFile));
  EXPECT_TRUE(platform.Exists(f.UserFile()));
  EXPECT_FALSE(platform.Exists(f.OldFile()));
  // A new platform object also reads 8, so the value comes from the file and not from something
  // the first object remembers.
  EXPECT_EQ(f.Platform().ReadProfileInt("S", "n", 3, kFile), 8);
  EXPECT_EQ(platform.ProfileSavePath(kFile), f.UserFile());
  EXPECT_EQ(platform.WindowsDirectory(), f.windows.Native());
}

TEST(SettingsLocation, TheOldFileIsReadUntilTheFirstWriteCarriesItOver) {
  Folders f;
  const std::string old = "[S]\r\nn=1\r\noffset=data\r\n[Other]\r\nz=9\r\n";
  f.windows.Write(kFile, old);
  Win32Platform platform = f.Platform();
  EXPECT_EQ(platform.ReadProfileInt("S", "n", 3, kFile), 1);
  // The first write carries over the old content before adding m, so n, offset and z stay
  // readable, while the old file keeps its bytes.
  ASSERT_TRUE(platform.WriteProfileText("S", "m", "2", kFile));
  EXPECT_EQ(test::ReadFileBytes(f.OldFile()), old);
  EXPECT_EQ(platform.ReadProfileInt("S", "n", 3, kFile), 1);
  EXPECT_EQ(platform.ReadProfileInt("S", "m", 3, kFile), 2);
  // The size of 5 still gives all four characters of the value.
  EXPECT_EQ(platform.ReadProfileText("S", "offset", "", kFile, 5), "data");
  EXPECT_EQ(platform.ReadProfileInt("Other", "z", 0, kFile), 9);
  // From now on the per-user file is the one read.
  f.windows.Write(kFile, "[S]\r\nn=4\r\n");
  EXPECT_EQ(platform.ReadProfileInt("S", "n", 3, kFile), 1);
}

TEST(SettingsLocation, AFolderThatCannotBeMadeFailsTheWrite) {
  Folders f;
  // A file that already has the folder's name keeps the folder from being made. The write then
  // reports failure, yet the save path still names the per-user file.
  f.user.Write("Lumio", "a file where the folder should be");
  Win32Platform platform = f.Platform();
  EXPECT_FALSE(platform.WriteProfileText("S", "n", "8", kFile));
  EXPECT_EQ(platform.ProfileSavePath(kFile), f.UserFile());
}

TEST(SettingsLocation, WithoutAUserFolderTheFileLivesInTheWindowsDirectory) {
  Folders f;
  // Without the second argument there is no per-user place, so the file is saved in the Windows
  // directory.
  Win32Platform platform(f.windows.Native());
  ASSERT_TRUE(platform.WriteProfileText("S", "n", "8", kFile));
  EXPECT_TRUE(platform.Exists(f.OldFile()));
  EXPECT_EQ(platform.ProfileSavePath(kFile), f.OldFile());
  const std::string perUser = UserSettingsFolder();
  // The rest of the path depends on the account running the test, so only the last six characters
  // are compared.
  EXPECT_GT(perUser.size(), 6u);
  EXPECT_EQ(perUser.substr(perUser.size() - 6), "\\Lumio") << perUser;
}

}  // namespace
}  // namespace lumio
#endif
