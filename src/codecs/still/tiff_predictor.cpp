// Horizontal differencing undone: each sample was stored as its difference to the same sample
// of the pixel before it in the row, modulo 2^bits.
#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

// A fixed distance lets the compiler keep the running sums of the pixel's samples in
// registers.
template <uint32_t kDistance>
void AddPrevious8(uint8_t* row, size_t bytes) {
  for (size_t i = kDistance; i < bytes; ++i) {
    row[i] = static_cast<uint8_t>(row[i] + row[i - kDistance]);
  }
}

void AddPrevious8(uint8_t* row, size_t bytes, uint32_t distance) {
  for (size_t i = distance; i < bytes; ++i) {
    row[i] = static_cast<uint8_t>(row[i] + row[i - distance]);
  }
}

template <bool kBig>
void AddPrevious16(uint8_t* row, size_t values, uint32_t distance) {
  for (size_t i = distance; i < values; ++i) {
    uint8_t* at = row + 2 * i;
    const uint8_t* before = at - 2 * static_cast<size_t>(distance);
    if constexpr (kBig) {
      const auto sum = static_cast<uint16_t>(LoadBe16(at) + LoadBe16(before));
      at[0] = static_cast<uint8_t>(sum >> 8);
      at[1] = static_cast<uint8_t>(sum);
    } else {
      StoreLe16(at, static_cast<uint16_t>(LoadLe16(at) + LoadLe16(before)));
    }
  }
}

}  // namespace

void UndoHorizontalDifferencing(uint8_t* row, size_t bytes, uint32_t samplesPerPixel,
                                uint32_t bits, bool bigEndian) {
  if (bits == 16) {
    if (bigEndian) {
      AddPrevious16<true>(row, bytes / 2, samplesPerPixel);
    } else {
      AddPrevious16<false>(row, bytes / 2, samplesPerPixel);
    }
    return;
  }
  switch (samplesPerPixel) {
    case 1: AddPrevious8<1>(row, bytes); break;
    case 3: AddPrevious8<3>(row, bytes); break;
    case 4: AddPrevious8<4>(row, bytes); break;
    default: AddPrevious8(row, bytes, samplesPerPixel); break;
  }
}

}  // namespace lumio
