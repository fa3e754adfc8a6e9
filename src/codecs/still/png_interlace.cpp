/*
 * Plans where the pixels of each pass lie in the picture and spreads finished pass rows out to
 * those places. A picture without interlacing becomes one pass with steps of 1, so both kinds can
 * be described by the same PngPasses.
 */
#include "codecs/still/png_interlace.h"

namespace lumio {
namespace {

struct Start {
  uint32_t x0, y0, dx, dy;
};
constexpr Start kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Positions start, start + step, ... below size.
uint32_t Count(uint32_t size, uint32_t start, uint32_t step) {
  // The test keeps the unsigned subtraction from wrapping. For start 4 and step 8, size 5 gives (1
  // + 7) / 8 = 1 column and size 4 gives 0, an empty pass.
  return size > start ? (size - start + step - 1) / step : 0;
}

}  // namespace

PngPasses PlanPngPasses(const PngHeader& header) {
  PngPasses plan;
  if (!header.interlaced) {
    plan.pass[0] = PngPass{0, 0, 1, 1, header.width, header.height};
    plan.count = 1;
    return plan;
  }
  for (const Start& s : kAdam7) {
    plan.pass[plan.count++] = PngPass{s.x0, s.y0, s.dx, s.dy, Count(header.width, s.x0, s.dx),
                                      Count(header.height, s.y0, s.dy)};
  }
  return plan;
}

void PlacePassRow(const uint8_t* pixels, uint8_t* pictureRow, const PngPass& pass,
                  uint32_t bytesPerPixel) {
  uint8_t* out = pictureRow + static_cast<uint64_t>(pass.x0) * bytesPerPixel;
  const uint64_t step = uint64_t{pass.dx} * bytesPerPixel;
  if (bytesPerPixel == 1) {
    for (uint32_t i = 0; i < pass.width; ++i, out += step) *out = pixels[i];
    return;
  }
  // Any size other than 1 is handled as 3 bytes. Picture pixels between the steps are left as they
  // are.
  for (uint32_t i = 0; i < pass.width; ++i, out += step, pixels += 3) {
    out[0] = pixels[0];
    out[1] = pixels[1];
    out[2] = pixels[2];
  }
}

}  // namespace lumio
