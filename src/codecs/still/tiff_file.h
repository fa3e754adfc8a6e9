// TIFF field types and the values of a directory entry, read through a ByteReader that carries
// the file's byte order.
#pragma once

#include <cstdint>
#include <optional>

#include "base/byte_reader.h"
#include "codecs/still/tiff.h"

namespace lumio {

inline constexpr uint16_t kTiffTypeByte = 1;
inline constexpr uint16_t kTiffTypeShort = 3;
inline constexpr uint16_t kTiffTypeLong = 4;
inline constexpr uint16_t kTiffTypeUndefined = 7;  // bytes, such as the JPEG table stream

inline uint32_t TiffTypeSize(uint16_t type) {
  switch (type) {
    case kTiffTypeByte:
    case kTiffTypeUndefined: return 1;
    case kTiffTypeShort: return 2;
    case kTiffTypeLong: return 4;
    default: return 0;
  }
}

// Value i of a BYTE, UNDEFINED, SHORT or LONG field; nothing for other types, for i beyond the count
// and for values outside the file.
inline std::optional<uint32_t> TiffElement(const ByteReader& file, const TiffField& field,
                                           uint32_t i) {
  if (i >= field.count) return std::nullopt;
  const uint64_t width = TiffTypeSize(field.type);
  if (width == 0) return std::nullopt;
  const uint64_t at = field.valuesAt + width * i;
  if (!file.Holds(at, width)) return std::nullopt;
  if (width == 1) return file.U8At(at);
  return width == 2 ? file.U16At(at) : file.U32At(at);
}

}  // namespace lumio
