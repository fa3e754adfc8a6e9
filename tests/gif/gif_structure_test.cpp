// The block walk and the checks of the requested image: every result code, the outputs that
// are written before a check fails, and the slots each outcome leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codecs/still/gif.h"
#include "gif_stream_builder.h"
#include "gif_test_support.h"

namespace lumio::test {
namespace {

// A 2 x 2 image of indices 1, 2, 3, 0 with minimum code size 2 (the fourth code is 4 bits
// wide because the table reaches 8 entries after the third).
const std::vector<Code> kTinyCodes = {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}};

const std::vector<uint8_t> kTwelveBytes(12, 7);

// One stream, the image asked for and the expected result code. Image number 0 walks past all
// images, while a positive number decodes that one, so the same bytes can give different codes: a
// descriptor with a complete local table and nothing behind it is kGifPassedDescriptorCut for 0
// and kGifNothingAfterDescriptor for 1.
struct StructureCase {
  const char* name;
  std::vector<uint8_t> stream;
  int imageNumber;
  int result;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StructureCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.name; }

class GifStructureTest : public ::testing::TestWithParam<StructureCase> {};

// The Picture slot is filled with a known pattern before the call. A failing call must keep its
// size, its address and its contents, so a caller's earlier picture survives a bad stream.
TEST_P(GifStructureTest, GivesItsResultAndLeavesThePictureSlotAloneOnFailure) {
  const StructureCase& c = GetParam();
  BufferSlots slots;
  uint8_t* before = slots.GetSlot(SlotId::Picture, 64);
  ASSERT_NE(before, nullptr);
  std::memset(before, 0xA5, 64);
  int count = 0, width = 0, height = 0;
  EXPECT_EQ(ReadGif(slots, c.stream.data(), c.stream.size(), c.imageNumber, count, width,
                    height),
            c.result);
  // Successful cases are not checked further, since a decoded image may take the slot over.
  if (c.result != kGifOk) {
    EXPECT_EQ(slots.Capacity(SlotId::Picture), 64u);
    // Size 0 asks for the buffer as it stands, without requesting room.
    const uint8_t* after = slots.GetSlot(SlotId::Picture, 0);
    EXPECT_EQ(after, before);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(after[i], 0xA5);
  }
}

// A complete file: one 2 x 2 image in the top left corner of a 4 x 4 screen, then the trailer.
std::vector<uint8_t> Tiny(int globalEntries = 4) {
  return GifStream(4, 4, globalEntries, 0).Image(0, 0, 2, 2, 2, kTinyCodes).Trailer().Bytes();
}

// The cuts are counted from the end of the stream. Cutting 1 byte from an extension removes just
// its terminator; cutting 2 from the tiny image removes the terminator and the last of its 3 data
// bytes, as its codes take 20 bits. The bounds cases sit on either side of the limit: column 3
// plus width 2 is 5 on a screen 4 wide and fails, column 2 plus width 2 is 4 and fits. The image
// on the screen of width 0 is itself 0 wide, so it passes that check and fails at the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifStructureTest,
    ::testing::Values(
        StructureCase{"valid", Tiny(), 0, kGifOk},
        StructureCase{"any_version_bytes",
                      GifStream(4, 4, 4, 0, "GIF8zz").Image(0, 0, 2, 2, 2, kTinyCodes).Bytes(),
                      1, kGifOk},
        StructureCase{"digit_7_in_byte_3", GifStream(4, 4, 4, 0, "GIF7a ").Bytes(), 0,
                      kGifNotGif},
        StructureCase{"three_bytes", {'G', 'I', 'F'}, 0, kGifNotGif},
        StructureCase{"nothing_after_global_table", GifStream(4, 4, 4, 0).Bytes(), 0,
                      kGifNothingAfterScreen},
        StructureCase{"global_table_cut", GifStream(4, 4, 4, 0).Cut(2).Bytes(), 0,
                      kGifNothingAfterScreen},
        StructureCase{"plain_text_cut",
                      GifStream(4, 4, 4, 0)
                          .Extension(0x01, std::vector<uint8_t>{12, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                                10, 11, 12},
                                     {'h', 'i'})
                          .Cut(2)
                          .Bytes(),
                      0, kGifPlainTextCut},
        StructureCase{"comment_cut",
                      GifStream(4, 4, 4, 0).Extension(0xFE, {}, {'a', 'b', 'c'}).Cut(1).Bytes(),
                      0, kGifCommentCut},
        StructureCase{"application_cut",
                      GifStream(4, 4, 4, 0)
                          .Extension(0xFF, {11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.',
                                            '0'},
                                     {1, 0, 0})
                          .Cut(1)
                          .Bytes(),
                      0, kGifApplicationCut},
        StructureCase{"passed_descriptor_cut",
                      GifStream(4, 4, 4, 0).Raw({0x2C, 0, 0, 0, 0, 2, 0, 2}).Bytes(), 0,
                      kGifPassedDescriptorCut},
        StructureCase{"passed_local_table_cut",
                      GifStream(4, 4, 4, 0).Descriptor(0, 0, 2, 2, 4).Cut(2).Bytes(), 0,
                      kGifPassedDescriptorCut},
        StructureCase{"passed_image_ends_after_tables",
                      GifStream(4, 4, 4, 0).Descriptor(0, 0, 2, 2, 4).Bytes(), 0,
                      kGifPassedDescriptorCut},
        StructureCase{"passed_image_data_cut",
                      GifStream(4, 4, 4, 0).Image(0, 0, 2, 2, 2, kTinyCodes).Cut(2).Bytes(), 0,
                      kGifPassedImageDataCut},
        StructureCase{"image_one_too_wide",
                      GifStream(4, 4, 4, 0).Image(3, 0, 2, 2, 2, kTinyCodes).Bytes(), 1,
                      kGifImageTooWide},
        StructureCase{"image_exactly_wide",
                      GifStream(4, 4, 4, 0).Image(2, 0, 2, 2, 2, kTinyCodes).Bytes(), 1, kGifOk},
        StructureCase{"image_one_too_tall",
                      GifStream(4, 4, 4, 0).Image(0, 3, 2, 2, 2, kTinyCodes).Bytes(), 1,
                      kGifImageTooTall},
        StructureCase{"requested_image_ends_after_tables",
                      GifStream(4, 4, 4, 0).Descriptor(0, 0, 2, 2, 4).Bytes(), 1,
                      kGifNothingAfterDescriptor},
        StructureCase{"no_colour_table_at_two_bits",
                      GifStream::WithoutTable(4, 4, 2, 0).Image(0, 0, 2, 2, 2, kTinyCodes)
                          .Bytes(),
                      1, kGifNoColourTable},
        StructureCase{"code_size_9",
                      GifStream(4, 4, 4, 0).Descriptor(0, 0, 2, 2).ImageData(9, {1, 2}).Bytes(),
                      1, kGifCodeSizeTooLarge},
        StructureCase{"screen_of_width_0",
                      GifStream(0, 4, 4, 0).Image(0, 0, 0, 2, 2, kTinyCodes).Bytes(), 1,
                      kGifPictureUnavailable},
        StructureCase{"screen_above_the_picture_cap",
                      GifStream(65535, 65535, 256, 0).Image(0, 0, 2, 2, 2, kTinyCodes).Bytes(),
                      1, kGifPictureUnavailable}),
    [](const ::testing::TestParamInfo<StructureCase>& param) { return param.param.name; });

