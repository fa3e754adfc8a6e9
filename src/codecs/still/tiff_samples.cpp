// Stored rows that are not the picture's own bytes: 16-bit samples shown by their high byte,
// alpha composited over black, extra samples dropped.
//
// Compositing over black, on the 8-bit values: an unassociated colour value c with alpha a
// becomes (c * a + 127) / 255 (c * a / 255 rounded to the nearest integer, halves cannot
// occur); an associated (premultiplied) colour value is already c over black and stays c.
#include <cstddef>
#include <cstdint>

#include "codecs/still/tiff.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

uint8_t OverBlack(uint32_t value, uint32_t alpha) {
  return static_cast<uint8_t>((value * alpha + 127) / 255);
}

template <uint32_t kColour, bool kUnassociated>
void Convert(const uint8_t* stored, uint8_t* out, int32_t width, const TiffSamples& s) {
  const size_t step = s.bits / 8;  // bytes per sample
  const size_t pixelBytes = step * s.perPixel;
  // The high byte of a 16-bit sample comes first in big-endian files.
  const uint8_t* p = stored + (s.bits == 16 && !s.bigEndian ? 1 : 0);
  const uint8_t invert = s.whiteIsZero ? 255 : 0;
  for (int32_t x = 0; x < width; ++x, p += pixelBytes) {
    if constexpr (kColour == 3) {
      uint32_t red = p[0], green = p[step], blue = p[2 * step];
      if constexpr (kUnassociated) {
        const uint32_t alpha = p[3 * step];
        red = OverBlack(red, alpha);
        green = OverBlack(green, alpha);
        blue = OverBlack(blue, alpha);
      }
      out[3 * x] = static_cast<uint8_t>(blue);
      out[3 * x + 1] = static_cast<uint8_t>(green);
      out[3 * x + 2] = static_cast<uint8_t>(red);
    } else {
      uint32_t light = p[0] ^ invert;
      if constexpr (kUnassociated) light = OverBlack(light, p[step]);
      out[x] = static_cast<uint8_t>(light);
    }
  }
}

}  // namespace

void ConvertStagedRow(const uint8_t* stored, uint8_t* out, int32_t width, const TiffSamples& s) {
  const bool unassociated = s.alpha == TiffAlpha::Unassociated;
  if (s.colour == 3) {
    unassociated ? Convert<3, true>(stored, out, width, s) : Convert<3, false>(stored, out, width, s);
  } else {
    unassociated ? Convert<1, true>(stored, out, width, s) : Convert<1, false>(stored, out, width, s);
  }
}

}  // namespace lumio
