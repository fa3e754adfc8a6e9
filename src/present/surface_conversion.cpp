#include "present/surface_conversion.h"

#include <algorithm>
#include <cstring>

#include "base/picture.h"
#include "present/pack16.h"

namespace lumio {
namespace {

// One visible run: count pixels of blue, green, red from source to destination.
using RowConverter = void (*)(const uint8_t* source, uint8_t* destination, int count,
                              const Format16& format);

void Row24(const uint8_t* s, uint8_t* d, int count, const Format16&) {
  std::memcpy(d, s, static_cast<size_t>(count) * 3);
}

void Row32(const uint8_t* s, uint8_t* d, int count, const Format16&) { PutBgrInto32(s, d, count); }

struct DepthConversion {
  RowConverter row = nullptr;
  int bytesPerPixel = 0;
};

DepthConversion ConversionFor(int depth) {
  switch (depth) {
    case 16:
      return {ChoosePack16(), 2};
    case 24:
      return {Row24, 3};
    case 32:
      return {Row32, 4};
    default:
      return {};
  }
}

}  // namespace

void ConvertPicture(const uint8_t* workingImage, int x, int y, const SurfaceMemory& surface,
                    int depth, const Format16& format) {
  const DepthConversion conversion = ConversionFor(depth);
  if (conversion.row == nullptr) return;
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
        surface.bits + (y + row) * surface.pitch + (x + firstColumn) * conversion.bytesPerPixel;
    conversion.row(source, destination, count, format);
  }
}

void PutBgrInto32(const uint8_t* bgr, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i, bgr += 3, out += 4) std::memcpy(out, bgr, 3);
}

}  // namespace lumio
