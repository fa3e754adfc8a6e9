// The screen-sized picture a GIF image is drawn into: headers, palette, background, and the
// placement of the image's pixel indices (sequential or interlaced rows).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/picture.h"

namespace lumio {

struct GifImageRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
};

// Writes the headers of a screenWidth x screenHeight picture at layout, the colour table
// (tableEntries red-green-blue triples, or none when colourTable is null; every other palette
// entry black) and the background: every pixel index `background` (already masked to the bit
// count), 0 when fillBackground is false.
void PrepareGifPicture(uint8_t* block, const PictureLayout& layout, int screenWidth,
                       int screenHeight, uint16_t bitsPerPixel, const uint8_t* colourTable,
                       int tableEntries, bool fillBackground, uint8_t background);

// Stores the first `count` indices of the image (width per row, in stream order) at their
// screen places in a picture prepared above; the rest of the image keeps the background.
void PlaceGifIndices(uint8_t* block, const PictureLayout& layout, int screenHeight,
                     uint16_t bitsPerPixel, const GifImageRect& image, const uint8_t* indices,
                     size_t count);

}  // namespace lumio
