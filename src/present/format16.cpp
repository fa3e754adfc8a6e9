/*
 * Finds each colour field of a 16-bit pixel by counting bits in its mask.
 */
#include "present/format16.h"

#include <bit>

namespace lumio {
namespace {

ColourField AnalyseField(uint32_t mask) {
  // A shift of 8 empties any 8-bit value.
  if (mask == 0) return {0, 8};
  const int position = std::countr_zero(mask);
  // Mask 0x07e0 has five trailing zeros, then six ones: position 5, shift 2.
  const int width = std::countr_one(mask >> position);
  return {position, width >= 8 ? 0 : 8 - width};
}

}  // namespace

bool Format16::IsRgb555() const {
  return red.position == 10 && green.position == 5 && blue.position == 0 && red.shift == 3 &&
         green.shift == 3 && blue.shift == 3;
}

Format16 AnalyseFormat16(const PixelMasks& masks) {
  return {AnalyseField(masks.red), AnalyseField(masks.green), AnalyseField(masks.blue)};
}

}  // namespace lumio
