#include "codecs/still/png_rows.h"

#include <cstring>

#include "codecs/still/png_inflate.h"
#include "codecs/still/png_interlace.h"
#include "codecs/still/png_unfilter.h"

namespace lumio {
namespace {

// Rows are inflated in batches of about this many bytes: few calls into inflate and its fast
// loop even for narrow rows, while the batch stays in the cache for unfiltering.
constexpr uint64_t kBatchBytes = 64 << 10;

uint64_t RowBytes(uint32_t pixels, uint32_t bitsPerPixel) {
  return (uint64_t{pixels} * bitsPerPixel + 7) / 8;
}

// Bytes of a whole pixel, the distance of Sub, Average and Paeth: 1 below 8 bits a pixel.
uint32_t PixelBytes(uint32_t bitsPerPixel) { return bitsPerPixel < 8 ? 1 : bitsPerPixel / 8; }

uint64_t BatchRows(uint64_t rowSize) { return rowSize < kBatchBytes ? kBatchBytes / rowSize : 1; }

void FillRow(uint8_t* row, uint64_t used, uint32_t stride, uint8_t fill) {
  std::memset(row, fill, used);
  std::memset(row + used, 0, stride - used);
}

struct Layout {
  uint8_t* rows;        // the row above, then a batch of rows, then slack
  uint8_t* passPixels;  // one pass row of output pixels, then slack
};

Layout LayOut(const PngHeader& header, uint8_t* scratch) {
  const uint64_t rowSize = 1 + RowBytes(header.width, header.BitsPerPixel());
  uint8_t* rows = scratch + kPngInflateArenaBytes;
  return {rows, rows + (BatchRows(rowSize) + 1) * rowSize + kPngRowSlack};
}

class RowWriter {
 public:
  RowWriter(const PngHeader& header, const PngPixelOutput& output, const PictureHeader& picture,
            uint8_t* passPixels)
      : header_(header), output_(output), picture_(picture), passPixels_(passPixels) {}

  void Put(const PngPass& pass, uint32_t passRow, const uint8_t* samples) const {
    uint8_t* row = picture_.RowFromTop(static_cast<int32_t>(pass.y0 + passRow * pass.dy));
    if (!header_.interlaced) {
      const uint64_t used = uint64_t{header_.width} * output_.bytesPerPixel;
      output_.Row(samples, row, header_.width);
      std::memset(row + used, 0, picture_.Stride() - used);
      return;
    }
    output_.Row(samples, passPixels_, pass.width);
    PlacePassRow(passPixels_, row, pass, output_.bytesPerPixel);
  }

 private:
  const PngHeader& header_;
  const PngPixelOutput& output_;
  const PictureHeader& picture_;
  uint8_t* passPixels_;
};

// Decodes one pass; answers the rows done, fewer than its height when the data stopped.
uint32_t DecodePass(const PngPass& pass, uint32_t bitsPerPixel, const PngUnfilters& unfilters,
                    PngInflater& inflater, uint8_t* rows, const RowWriter& writer) {
  const uint64_t rowBytes = RowBytes(pass.width, bitsPerPixel);
  const uint64_t rowSize = 1 + rowBytes;
  const uint64_t batch = BatchRows(rowSize);
  const uint32_t bpp = PixelBytes(bitsPerPixel);
  std::memset(rows, 0, rowSize);  // the row above the first
  uint32_t y = 0;
  while (y < pass.height) {
    const uint64_t wanted = pass.height - y < batch ? pass.height - y : batch;
    const size_t got = inflater.Fill(rows + rowSize, wanted * rowSize);
    const uint64_t complete = got / rowSize;
    for (uint64_t j = 1; j <= complete; ++j, ++y) {
      uint8_t* row = rows + j * rowSize;
      const uint8_t filter = row[0];
      if (filter > kPngFilterPaeth) return y;
      if (filter != kPngFilterNone) {
        unfilters.byType[filter](row + 1, row + 1 - rowSize, rowBytes, bpp);
      }
      writer.Put(pass, y, row + 1);
    }
    if (complete < wanted) return y;
    std::memcpy(rows, rows + complete * rowSize, rowSize);
  }
  return y;
}

}  // namespace

uint64_t PngScratchBytes(const PngHeader& header) {
  const uint64_t rowSize = 1 + RowBytes(header.width, header.BitsPerPixel());
  const uint64_t passPixels = header.interlaced ? 3ull * header.width + kPngRowSlack : 0;
  return kPngInflateArenaBytes + (BatchRows(rowSize) + 1) * rowSize + kPngRowSlack + passPixels;
}

void DecodePngRows(const PngHeader& header, const PngPixelOutput& output, PngImageData& data,
                   uint8_t* scratch, const PictureHeader& picture, uint8_t fill) {
  const uint64_t used = uint64_t{header.width} * output.bytesPerPixel;
  const auto height = static_cast<int32_t>(header.height);
  if (header.interlaced) {
    for (int32_t y = 0; y < height; ++y) {
      FillRow(picture.RowFromTop(y), used, picture.Stride(), fill);
    }
  }
  const Layout layout = LayOut(header, scratch);
  const RowWriter writer(header, output, picture, layout.passPixels);
  const PngUnfilters unfilters = ChoosePngUnfilters(PixelBytes(header.BitsPerPixel()));
  PngInflater inflater(data, scratch);
  const PngPasses plan = PlanPngPasses(header);
  for (int p = 0; p < plan.count; ++p) {
    const PngPass& pass = plan.pass[p];
    if (pass.width == 0 || pass.height == 0) continue;  // an empty pass has no rows in the data
    const uint32_t done =
        DecodePass(pass, header.BitsPerPixel(), unfilters, inflater, layout.rows, writer);
    if (done == pass.height) continue;
    if (!header.interlaced) {
      for (int32_t y = static_cast<int32_t>(done); y < height; ++y) {
        FillRow(picture.RowFromTop(y), used, picture.Stride(), fill);
      }
    }
    return;
  }
}

}  // namespace lumio
