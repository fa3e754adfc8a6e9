// Adam7: the seven reduced pictures of an interlaced PNG and where their pixels go.
#pragma once

#include <cstdint>

#include "codecs/still/png_chunks.h"

namespace lumio {

// The pixels of one pass are at columns x0, x0 + dx, ... and rows y0, y0 + dy, ... of the
// picture; width and height count them (0 when the pass is empty).
struct PngPass {
  uint32_t x0 = 0, y0 = 0, dx = 1, dy = 1;
  uint32_t width = 0, height = 0;
};

struct PngPasses {
  PngPass pass[7];
  int count = 0;
};

// The seven Adam7 passes of an interlaced picture, or the one pass of the whole picture.
PngPasses PlanPngPasses(const PngHeader& header);

// Puts a pass row of pass.width pixels of bytesPerPixel (1 or 3) bytes each into its picture row.
void PlacePassRow(const uint8_t* pixels, uint8_t* pictureRow, const PngPass& pass,
                  uint32_t bytesPerPixel);

}  // namespace lumio