// Decodes image n of stream; the picture (or null when none was built).
struct Decoded {
  int result = -1;
  // Points into the Picture slot and owns nothing, so it must be used while the slots live and
  // before they are decoded into again.
  const uint8_t* picture = nullptr;
};
Decoded Decode(BufferSlots& slots, const std::vector<uint8_t>& stream, int n) {
  int count = 0, width = 0, height = 0;
  Decoded d;
  d.result = ReadGif(slots, stream.data(), stream.size(), n, count, width, height);
  // Whether there is a picture is told by the slot, not by the result. A picture left by an
  // earlier call with the same slots is answered too, so tests that need an empty slot start with
  // fresh slots.
  if (slots.Capacity(SlotId::Picture) > 0) d.picture = slots.GetSlot(SlotId::Picture, 0);
  return d;
}

TEST(GifWalk, CountModeCountsImagesPastEveryKindOfExtensionAndStopsAtTheTrailer) {
  // Three images come before the trailer and a fourth after it. The fourth is well formed, so a
  // walk that ran past the trailer would count 4.
  const std::vector<uint8_t> stream =
      GifStream(9, 7, 4, 0)
          .Extension(0xFE, {}, {'c', 'o', 'm', 'm', 'e', 'n', 't'})
          .Extension(0xFF, {11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'},
                     {1, 0, 0})
          .Raw({0x21, 0xF9, 4, 0, 0, 0, 0, 0})
          .Image(0, 0, 2, 2, 2, kTinyCodes)
          .Extension(0x01, {12, 0, 0, 0, 0, 2, 0, 2, 0, 8, 8, 1, 0}, {'t', 'e', 'x', 't'})
          .Image(1, 1, 2, 2, 2, kTinyCodes)
          .Raw({0x21, 0x99})  // unknown label: nothing more is consumed
          .Raw({0x00})        // a stray byte between blocks
          .Image(2, 2, 2, 2, 2, kTinyCodes)
          .Trailer()
          .Image(0, 0, 2, 2, 2, kTinyCodes)
          .Bytes();
  BufferSlots slots;
  int count = 0, width = 0, height = 0;
  EXPECT_EQ(ReadGif(slots, stream.data(), stream.size(), 0, count, width, height), kGifOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(width, 9);
  EXPECT_EQ(height, 7);
  // Counting must not allocate either slot; this has to be checked before the loop below, which
  // builds pictures.
  EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u);
  EXPECT_EQ(slots.Capacity(SlotId::Conversion), 0u);
  for (int n = 1; n <= 3; ++n) {
    const Decoded d = Decode(slots, stream, n);
    EXPECT_EQ(d.result, kGifOk) << n;
    // Stops the test here, because the header below reads through the pointer.
    ASSERT_NE(d.picture, nullptr);
    // Image n starts at column n - 1 of row n - 1 with index 1.
    const PictureHeader picture(const_cast<uint8_t*>(d.picture));
    // The tiny image holds 1, 2 in its top row and 3, 0 in its bottom row. For image 2, placed at
    // (1, 1), pixel (1, 1) is therefore 1 and pixel (2, 2) is 0.
    EXPECT_EQ(PixelIndex(picture, n - 1, n - 1), 1);
    EXPECT_EQ(PixelIndex(picture, n, n), 0);
  }
}

TEST(GifWalk, AStreamWithoutImagesLeavesTheCountUnwrittenButStillReportsTheScreen) {
  // The width 300 does not fit in one byte (44 low, 1 high), so both bytes of the field have to be
  // read in the right order.
  const std::vector<uint8_t> stream =
      GifStream(300, 200, 2, 0).Extension(0xFE, {}, {'x'}).Trailer().Bytes();
  BufferSlots slots;
  // 77 is a marker that no count in this stream could produce; finding it afterwards shows that
  // the call did not write the count.
  int count = 77, width = 0, height = 0;
  EXPECT_EQ(ReadGif(slots, stream.data(), stream.size(), 0, count, width, height), kGifOk);
  EXPECT_EQ(count, 77);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);

  // This stream ends right behind its global table, so the call fails, yet the screen size must
  // already have been written.
  const std::vector<uint8_t> bare = GifStream(300, 200, 2, 0).Bytes();
  // Cleared so that the sizes from the first call cannot satisfy the checks below.
  width = height = 0;
  EXPECT_EQ(ReadGif(slots, bare.data(), bare.size(), 0, count, width, height),
            kGifNothingAfterScreen);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
}

TEST(GifWalk, OutcomesThatBuildNoPictureLeaveEverySlotUntouched) {
  struct NoPicture {
    std::vector<uint8_t> stream;
    int imageNumber;
  };
  // Both calls answer kGifOk without a picture, so the result alone does not tell a caller that
  // one exists. The second stream has a descriptor and code size 2, but its data is just the empty
  // sub-block that ends it.
  const NoPicture cases[] = {
      {Tiny(), 2},  // there is no image 2
      {GifStream(4, 4, 4, 0).Descriptor(0, 0, 2, 2).Raw({2, 0}).Trailer().Bytes(), 1},
  };
  for (const NoPicture& c : cases) {
    // Fresh slots for each case, so a capacity of 0 afterwards means that this very call allocated
    // nothing.
    BufferSlots slots;
    const Decoded d = Decode(slots, c.stream, c.imageNumber);
    EXPECT_EQ(d.result, kGifOk);
    EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u);
    EXPECT_EQ(slots.Capacity(SlotId::Conversion), 0u);
  }
}

}  // namespace
}  // namespace lumio::test
