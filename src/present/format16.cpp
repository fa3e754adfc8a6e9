/*
 * Turns each colour mask into a bit position and a right shift.
 */
#include "present/format16.h"

#include <bit>

namespace lumio {
namespace {

ColourField AnalyseField(uint32_t mask) {
  if (mask == 0) return {0, 8};
  // For 0x07E0, five zeros then six ones give position 5 and shift 2.
  const int position = std::countr_zero(mask);
  const int width = std::countr_one(mask >> position);
  return {position, width >= 8 ? 0 : 8 - width};
}

}  // namespace

Format16 AnalyseFormat16(const PixelMasks& masks) {
  return {AnalyseField(masks.red), AnalyseField(masks.green), AnalyseField(masks.blue)};
}

}  // namespace lumio
