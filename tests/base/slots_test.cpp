/*
 * Tests the reusable memory blocks behind decoding and the code that works with them: the
 * placeholder image, the size arithmetic for a picture and the whole-file loader. A slot keeps its
 * block while requests fit and replaces it when one is larger. A request for zero bytes returns
 * the current block, or null if there is none, and the tests use it to look into a slot without
 * changing it.
 */
#include "base/slots.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/picture.h"
#include "base/whole_file.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

TEST(BufferSlots, GrowsOnlyWhenARequestExceedsTheCapacity) {
  BufferSlots slots;
  uint8_t* first = slots.GetSlot(SlotId::Picture, 1000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(slots.GetSlot(SlotId::Picture, 500), first);
  EXPECT_EQ(slots.GetSlot(SlotId::Picture, 1000), first);
  EXPECT_EQ(slots.GetSlot(SlotId::Picture, 0), first);
  uint8_t* grown = slots.GetSlot(SlotId::Picture, 1001);
  ASSERT_NE(grown, nullptr);
  // The capacity is exactly what was asked for, with no rounding up. The new address is not
  // compared with the old one, since growing may move the block.
  EXPECT_EQ(slots.Capacity(SlotId::Picture), 1001u);
  // The other slots are untouched.
  EXPECT_EQ(slots.GetSlot(SlotId::File, 0), nullptr);
}

TEST(BufferSlots, ZeroFromAnEmptySlotGivesNone) {
  BufferSlots slots;
  for (SlotId id : {SlotId::File, SlotId::Picture, SlotId::Conversion, SlotId::Scaled,
                    SlotId::Table})
    EXPECT_EQ(slots.GetSlot(id, 0), nullptr);
}

TEST(BufferSlots, ARequestAboveTheCapFailsAndEmptiesTheSlot) {
  BufferSlots slots;
  ASSERT_NE(slots.GetSlot(SlotId::File, 64), nullptr);
  // A refused request also gives up the 64-byte block the slot already held, so a caller cannot
  // fall back on the earlier contents.
  EXPECT_EQ(slots.GetSlot(SlotId::File, kMaxPictureBytes + 1), nullptr);
  EXPECT_EQ(slots.Capacity(SlotId::File), 0u);
  EXPECT_EQ(slots.GetSlot(SlotId::File, 0), nullptr);
}

TEST(BufferSlots, ALoweredLimitRefusesLargerRequestsAndCannotBeRaised) {
  BufferSlots slots;
  slots.LimitRequests(1000);
  // The second call asks for a higher limit and has no effect: 1000 bytes, the limit itself, still
  // pass and 1001 do not.
  slots.LimitRequests(kMaxPictureBytes);
  EXPECT_NE(slots.GetSlot(SlotId::Table, 1000), nullptr);
  EXPECT_EQ(slots.GetSlot(SlotId::Table, 1001), nullptr);
  EXPECT_EQ(slots.Capacity(SlotId::Table), 0u);
}

TEST(BufferSlots, ReleaseSlotsEmptiesEverySlot) {
  BufferSlots slots;
  ASSERT_NE(slots.GetSlot(SlotId::Table, 10), nullptr);
  slots.ReleaseSlots();
  EXPECT_EQ(slots.GetSlot(SlotId::Table, 0), nullptr);
  EXPECT_EQ(slots.Capacity(SlotId::Table), 0u);
}

TEST(Placeholder, IsABlack100By100WorkingImage) {
  BufferSlots slots;
  // Dirty the slot first: the placeholder must clear what a previous picture left.
  uint8_t* dirty = slots.GetSlot(SlotId::Picture, 40000);
  ASSERT_NE(dirty, nullptr);
  // With every byte set to 0xAB, a header or pixel byte that MakePlaceholder leaves unwritten
  // shows up in the zero checks below.
  std::memset(dirty, 0xAB, 40000);
  uint8_t* p = MakePlaceholder(slots);
  // The placeholder needs 30054 bytes and the slot holds 40000, so the same block is reused.
  ASSERT_EQ(p, dirty);
  PictureHeader h(p);
  EXPECT_EQ(p[0], 'B');
  EXPECT_EQ(p[1], 'M');
  // A row of 100 pixels takes 300 bytes, already a multiple of four, so 100 rows and the 54 header
  // bytes make 30054.
  EXPECT_EQ(h.TotalSize(), 30054u);
  EXPECT_EQ(h.PixelOffset(), 54u);
  EXPECT_EQ(h.InfoSize(), 40u);
  EXPECT_EQ(h.Width(), 100);
  EXPECT_EQ(h.Height(), 100);
  EXPECT_EQ(LoadLe16(p + 26), 1);
  EXPECT_EQ(h.BitsPerPixel(), 24);
  EXPECT_EQ(h.Stride(), 300u);
  for (int offset = 30; offset < 54; ++offset) EXPECT_EQ(p[offset], 0) << offset;
  for (int i = 0; i < 30000; ++i) ASSERT_EQ(p[54 + i], 0) << i;
}

TEST(PlanPicture, SizesRowsAndRefusesWhatTheCapCannotHold) {
  struct Case {
    int64_t w, h;
    uint32_t bits, palette;
    bool ok;
    uint32_t stride, total;
  };
  // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes, padded to 16, and two rows
  // make 32. A palette adds four bytes per entry between the headers and the pixels. The last
  // case, at 536838198 bytes, must still be accepted.
  const Case cases[] = {
      {5, 2, 24, 0, true, 16, 54 + 32},
      {10, 1, 1, 2, true, 4, 54 + 8 + 4},
      {3, 3, 4, 16, true, 4, 54 + 64 + 12},
      {7, 1, 8, 256, true, 8, 54 + 1024 + 8},
      {0, 5, 24, 0, false, 0, 0},
      {5, -1, 24, 0, false, 0, 0},
      {65535, 65535, 24, 0, false, 0, 0},
      {INT32_MAX, 1, 24, 0, false, 0, 0},
      {16384, 10922, 24, 0, true, 49152, 54 + 49152u * 10922u},
  };
  for (const Case& c : cases) {
    const auto layout = PlanPicture(c.w, c.h, c.bits, c.palette);
    ASSERT_EQ(layout.has_value(), c.ok) << c.w << "x" << c.h;
    if (!c.ok) continue;
    EXPECT_EQ(layout->stride, c.stride);
    EXPECT_EQ(layout->totalBytes, c.total);
    EXPECT_EQ(layout->pixelOffset, 54 + 4 * c.palette);
  }
}

TEST(LoadWholeFile, ReadsTheFileIntoTheFileSlot) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  const std::string path = folder.Write("a.bin", "hello");
  BufferSlots slots;
  const auto bytes = LoadWholeFile(*platform, slots, path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
  // The returned range points into the File slot and is not a copy, so it is only good until that
  // slot is replaced or released.
  EXPECT_EQ(bytes->data(), slots.GetSlot(SlotId::File, 0));
}

TEST(LoadWholeFile, AMissingFileGivesNothingAndRequestsNoBlock) {
  test::TempFolder folder;
  auto platform = test::MakeSystemPlatform(folder.Native());
  BufferSlots slots;
  EXPECT_FALSE(LoadWholeFile(*platform, slots, folder.Native() + "/gone.jpg").has_value());
  // The slot is still empty, so the failure came before any memory was asked for.
  EXPECT_EQ(slots.GetSlot(SlotId::File, 0), nullptr);
}

}  // namespace
}  // namespace lumio
