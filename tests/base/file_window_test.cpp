#include "base/file_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/memory_file.h"

namespace lumio {
namespace {

// A limit can only narrow the window: a limit past the file's end, including one whose low
// 32 bits would make a small end, leaves the whole 100-byte file readable and nothing beyond.
TEST(FileWindow, ALimitPastTheEndLeavesTheWindowAtTheFileEnd) {
  std::vector<uint8_t> bytes(100);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  for (const uint64_t limit : {uint64_t{100}, uint64_t{200}, (uint64_t{1} << 32) + 4}) {
    SCOPED_TRACE(limit);
    MemoryFile file(bytes.data(), bytes.size());
    FileWindow window(file);
    window.Limit(limit);
    EXPECT_EQ(window.End(), 100u);
    EXPECT_TRUE(window.Holds(0, 100));
    EXPECT_FALSE(window.Holds(0, 101));
    EXPECT_FALSE(window.Holds(101, 0));
    uint8_t tail[4] = {};
    EXPECT_EQ(window.ReadAt(96, tail, 4), WindowRead::Ok);
    EXPECT_EQ(tail[3], 99);
    EXPECT_EQ(window.ReadAt(98, tail, 4), WindowRead::Short);
    EXPECT_EQ(window.ReadAt(101, tail, 1), WindowRead::SeekFailed);
  }
}

TEST(FileWindow, ALimitInsideTheFileNarrowsAndALaterWiderOneKeepsIt) {
  std::vector<uint8_t> bytes(100, 7);
  MemoryFile file(bytes.data(), bytes.size());
  FileWindow window(file);
  window.Limit(40);
  EXPECT_EQ(window.End(), 40u);
  window.Limit(60);
  EXPECT_EQ(window.End(), 40u);
  EXPECT_TRUE(window.Holds(30, 10));
  EXPECT_FALSE(window.Holds(30, 11));
  uint8_t out[12] = {};
  EXPECT_EQ(window.ReadAt(30, out, 12), WindowRead::Short);
  EXPECT_EQ(out[9], 7);
  EXPECT_EQ(out[10], 0);  // past the limit: untouched
}

}  // namespace
}  // namespace lumio
