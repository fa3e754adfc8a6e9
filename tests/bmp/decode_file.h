// The BMP driver's path for whole files in tests: header search, decoder, working image, and
// the working image's pixels in the order ImageMagick's "rgb:" output uses.
#pragma once

#include <cstdint>
#include <vector>

#include "base/picture.h"
#include "codecs/still/bmp.h"
#include "pipeline/working_image.h"

namespace lumio::test {

// Top row first, red, green, blue.
inline std::vector<uint8_t> TopDownRgb(uint8_t* working) {
  const PictureHeader header(working);
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < header.Height(); ++y) {
    const uint8_t* row = header.RowFromTop(y);
    for (int32_t x = 0; x < header.Width(); ++x) {
      out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
  }
  return out;
}

// The pixels of a whole file, or nothing when it shows the placeholder. decoded receives the
// decoded picture.
inline std::vector<uint8_t> DecodeFile(BufferSlots& slots, std::vector<uint8_t>& file,
                                       uint8_t** decoded = nullptr) {
  const auto offset = FindBmpFileHeader(file.data(), file.size());
  if (!offset) return {};
  uint8_t* picture = DecodeBmp(slots, file.data() + *offset, file.size() - *offset);
  if (decoded) *decoded = picture;
  if (!picture) return {};
  uint8_t* working = MakeWorkingImage(slots, picture);
  return working ? TopDownRgb(working) : std::vector<uint8_t>{};
}

}  // namespace lumio::test
