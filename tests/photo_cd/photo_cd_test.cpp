// Probe, conversion tables, chroma upsampling and the four rotations on hand-made data.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/slots.h"
#include "codecs/still/photo_cd.h"
#include "codecs/still/photo_cd_colour.h"

namespace lumio {
namespace {

// Builds a buffer of exactly kPhotoCdProbeSize bytes that is zero except for the eight mark bytes
// at 2048 and the attribute byte at 4610. The mark is passed as nine chars so that a string
// literal would fit too; its ninth is not copied.
std::vector<uint8_t> ProbeBytes(const char (&mark)[9], uint8_t attributes) {
  std::vector<uint8_t> bytes(kPhotoCdProbeSize, 0);
  for (int i = 0; i < 8; ++i) bytes[2048 + i] = static_cast<uint8_t>(mark[i]);
  bytes[4610] = attributes;
  return bytes;
}

TEST(PhotoCdProbe, SignaturesAndRotation) {
  // The attribute values show that only the low two bits carry the rotation: 7 gives 3 and 0xFC
  // gives 0. Odd rotations swap the size to 512 by 768. The eighth mark byte has to be 0, so both
  // a space and a 6 there are refused. The zeros in the refused rows are placeholders that the
  // loop does not compare.
  const struct {
    const char mark[9];
    uint8_t attributes;
    int result, rotation, width, height;
  } cases[] = {
      {{'P', 'C', 'D', '_', 'I', 'P', 'I', 0}, 7, kPhotoCdRecognised, 3, 512, 768},
      {{'P', 'C', 'D', '_', 'I', 'P', 'I', 0}, 0xFC, kPhotoCdRecognised, 0, 768, 512},
      {{'P', 'C', 'D', '_', 'I', 'P', 'I', 0}, 1, kPhotoCdRecognised, 1, 512, 768},
      {{'P', 'C', 'D', '_', 'I', 'P', 'I', 0}, 2, kPhotoCdRecognised, 2, 768, 512},
      {{'P', 'C', 'D', '_', 'I', 'P', 'I', ' '}, 0, kPhotoCdNoIpiMark, 0, 0, 0},
      {{'P', 'C', 'D', '_', 'I', 'P', 'I', 6}, 0, kPhotoCdNoIpiMark, 0, 0, 0},  // as ImageMagick writes
      {{'P', 'C', 'D', 'x', 'I', 'P', 'I', 0}, 0, kPhotoCdNoPcdMark, 0, 0, 0},
      {{'p', 'c', 'd', '_', 'I', 'P', 'I', 0}, 0, kPhotoCdNoPcdMark, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto bytes = ProbeBytes(c.mark, c.attributes);
    // Starts at -1, a value no row expects, so a field that a successful probe forgot to write
    // fails the checks below.
    PhotoCdProbe probe{-1, -1, -1};
    ASSERT_EQ(ProbePhotoCd(bytes.data(), bytes.size(), probe), c.result) << c.mark;
    if (c.result != kPhotoCdRecognised) continue;
    EXPECT_EQ(probe.rotation, c.rotation);
    EXPECT_EQ(probe.width, c.width);
    EXPECT_EQ(probe.height, c.height);
  }
}

// The mark is valid and lies well inside the shortened length, so the refusal comes from the byte
// count alone. Even one byte less than kPhotoCdProbeSize gives the same result as no bytes at all.
TEST(PhotoCdProbe, TooFewBytesAreNotRecognised) {
  const auto bytes = ProbeBytes({'P', 'C', 'D', '_', 'I', 'P', 'I', 0}, 0);
  PhotoCdProbe probe{};
  EXPECT_EQ(ProbePhotoCd(bytes.data(), kPhotoCdProbeSize - 1, probe), kPhotoCdNoPcdMark);
  EXPECT_EQ(ProbePhotoCd(bytes.data(), 0, probe), kPhotoCdNoPcdMark);
}

TEST(PhotoYcc, TableValues) {
  const PhotoYccTables& t = kPhotoYccTables;
  // The values skip 3 and 7 because luminance grows by more than one per code. It reaches 346 at
  // code 255, beyond a byte, so clamping has to wait until the chroma terms are added.
  const int16_t luminanceStart[] = {0, 1, 2, 4, 5, 6, 8, 9};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t.luminance[i], luminanceStart[i]) << i;
  EXPECT_EQ(t.luminance[255], 346);
  EXPECT_EQ(t.blueFromC1[0], -345);
  EXPECT_EQ(t.blueFromC1[255], 219);
  EXPECT_EQ(t.greenFromC2[0], 127);
  EXPECT_EQ(t.greenFromC2[255], -109);
  // 156 and 137 are the neutral chroma codes, where the terms are zero. The other tests use this
  // pair whenever they want pure grey.
  EXPECT_EQ(t.blueFromC1[156], 0);
  EXPECT_EQ(t.redFromC2[137], 0);
}

// The first row has neutral chroma, so all three channels equal the luminance entry for 100, which
// is 135. The last two rows reach both clamps in blue: 0 - 345 becomes 0, and 346 + 219 = 565
// becomes 255.
TEST(PhotoYcc, ConversionExamples) {
  const struct {
    uint8_t y, c1, c2, blue, green, red;
  } cases[] = {
      {100, 156, 137, 135, 135, 135},
      {128, 200, 100, 255, 189, 106},
      {0, 0, 0, 0, 194, 0},
      {255, 255, 255, 255, 195, 255},
  };
  for (const auto& c : cases) {
    const Bgr p = PhotoYccToBgr(c.y, c.c1, c.c2);
    EXPECT_EQ(p.blue, c.blue) << int{c.y};
    EXPECT_EQ(p.green, c.green) << int{c.y};
    EXPECT_EQ(p.red, c.red) << int{c.y};
  }
}

// Base image data: Y(x, y), C1 and C2 per pair and chroma sample.
class BaseImage {
 public:
  // Zero chroma is not neutral, so a test that wants grey must call FillChroma first.
  BaseImage() : bytes_(kPhotoCdBaseSize, 0) {}
  // Two luminance rows of 768 bytes open each pair. For example, x = 767, y = 511 lands in pair
  // 255 at 587520 + 768 + 767 = 589055. Indices are not checked, so x must stay below 768 and y
  // below 512.
  void SetY(int x, int y, uint8_t v) { bytes_[Pair(y / 2) + (y % 2) * 768 + x] = v; }
  void SetC1(int pair, int k, uint8_t v) { bytes_[Pair(pair) + 1536 + k] = v; }
  void SetC2(int pair, int k, uint8_t v) { bytes_[Pair(pair) + 1920 + k] = v; }
  // Overwrites every chroma sample, so single SetC1 or SetC2 calls have to come after it.
  void FillChroma(uint8_t c1, uint8_t c2) {
    for (int p = 0; p < 256; ++p) {
      for (int k = 0; k < 384; ++k) {
        SetC1(p, k, c1);
        SetC2(p, k, c2);
      }
    }
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  // A pair takes 2 * 768 luminance bytes, 384 of C1 and 384 of C2, together 2304.
  static size_t Pair(int p) { return static_cast<size_t>(p) * 2304; }
  std::vector<uint8_t> bytes_;
};

struct Shown {
  // Borrowed, not owned: the tests keep the BufferSlots alive as long as this is used, and check
  // for null before calling At.
  uint8_t* block;
  // Displayed pixel (c, r), r from the top, as blue-green-red.
  Bgr At(int c, int r) const {
    const uint8_t* p = PictureHeader(block).RowFromTop(r) + 3 * c;
    return {p[0], p[1], p[2]};
  }
};

::testing::AssertionResult Same(const Bgr& a, const Bgr& b) {
  if (a.blue == b.blue && a.green == b.green && a.red == b.red) {
    return ::testing::AssertionSuccess();
  }
  // The int casts make the stream print numbers; a uint8_t would come out as a character.
  return ::testing::AssertionFailure() << "got " << int{a.blue} << "," << int{a.green} << ","
                                       << int{a.red} << " want " << int{b.blue} << ","
                                       << int{b.green} << "," << int{b.red};
}

TEST(PhotoCdBase, HeadersOfTheWorkingImage) {
  BaseImage base;
  BufferSlots slots;
  uint8_t* block = DecodePhotoCdBase(slots, base.Bytes().data(), base.Bytes().size(), 1, 512, 768);
  ASSERT_NE(block, nullptr);
  const PictureHeader h(block);
  EXPECT_EQ(block[0], 'B');
  EXPECT_EQ(block[1], 'M');
  EXPECT_EQ(h.Width(), 512);
  EXPECT_EQ(h.Height(), 768);
  EXPECT_EQ(h.BitsPerPixel(), 24);
  // 14 bytes of file header and 40 of info header, with no palette at 24 bits. A row of 512 pixels
  // takes 1536 bytes, already a multiple of four, so it needs no padding.
  EXPECT_EQ(h.PixelOffset(), 54u);
  EXPECT_EQ(h.TotalSize(), 54u + 1536u * 768u);
}

TEST(PhotoCdBase, ChromaAveragesAlongRowsAndWithThePairBelow) {
  BaseImage base;
  base.FillChroma(156, 137);
  // Pair 0 gets samples that differ from their neighbours, so a mean taken from the wrong sample
  // can show up. Sample k belongs to column 2k: 383 sits at column 766, and sample 5 of pair 255
  // at column 10.
  for (int k = 0; k < 384; ++k) base.SetC1(0, k, static_cast<uint8_t>(100 + k % 7));
  base.SetC1(0, 383, 250);
  base.SetC1(1, 0, 60);
  base.SetC1(255, 5, 200);
  // Flat luminance leaves chroma as the only source of differences between pixels.
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 768; ++x) base.SetY(x, y, 90);
  }
  BufferSlots slots;
  const Shown shown{DecodePhotoCdBase(slots, base.Bytes().data(), base.Bytes().size(), 0, 768, 512)};
  ASSERT_NE(shown.block, nullptr);
  // Expected colours go through the same conversion as the decoder's output, so this test is about
  // which chroma value a pixel gets, not about the tables.
  const auto expect = [](int c1) { return PhotoYccToBgr(90, static_cast<uint8_t>(c1), 137); };
  // Upper row of pair 0: samples at even columns, means at odd ones, last sample repeated.
  EXPECT_TRUE(Same(shown.At(0, 0), expect(100)));
  EXPECT_TRUE(Same(shown.At(1, 0), expect((100 + 101) / 2)));
  EXPECT_TRUE(Same(shown.At(766, 0), expect(250)));
  EXPECT_TRUE(Same(shown.At(767, 0), expect(250)));
  // Lower row of pair 0: mean with pair 1 (whose column 0 is 60 and column 1 (60+156)/2).
  EXPECT_TRUE(Same(shown.At(0, 1), expect((100 + 60) / 2)));
  // Each pair is averaged along its row first, giving 100 and 108, and the two results are then
  // averaged to 104.
  EXPECT_TRUE(Same(shown.At(1, 1), expect(((100 + 101) / 2 + (60 + 156) / 2) / 2)));
  // The last pair: both rows use its own chroma.
  EXPECT_TRUE(Same(shown.At(10, 510), expect(200)));
  EXPECT_TRUE(Same(shown.At(10, 511), expect(200)));
  // Column 11 lies between sample 5 and the neutral sample 6, so its C1 is (200 + 156) / 2 = 178.
  EXPECT_TRUE(Same(shown.At(11, 511), expect((200 + 156) / 2)));
}

TEST(PhotoCdBase, RotationsPlaceTheStoredCorners) {
  BaseImage base;
  base.FillChroma(156, 137);
  // Four distinct values on an otherwise zero luminance plane identify each stored corner wherever
  // it is shown. Uniform neutral chroma keeps the upsampling from affecting the result.
  const uint8_t topLeft = 10, topRight = 60, bottomLeft = 110, bottomRight = 160;
  base.SetY(0, 0, topLeft);
  base.SetY(767, 0, topRight);
  base.SetY(0, 511, bottomLeft);
  base.SetY(767, 511, bottomRight);
  // Rotation 1 is a quarter turn counterclockwise, bringing the stored top right corner to the top
  // left; rotation 3 is the clockwise one.
  const struct {
    int rotation, width, height;
    uint8_t atTopLeft, atTopRight, atBottomLeft, atBottomRight;
  } cases[] = {
      {0, 768, 512, topLeft, topRight, bottomLeft, bottomRight},
      {1, 512, 768, topRight, bottomRight, topLeft, bottomLeft},
      {2, 768, 512, bottomRight, bottomLeft, topRight, topLeft},
      {3, 512, 768, bottomLeft, topLeft, bottomRight, topRight},
  };
  const auto grey = [](uint8_t y) { return PhotoYccToBgr(y, 156, 137); };
  for (const auto& c : cases) {
    BufferSlots slots;
    const Shown shown{DecodePhotoCdBase(slots, base.Bytes().data(), base.Bytes().size(),
                                        c.rotation, c.width, c.height)};
    ASSERT_NE(shown.block, nullptr);
    EXPECT_TRUE(Same(shown.At(0, 0), grey(c.atTopLeft))) << c.rotation;
    EXPECT_TRUE(Same(shown.At(c.width - 1, 0), grey(c.atTopRight))) << c.rotation;
    EXPECT_TRUE(Same(shown.At(0, c.height - 1), grey(c.atBottomLeft))) << c.rotation;
    EXPECT_TRUE(Same(shown.At(c.width - 1, c.height - 1), grey(c.atBottomRight))) << c.rotation;
    // A pixel diagonally inside the corner must still be black, which catches a corner value that
    // is smeared or placed one step off.
    EXPECT_TRUE(Same(shown.At(1, 1), grey(0))) << c.rotation;
  }
}

// The whole picture block of one decode at the given vector level.
std::vector<uint8_t> DecodeAt(CpuLevel level, const std::vector<uint8_t>& data, int rotation) {
  // The cap must be a named local made before the decode, so that it is still in force while
  // DecodePhotoCdBase runs.
  const ScopedCpuLevel cap(level);
  const bool quarterTurn = (rotation & 1) != 0;
  BufferSlots slots;
  uint8_t* block = DecodePhotoCdBase(slots, data.data(), data.size(), rotation,
                                     quarterTurn ? 512 : 768, quarterTurn ? 768 : 512);
  // An empty result stands for a refused decode; the caller asserts on it before comparing.
  if (block == nullptr) return {};
  // Copied out because the slots end with this function.
  return std::vector<uint8_t>(block, block + PictureHeader(block).TotalSize());
}

// Noise reaches every sample value in every plane, both clamps and both signs of each chroma
// term, with chroma means of unrelated neighbours; the plain loop (SSE2 level) is the reference.
TEST(PhotoCdBase, VectorRoutesGiveThePlainBytesInEveryRotation) {
  std::vector<uint8_t> data(kPhotoCdBaseSize);
  // A fixed seed gives the same noise on every run, so a reported byte position can be reproduced.
  std::mt19937 random(20261220);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random());
  for (int rotation = 0; rotation < 4; ++rotation) {
    const std::vector<uint8_t> plain = DecodeAt(CpuLevel::Sse2, data, rotation);
    ASSERT_FALSE(plain.empty());
    // Goes down from the level this CPU supports and stops before 0, so a machine detected at
    // level 0 compares nothing here.
    for (int level = static_cast<int>(DetectedCpuFeatures().level); level > 0; --level) {
      const std::vector<uint8_t> vector = DecodeAt(static_cast<CpuLevel>(level), data, rotation);
      // Sizes must match first, since the scan below indexes both vectors up to the plain size.
      ASSERT_EQ(vector.size(), plain.size());
      // Finding the first difference by hand keeps a failure message to one position instead of a
      // dump of two whole pictures.
      size_t first = 0;
      while (first < plain.size() && vector[first] == plain[first]) ++first;
      EXPECT_EQ(first, plain.size()) << "rotation " << rotation << " at "
                                     << CpuLevelName(static_cast<CpuLevel>(level))
                                     << ": first different byte " << first;
    }
  }
}

// Each call breaks one condition: a buffer one byte short, a quarter turn with the unturned size,
// and rotation codes on either side of 0 to 3. Code 4 is even and so comes with the size of an
// unturned picture, which leaves its range as the reason for refusal.
TEST(PhotoCdBase, InputsThatDoNotBelongTogetherAreRefused) {
  BaseImage base;
  BufferSlots slots;
  const uint8_t* data = base.Bytes().data();
  EXPECT_EQ(DecodePhotoCdBase(slots, data, kPhotoCdBaseSize - 1, 0, 768, 512), nullptr);
  EXPECT_EQ(DecodePhotoCdBase(slots, data, kPhotoCdBaseSize, 1, 768, 512), nullptr);
  EXPECT_EQ(DecodePhotoCdBase(slots, data, kPhotoCdBaseSize, 4, 768, 512), nullptr);
  EXPECT_EQ(DecodePhotoCdBase(slots, data, kPhotoCdBaseSize, -1, 768, 512), nullptr);
}

}  // namespace
}  // namespace lumio
