// The pixel output of a PNG row: unfiltered samples to the decoded picture's bytes. Palette
// pictures give one index byte a pixel (the palette composited once in png.cpp); all others
// three bytes, blue, green, red, with alpha and the tRNS key composited over black and 16-bit
// samples cut to their high byte.
#pragma once

#include "base/simd_target.h"

#include <cstdint>

#include "codecs/still/png_chunks.h"

namespace lumio {

// The one compositing rule: c over black at alpha a, both 0-255, rounded to nearest.
inline constexpr uint8_t OverBlack(uint32_t c, uint32_t a) {
  return static_cast<uint8_t>((c * a + 127) / 255);
}

struct PngPixelOutput {
  using Convert = void (*)(const PngPixelOutput& self, const uint8_t* samples, uint8_t* out,
                           uint32_t width);
  Convert convert = nullptr;
  uint32_t bytesPerPixel = 0;  // of the output: 1 or 3
  uint8_t depth = 0;
  // Grey pictures of up to 8 bits: the output level of each sample value, the key's 0.
  uint8_t greyLevels[256] = {};
  bool keyed = false;
  uint16_t key[3] = {};  // the tRNS key as stored

  // Writes exactly width * bytesPerPixel bytes; samples may be read up to kPngRowSlack bytes
  // past the row.
  void Row(const uint8_t* samples, uint8_t* out, uint32_t width) const {
    convert(*this, samples, out, width);
  }
};

// The routine for the picture's colour type, depth and tRNS at the active CPU level.
PngPixelOutput ChoosePngPixelOutput(const PngHeader& header,
                                    const PngTransparency& transparency);

#if LUMIO_X86_SIMD
// Vector routes for the leading pixels of a row of 8 bits a sample, grey (tripled), grey +
// alpha (composited and tripled), RGB (turned to BGR) or RGBA (composited and turned): they
// answer how many pixels they wrote and leave the rest to the plain loop, writing nothing past
// the pixels they answer for but what the next step or the plain loop writes again.
uint32_t GreyToBgrSsse3(const uint8_t* grey, uint8_t* bgr, uint32_t width);
uint32_t GreyAlphaOverBlackSsse3(const uint8_t* greyAlpha, uint8_t* bgr, uint32_t width);
uint32_t RgbToBgrSsse3(const uint8_t* rgb, uint8_t* bgr, uint32_t width);
uint32_t RgbaOverBlackSsse3(const uint8_t* rgba, uint8_t* bgr, uint32_t width);
#endif

}  // namespace lumio
