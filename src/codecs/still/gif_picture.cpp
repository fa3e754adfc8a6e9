/*
 * Builds a bottom-up picture in one memory block and draws palette indices into it at 1, 4 or 8
 * bits per pixel. PrepareGifPicture has to run first, because it clears palette and pixels and
 * lays the background; PlaceGifIndices then changes only the pixels it has indices for. It takes
 * each row number from ImageRows and passes that row's slice of indices to StoreRun.
 */
#include "codecs/still/gif_picture.h"

#include <cstring>

namespace lumio {
namespace {

// Screen rows of an image in stream order: sequential, or the four interlace passes (every
// 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1), passes that start
// below the image height left out.
class ImageRows {
 public:
  ImageRows(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}

  // Answers the current row, then advances. Interlaced with height 5 the order is 0, 4, 2, 1, 3:
  // stepping from 0 to 8 passes the end, so the next pass starts at 4. Stopping at pass 3 keeps
  // the table index in range, but asking for more than height rows yields rows outside the image.
  int Next() {
    const int row = row_;
    if (!interlaced_) {
      ++row_;
      return row;
    }
    row_ += kSteps[pass_];
    while (row_ >= height_ && pass_ < 3) row_ = kStarts[++pass_];
    return row;
  }

 private:
  static constexpr int kStarts[4] = {0, 4, 2, 1};
  static constexpr int kSteps[4] = {8, 8, 4, 2};
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int row_ = 0;
};

// Below 8 bits, pixels sharing a byte with the run are kept, so it may start or end mid-byte. The
// leftmost pixel has the highest bits: at 4 bits, column 3 is the low half of byte 1.
void StoreRun(uint8_t* row, uint16_t bitsPerPixel, int column, const uint8_t* indices, size_t n) {
  if (bitsPerPixel == 8) {
    std::memcpy(row + column, indices, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t x = static_cast<size_t>(column) + i;
    uint8_t& byte = bitsPerPixel == 4 ? row[x >> 1] : row[x >> 3];
    if (bitsPerPixel == 4) {
      byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | (indices[i] & 0x0F))
                     : static_cast<uint8_t>((byte & 0x0F) | (indices[i] << 4));
    } else {
      const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
      byte = (indices[i] & 1) ? static_cast<uint8_t>(byte | mask)
                              : static_cast<uint8_t>(byte & ~mask);
    }
  }
}

void FillRow(uint8_t* row, uint16_t bitsPerPixel, int width, uint8_t index) {
  if (bitsPerPixel == 8) {
    std::memset(row, index, static_cast<size_t>(width));
  } else if (bitsPerPixel == 4) {
    std::memset(row, index * 0x11, static_cast<size_t>(width / 2));
    if (width & 1) row[width / 2] = static_cast<uint8_t>(index << 4);
  } else {
    // The index is taken as 1, since the caller returns early on 0. Width 10 gives 0xFF, then
    // 0xFF00 >> 2 cut to 0xC0.
    std::memset(row, 0xFF, static_cast<size_t>(width / 8));
    if (width & 7) row[width / 8] = static_cast<uint8_t>(0xFF00u >> (width & 7));
  }
}

}  // namespace

void PrepareGifPicture(uint8_t* block, const PictureLayout& layout, int screenWidth,
                       int screenHeight, uint16_t bitsPerPixel, const uint8_t* colourTable,
                       int tableEntries, bool fillBackground, uint8_t background) {
  WritePictureHeaders(block, layout, screenWidth, screenHeight, bitsPerPixel);
  uint8_t* palette = block + kHeadersSize;
  std::memset(palette, 0, layout.pixelOffset - kHeadersSize);
  // Triples arrive red first but are stored blue first; the fourth byte stays 0.
  for (int i = 0; colourTable != nullptr && i < tableEntries; ++i) {
    palette[4 * i] = colourTable[3 * i + 2];
    palette[4 * i + 1] = colourTable[3 * i + 1];
    palette[4 * i + 2] = colourTable[3 * i];
  }
  uint8_t* pixels = block + layout.pixelOffset;
  const size_t pixelBytes = layout.totalBytes - layout.pixelOffset;
  std::memset(pixels, 0, pixelBytes);
  if (!fillBackground || background == 0) return;
  FillRow(pixels, bitsPerPixel, screenWidth, background);
  for (int y = 1; y < screenHeight; ++y) {
    std::memcpy(pixels + static_cast<size_t>(y) * layout.stride, pixels, layout.stride);
  }
}

void PlaceGifIndices(uint8_t* block, const PictureLayout& layout, int screenHeight,
                     uint16_t bitsPerPixel, const GifImageRect& image, const uint8_t* indices,
                     size_t count) {
  // A zero width would never advance the loop below.
  if (image.width <= 0) return;
  const size_t width = static_cast<size_t>(image.width);
  uint8_t* pixels = block + layout.pixelOffset;
  ImageRows rows(image.height, image.interlaced);
  for (size_t done = 0; done < count; done += width) {
    const int y = image.top + rows.Next();
    // With a screen height of 200, y 0 lands in stored row 199.
    uint8_t* row = pixels + static_cast<size_t>(screenHeight - 1 - y) * layout.stride;
    const size_t n = count - done < width ? count - done : width;
    StoreRun(row, bitsPerPixel, image.left, indices + done, n);
  }
}

}  // namespace lumio
