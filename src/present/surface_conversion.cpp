#include "present/surface_conversion.h"

#include <algorithm>
#include <cstring>

#include "base/picture.h"
#include "present/surface_pixels.h"

namespace lumio {
namespace {

// Calls putRow(source, destination, count) for every row of workingImage that lands on the
// surface with its top-left corner at (x, y), with the visible run of count pixels.
template <typename PutRow>
void ForEachVisibleRow(const uint8_t* workingImage, int x, int y, const SurfaceMemory& surface,
                       int bytesPerPixel, PutRow putRow) {
  const PictureView header(workingImage);
  const int width = header.Width();
  const int height = header.Height();
  // The visible columns and rows, in the picture's own coordinates, kept in 64 bits so that
  // no placement can overflow.
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t{x});
  const int64_t endColumn = std::min<int64_t>(width, int64_t{surface.width} - x);
  const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
  const int64_t endRow = std::min<int64_t>(height, int64_t{surface.height} - y);
  if (firstColumn >= endColumn || firstRow >= endRow) return;
  const int count = static_cast<int>(endColumn - firstColumn);
  for (int64_t row = firstRow; row < endRow; ++row) {
    const uint8_t* source = header.RowFromTop(static_cast<int32_t>(row)) + firstColumn * 3;
    uint8_t* destination =
        surface.bits + (y + row) * surface.pitch + (x + firstColumn) * bytesPerPixel;
    putRow(source, destination, count);
  }
}

}  // namespace

void ConvertPicture(const uint8_t* workingImage, int x, int y, const SurfaceMemory& surface,
                    int depth, const Format16& format) {
  switch (depth) {
    case 16: {
      const Pack16Kernel pack = ChoosePack16();
      ForEachVisibleRow(workingImage, x, y, surface, 2,
                        [&](const uint8_t* s, uint8_t* d, int count) { pack(s, d, count, format); });
      break;
    }
    case 24:
      ForEachVisibleRow(workingImage, x, y, surface, 3, [](const uint8_t* s, uint8_t* d, int count) {
        std::memcpy(d, s, static_cast<size_t>(count) * 3);
      });
      break;
    case 32:
      ForEachVisibleRow(workingImage, x, y, surface, 4, ChoosePut32());
      break;
    default:
      break;  // other depths write nothing
  }
}

}  // namespace lumio
