// Bounded reads of TIFF numbers in the file's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/byte_order.h"
#include "codecs/still/tiff.h"

namespace lumio {

inline constexpr uint16_t kTiffTypeByte = 1;
inline constexpr uint16_t kTiffTypeShort = 3;
inline constexpr uint16_t kTiffTypeLong = 4;

class TiffFile {
 public:
  TiffFile(const uint8_t* data, size_t size, TiffByteOrder order)
      : data_(data), size_(size), order_(order) {}

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  TiffByteOrder Order() const { return order_; }
  bool Holds(uint64_t offset, uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  // The caller checks Holds first.
  uint16_t U16(uint64_t offset) const {
    return order_ == TiffByteOrder::Little ? LoadLe16(data_ + offset) : LoadBe16(data_ + offset);
  }
  uint32_t U32(uint64_t offset) const {
    return order_ == TiffByteOrder::Little ? LoadLe32(data_ + offset) : LoadBe32(data_ + offset);
  }

  // Value i of a BYTE, SHORT or LONG field; nothing for other types, for i beyond the count
  // and for values outside the file.
  std::optional<uint32_t> Element(const TiffField& field, uint32_t i) const {
    if (i >= field.count) return std::nullopt;
    const uint64_t width = TypeSize(field.type);
    if (width == 0) return std::nullopt;
    const uint64_t at = field.valuesAt + width * i;
    if (!Holds(at, width)) return std::nullopt;
    if (width == 1) return data_[at];
    return width == 2 ? U16(at) : U32(at);
  }

  static uint32_t TypeSize(uint16_t type) {
    switch (type) {
      case kTiffTypeByte: return 1;
      case kTiffTypeShort: return 2;
      case kTiffTypeLong: return 4;
      default: return 0;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  TiffByteOrder order_;
};

}  // namespace lumio
