// Predictor, Deflate, 16-bit samples and alpha on hand-made files whose pixels are known: the
// exact compositing rule, the carry of 16-bit differences, damaged and short strips, and the
// refusals of layouts outside the subset.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/picture.h"
#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/still/tiff.h"
#include "support/test_platform.h"
#include "tiff_builder.h"

namespace lumio::test {
namespace {

using B = TiffBuilder;
using Bytes = std::vector<uint8_t>;

struct Decoded {
  int result = -1;
  Bytes block;
  uint64_t stagingCapacity = 0;
  // Row y from the top: the data bytes of a 24-bit row as red-green-blue, of an 8-bit row as
  // the grey levels its palette entries show.
  Bytes Rgb(int y) const {
    PictureHeader h(const_cast<uint8_t*>(block.data()));
    const uint8_t* row = h.RowFromTop(y);
    Bytes out;
    for (int x = 0; x < h.Width(); ++x) {
      if (h.BitsPerPixel() == 24) {
        out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      } else {
        out.push_back(h.Palette()[4 * row[x]]);
      }
    }
    return out;
  }
};

Decoded Load(const Bytes& file) {
  BufferSlots slots;
  Decoded d;
  d.result = LoadTiff(slots, file.data(), file.size());
  d.stagingCapacity = slots.Capacity(SlotId::Conversion);
  if (d.result == kTiffDecoded) {
    const uint8_t* block = slots.GetSlot(SlotId::Picture, 0);
    d.block.assign(block, block + PictureHeader(const_cast<uint8_t*>(block)).TotalSize());
  }
  return d;
}

Bytes Deflate(const Bytes& raw) {
  const auto rawSize = static_cast<uLong>(raw.size());
  uLongf size = compressBound(rawSize);
  Bytes out(size);
  compress(out.data(), &size, raw.data(), rawSize);
  out.resize(size);
  return out;
}

// A picture of width x rows (one strip unless extra says otherwise) whose strip holds data.
Bytes File(uint32_t width, uint32_t height, std::vector<uint32_t> bits, uint32_t photometric,
           uint32_t compression, const Bytes& data, const std::function<void(B&)>& extra = {},
           bool big = false) {
  B b(big);
  const uint32_t strip = b.Blob(data);
  b.Directory()
      .Entry(256, B::kShort, {width})
      .Entry(257, B::kShort, {height})
      .Entry(258, B::kShort, std::move(bits))
      .Entry(259, B::kShort, {compression})
      .Entry(262, B::kShort, {photometric})
      .Entry(273, B::kLong, {strip})
      .Entry(279, B::kLong, {static_cast<uint32_t>(data.size())});
  if (extra) extra(b);
  return b.Build();
}

auto Extra(uint32_t kind) {
  return [kind](B& b) { b.Entry(338, B::kShort, {kind}); };
}

TEST(TiffAlpha, CompositesOverBlackByTheIntegerRule) {
  // One row of four RGBA pixels: c * a / 255 rounded, (c * a + 127) / 255.
  const Bytes rgba = {255, 128, 1, 128,  200, 100, 50, 0,  9, 8, 7, 255,  255, 254, 3, 1};
  const struct {
    const char* what;
    uint32_t kind;
    Bytes row;
  } cases[] = {
      {"unassociated", 2, {128, 64, 1, 0, 0, 0, 9, 8, 7, 1, 1, 0}},
      {"associated: stored colour is over black", 1, {255, 128, 1, 200, 100, 50, 9, 8, 7, 255, 254, 3}},
      {"unspecified extra sample is dropped", 0, {255, 128, 1, 200, 100, 50, 9, 8, 7, 255, 254, 3}},
  };
  for (const auto& c : cases) {
    const Decoded d = Load(File(4, 1, {8, 8, 8, 8}, kTiffRgb, kTiffCompressionNone, rgba, Extra(c.kind)));
    ASSERT_EQ(d.result, kTiffDecoded) << c.what;
    EXPECT_EQ(d.Rgb(0), c.row) << c.what;
  }
  // Grey with alpha; white-is-zero grey is composited as light (stored 0 is white).
  const Bytes ga = {200, 128, 0, 128, 255, 0};
  const Decoded grey = Load(File(3, 1, {8, 8}, kTiffBlackIsZero, kTiffCompressionNone, ga, Extra(2)));
  ASSERT_EQ(grey.result, kTiffDecoded);
  EXPECT_EQ(grey.Rgb(0), (Bytes{100, 0, 0}));
  const Decoded inverted = Load(File(3, 1, {8, 8}, kTiffWhiteIsZero, kTiffCompressionNone, ga, Extra(2)));
  ASSERT_EQ(inverted.result, kTiffDecoded);
  EXPECT_EQ(inverted.Rgb(0), (Bytes{28, 128, 0}));
}

TEST(TiffSixteenBit, HighBytesInBothOrdersAndDifferencesCarryAcrossBytes) {
  // Two RGB pixels of 16-bit samples, differenced: the second pixel is the first plus
  // (0x0001, 0x0100, 0x0081), modulo 2^16. The low bytes carry into the high bytes.
  const uint16_t first[3] = {0x00FF, 0xFF80, 0x7F7F};
  const uint16_t difference[3] = {0x0001, 0x0100, 0x0081};
  for (const bool big : {false, true}) {
    Bytes raw;
    for (const uint16_t* pixel : {first, difference}) {
      for (int c = 0; c < 3; ++c) {
        const auto hi = static_cast<uint8_t>(pixel[c] >> 8), lo = static_cast<uint8_t>(pixel[c]);
        raw.insert(raw.end(), big ? std::initializer_list<uint8_t>{hi, lo}
                                  : std::initializer_list<uint8_t>{lo, hi});
      }
    }
    for (const uint32_t compression : {kTiffCompressionDeflate, kTiffCompressionOldDeflate}) {
      const Decoded d = Load(File(2, 1, {16, 16, 16}, kTiffRgb, compression, Deflate(raw),
                                  [](B& b) { b.Entry(317, B::kShort, {2}); }, big));
      ASSERT_EQ(d.result, kTiffDecoded) << big;
      EXPECT_EQ(d.Rgb(0), (Bytes{0x00, 0xFF, 0x7F, 0x01, 0x00, 0x80})) << big << compression;
    }
  }
}

TEST(TiffSixteenBit, ShortStripLeavesItsOwnRowsBlackAndTheNextStripInPlace) {
  // 16-bit grey, 2 x 4, strips of two rows; the first strip has one row and a half.
  B b;
  const uint32_t first = b.Blob({0x10, 0x11, 0x20, 0x21, 0x30, 0x31});
  const uint32_t second = b.Blob({0x50, 0x51, 0x60, 0x61, 0x70, 0x71, 0x80, 0x81});
  b.Directory()
      .Entry(256, B::kShort, {2})
      .Entry(257, B::kShort, {4})
      .Entry(258, B::kShort, {16})
      .Entry(262, B::kShort, {1})
      .Entry(273, B::kLong, {first, second})
      .Entry(278, B::kShort, {2})
      .Entry(279, B::kLong, {6, 8});
  const Decoded d = Load(b.Build());
  ASSERT_EQ(d.result, kTiffDecoded);
  EXPECT_EQ(d.Rgb(0), (Bytes{0x11, 0x21}));
  EXPECT_EQ(d.Rgb(1), (Bytes{0x31, 0}));  // the half row, the rest of it black
  EXPECT_EQ(d.Rgb(2), (Bytes{0x51, 0x61}));
  EXPECT_EQ(d.Rgb(3), (Bytes{0x71, 0x81}));
  EXPECT_EQ(d.stagingCapacity, 2u * 2u * 2u);  // the stored rows of one strip
}

TEST(TiffDeflate, DamagedOrCutStreamsKeepWhatWasInflated) {
  Bytes raw(3 * 8 * 4);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 7 + 1);
  const Bytes whole = Deflate(raw);
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  Bytes damaged = whole;
  damaged[0] ^= 0xFF;  // not a zlib header
  const Bytes top(raw.begin(), raw.begin() + 24), bottom(raw.end() - 24, raw.end());
  const Bytes black(24, 0);
  const struct {
    const char* what;
    const Bytes& data;
    const Bytes& top;
    const Bytes& bottom;
  } cases[] = {
      {"whole", whole, top, bottom},
      {"cut in half", cut, top, black},
      {"damaged header", damaged, black, black},
  };
  for (const auto& c : cases) {
    const Decoded d = Load(File(8, 4, {8, 8, 8}, kTiffRgb, kTiffCompressionDeflate, c.data));
    ASSERT_EQ(d.result, kTiffDecoded) << c.what;
    EXPECT_EQ(d.Rgb(0), c.top) << c.what;
    EXPECT_EQ(d.Rgb(3), c.bottom) << c.what;
  }
}

TEST(TiffJpeg, StripWithItsOwnTablesAndFramesOfAnotherSize) {
  // A whole JPEG file (cjpeg, 17 x 9, 2x2 chroma) as the one strip of a file without JPEGTables
  // decodes as the JPEG decoder decodes the file itself; a frame that is not the picture's width
  // or is taller than the strip's rows leaves the strip black.
  const std::string jpeg = ReadFileBytes(std::string(LUMIO_FIXTURES) + "/jpeg/420_17x9_base.jpg");
  ASSERT_FALSE(jpeg.empty());
  const Bytes stream(jpeg.begin(), jpeg.end());
  BufferSlots slots;
  JpegDecoder decoder{};
  ASSERT_EQ(DecodeJpeg(decoder, slots, stream.data(), stream.size(), nullptr, kHeadersSize),
            kJpegDecoded);
  const PictureHeader expected(decoder.picture);
  const Bytes expectedRows(expected.Pixels(), expected.Pixels() + expected.Stride() * 9);

  const Decoded same = Load(File(17, 9, {8, 8, 8}, kTiffYCbCr, kTiffCompressionJpeg, stream));
  ASSERT_EQ(same.result, kTiffDecoded);
  PictureHeader picture(const_cast<uint8_t*>(same.block.data()));
  EXPECT_EQ(Bytes(picture.Pixels(), picture.Pixels() + picture.Stride() * 9), expectedRows);
  for (const auto& [width, height] : {std::pair{16u, 9u}, std::pair{17u, 8u}}) {
    const Decoded other =
        Load(File(width, height, {8, 8, 8}, kTiffYCbCr, kTiffCompressionJpeg, stream));
    ASSERT_EQ(other.result, kTiffDecoded);
    for (uint32_t y = 0; y < height; ++y) EXPECT_EQ(other.Rgb(static_cast<int>(y)), Bytes(3 * width, 0));
  }
}

TEST(TiffJpeg, FramesTheJpegDecoderRefusesAreRefusedNotShownBlack) {
  for (const char* name : {"refused_arithmetic.jpg", "refused_precision_12.jpg"}) {
    const std::string jpeg = ReadFileBytes(std::string(LUMIO_FIXTURES) + "/jpeg/" + name);
    ASSERT_FALSE(jpeg.empty()) << name;
    const Decoded d = Load(File(16, 16, {8, 8, 8}, kTiffYCbCr, kTiffCompressionJpeg,
                                Bytes(jpeg.begin(), jpeg.end())));
    EXPECT_EQ(d.result, kTiffJpegOutsideSubset) << name;
    EXPECT_EQ(d.stagingCapacity, 0u) << name;
  }
}

TEST(TiffRefusals, PredictorsAndJpegLayoutsOutsideTheSubset) {
  const Bytes data(64, 0);
  const auto predictor = [](uint32_t p) { return [p](B& b) { b.Entry(317, B::kShort, {p}); }; };
  const struct {
    const char* what;
    Bytes file;
    int result;
  } cases[] = {
      {"predictor on uncompressed data",
       File(4, 2, {8}, kTiffBlackIsZero, kTiffCompressionNone, data, predictor(2)),
       kTiffPredictorOutsideSubset},
      {"predictor on PackBits",
       File(4, 2, {8}, kTiffBlackIsZero, kTiffCompressionPackBits, data, predictor(2)),
       kTiffPredictorOutsideSubset},
      {"floating-point predictor",
       File(4, 2, {8}, kTiffBlackIsZero, kTiffCompressionLzw, data, predictor(3)),
       kTiffPredictorOutsideSubset},
      {"predictor on 4-bit samples",
       File(4, 2, {4}, kTiffBlackIsZero, kTiffCompressionLzw, data, predictor(2)),
       kTiffPredictorOutsideSubset},
      {"JPEG of RGB with alpha",
       File(4, 2, {8, 8, 8, 8}, kTiffRgb, kTiffCompressionJpeg, data, Extra(2)),
       kTiffJpegOutsideSubset},
      {"JPEG of 16-bit YCbCr", File(4, 2, {16, 16, 16}, kTiffYCbCr, kTiffCompressionJpeg, data),
       kTiffJpegOutsideSubset},
      {"JPEG of white-is-zero grey", File(4, 2, {8}, kTiffWhiteIsZero, kTiffCompressionJpeg, data),
       kTiffJpegOutsideSubset},
      {"JPEG with alpha",
       File(4, 2, {8, 8, 8, 8}, kTiffYCbCr, kTiffCompressionJpeg, data, Extra(2)),
       kTiffJpegOutsideSubset},
      {"YCbCr without JPEG", File(4, 2, {8, 8, 8}, kTiffYCbCr, kTiffCompressionLzw, data),
       kTiffOutsideSubset},
  };
  for (const auto& c : cases) {
    const Decoded d = Load(c.file);
    EXPECT_EQ(d.result, c.result) << c.what;
    EXPECT_EQ(d.stagingCapacity, 0u) << c.what;
  }
}

}  // namespace
}  // namespace lumio::test
