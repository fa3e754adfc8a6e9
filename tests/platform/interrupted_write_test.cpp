// A profile write killed at any moment must leave the file whole: either as it was before the
// write or as the write meant it, never cut short or mixed. POSIX only, because it kills a writer
// process at random points; on Windows the file is written by the system's own profile functions.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "support/test_platform.h"

namespace lumio {
namespace {

TEST(ProfileWrite, AKilledWriteLeavesTheOldOrTheNewFileWhole) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  const std::string file = "Show.ini";
  const std::string path = folder.Native() + "/" + file;
  folder.Write(file, "; kept\r\n[Other]\r\nx=1\r\n");

  // Two complete files a writer alternates between; the values are long so that a write takes
  // long enough to be interrupted in the middle.
  const std::string a(60000, 'a'), b(60000, 'b');
  ASSERT_TRUE(platform->WriteProfileText("Show", "value", a, file));
  const std::string withA = test::ReadFileBytes(path);
  ASSERT_TRUE(platform->WriteProfileText("Show", "value", b, file));
  const std::string withB = test::ReadFileBytes(path);

  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int i = 0;; ++i) platform->WriteProfileText("Show", "value", (i % 2) ? a : b, file);
    }
    usleep(static_cast<useconds_t>(1000 + random() % 20000));
    kill(writer, SIGKILL);
    int status = 0;
    waitpid(writer, &status, 0);
    const std::string now = test::ReadFileBytes(path);
    ASSERT_TRUE(now == withA || now == withB) << "round " << round << ": " << now.size();
  }
}

}  // namespace
}  // namespace lumio

#endif
