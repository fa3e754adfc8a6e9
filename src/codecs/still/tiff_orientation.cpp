/*
 * Validates the header, then looks up one tag in the first directory without following the chain.
 */
#include <cstddef>
#include <cstdint>

#include "codecs/still/tiff.h"
#include "codecs/still/tiff_file.h"
#include "codecs/still/tiff_ifd.h"

namespace lumio {

int ReadTiffOrientation(const uint8_t* data, size_t size) {
  constexpr uint16_t kOrientationTag = 274;
  // The size test comes first because the mark, the 42 and the directory offset fill bytes 0 to 7.
  if (size < 8 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) {
    return kTiffOrientationAsStored;
  }
  const ByteReader file(data, size, data[0] == 'I' ? ByteOrder::Little : ByteOrder::Big);
  if (file.U16At(2) != 42) return kTiffOrientationAsStored;
  const TiffField field = FindTiffField(file, file.U32At(4), kOrientationTag);
  // A missing tag leaves field empty, so this becomes 0 and fails the range test.
  const uint32_t value = TiffElement(file, field, 0).value_or(0);
  return value >= 1 && value <= 8 ? static_cast<int>(value) : kTiffOrientationAsStored;
}

}  // namespace lumio
