/*
 * Converts a row of PNG samples to palette indices or to blue-green-red pixels over black.
 * ChoosePngPixelOutput looks at colour type, depth and key once and stores the matching row
 * function in convert, beside the depth, key and grey levels that the function reads back through
 * self. Grey of up to 8 bits has its key folded into the level table, while RGB and 16-bit grey
 * compare it pixel by pixel. With SSSE3, some 8-bit conversions are swapped for a vector kernel,
 * and the plain function finishes what the kernel leaves.
 */
#include "codecs/still/png_pixels.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/cpu_features.h"

namespace lumio {
namespace {

using Output = PngPixelOutput;

// Sample x of a row packed at depth bits (1, 2, 4 or 8), most significant bits first.
inline uint32_t PackedSample(const uint8_t* samples, uint32_t x, uint32_t depth) {
  // At depth 2, sample 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with
  // 3.
  const uint32_t bit = x * depth;
  return (samples[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// Samples of Depth bits (1, 2 or 4), most significant first, to one byte each: a whole packed
// byte a step.
template <uint32_t Depth>
void UnpackSamples(const uint8_t* samples, uint8_t* out, uint32_t width) {
  constexpr uint32_t kPerByte = 8 / Depth;
  const uint32_t whole = width / kPerByte;
  for (uint32_t i = 0; i < whole; ++i, out += kPerByte) {
    const uint32_t b = samples[i];
    for (uint32_t k = 0; k < kPerByte; ++k) {
      // At depth 4 the shifts are 4, then 0, so the high half of the byte comes out first.
      out[k] = static_cast<uint8_t>((b >> (8 - Depth * (k + 1))) & ((1u << Depth) - 1));
    }
  }
  // The samples of a last, partly used byte: width 10 at depth 1 takes 8 from the loop above and 2
  // here. Exactly width bytes are written, which GreyLow needs because its unpacked samples end
  // where the output ends.
  for (uint32_t x = whole * kPerByte; x < width; ++x, ++out) {
    *out = static_cast<uint8_t>(PackedSample(samples, x, Depth));
  }
}

void Unpack(const uint8_t* samples, uint8_t* out, uint32_t width, uint32_t depth) {
  switch (depth) {
    case 1: UnpackSamples<1>(samples, out, width); break;
    case 2: UnpackSamples<2>(samples, out, width); break;
    case 4: UnpackSamples<4>(samples, out, width); break;
    // Depth 8 is already one byte a sample.
    default: std::memcpy(out, samples, width); break;
  }
}

void Indices(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  Unpack(samples, out, width, self.depth);
}

inline void PutGrey(uint8_t* out, uint8_t level) { out[0] = out[1] = out[2] = level; }

inline void PutRgb(uint8_t* out, uint8_t r, uint8_t g, uint8_t b) {
  out[0] = b;
  out[1] = g;
  out[2] = r;
}

// The samples are unpacked into the last third of the output, then spread forward: pixel x
// is read at 2 * width + x before its three bytes at 3 * x (at most that far) are written.
void GreyLow(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  uint8_t* unpacked = out + 2 * uint64_t{width};
  Unpack(samples, unpacked, width, self.depth);
  // PutGrey takes the level by value, so the lookup is done before the pixel is written. That
  // matters for the last pixel, whose third byte is the very sample it was read from. Going
  // backward would overwrite samples not yet read.
  for (uint32_t x = 0; x < width; ++x) PutGrey(out + 3 * x, self.greyLevels[unpacked[x]]);
}

void Grey8(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x) PutGrey(out + 3 * x, self.greyLevels[samples[x]]);
}

void Grey16(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x) {
    const uint8_t* s = samples + 2 * x;
    // The key is compared with all 16 bits although only the high byte is kept: with key 0x1234, a
    // sample 0x1235 stays visible as level 0x12.
    const bool clear = self.keyed && LoadBe16(s) == self.key[0];
    PutGrey(out + 3 * x, clear ? 0 : s[0]);
  }
}

void Rgb8(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x) {
    const uint8_t* s = samples + 3 * x;
    // The key parts are 16 bits wide, so a part above 255 matches no 8-bit sample and the picture
    // stays opaque.
    const bool clear = self.keyed && s[0] == self.key[0] && s[1] == self.key[1] &&
                       s[2] == self.key[2];
    if (clear) {
      PutGrey(out + 3 * x, 0);
    } else {
      PutRgb(out + 3 * x, s[0], s[1], s[2]);
    }
  }
}

void Rgb16(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x) {
    const uint8_t* s = samples + 6 * x;
    const bool clear = self.keyed && LoadBe16(s) == self.key[0] &&
                       LoadBe16(s + 2) == self.key[1] && LoadBe16(s + 4) == self.key[2];
    if (clear) {
      PutGrey(out + 3 * x, 0);
    } else {
      PutRgb(out + 3 * x, s[0], s[2], s[4]);
    }
  }
}

// Grey or RGB with alpha: Step bytes a sample, the high one first.
template <uint32_t Channels, uint32_t Step>
void WithAlpha(const Output&, const uint8_t* samples, uint8_t* out, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x) {
    const uint8_t* s = samples + Channels * Step * x;
    // Alpha is the last sample of the pixel. With Step 2 its high byte alone is used, as for the
    // colours.
    const uint32_t a = s[(Channels - 1) * Step];
    if constexpr (Channels == 2) {
      PutGrey(out + 3 * x, OverBlack(s[0], a));
    } else {
      PutRgb(out + 3 * x, OverBlack(s[0], a), OverBlack(s[Step], a), OverBlack(s[2 * Step], a));
    }
  }
}

#ifdef LUMIO_X86_SIMD
// Vector answers how many pixels it converted, and Plain goes on from there, InBytes a pixel in
// and 3 out. Vector is not given self, so it suits only conversions that need no key or level
// table.
template <uint32_t (*Vector)(const uint8_t*, uint8_t*, uint32_t), Output::Convert Plain,
          uint32_t InBytes>
void VectorThenPlain(const Output& self, const uint8_t* samples, uint8_t* out, uint32_t width) {
  const uint32_t done = Vector(samples, out, width);
  Plain(self, samples + InBytes * done, out + 3 * done, width - done);
}
#endif

}  // namespace

PngPixelOutput ChoosePngPixelOutput(const PngHeader& header,
                                    const PngTransparency& transparency) {
  Output o;
  o.depth = header.depth;
  o.bytesPerPixel = header.colourType == kPngIndexed ? 1 : 3;
  o.keyed = transparency.keyed;
  for (uint32_t c = 0; c < 3; ++c) o.key[c] = transparency.key[c];
  const bool wide = header.depth == 16;
  switch (header.colourType) {
    case kPngIndexed: o.convert = &Indices; break;
    case kPngGrey:
      if (wide) {
        // Leaves before the level table is filled: Grey16 takes the high byte as its level and
        // checks the key itself.
        o.convert = &Grey16;
        break;
      }
      o.convert = header.depth == 8 ? &Grey8 : &GreyLow;
      // Levels spread over 0-255: 255 / (2^depth - 1) is 255, 85, 17 or 1.
      for (uint32_t v = 0; v < (1u << header.depth); ++v) {
        o.greyLevels[v] = static_cast<uint8_t>(v * (255 / ((1u << header.depth) - 1)));
      }
      // A key of 2^depth or more equals no sample and would index past the levels just filled.
      // Otherwise its level becomes 0, so GreyLow and Grey8 need no key test.
      if (o.keyed && o.key[0] < (1u << header.depth)) o.greyLevels[o.key[0]] = 0;
      break;
    case kPngRgb: o.convert = wide ? &Rgb16 : &Rgb8; break;
    case kPngGreyAlpha: o.convert = wide ? &WithAlpha<2, 2> : &WithAlpha<2, 1>; break;
    default: o.convert = wide ? &WithAlpha<4, 2> : &WithAlpha<4, 1>; break;
  }
#ifdef LUMIO_X86_SIMD
  if (ActiveCpuLevel() >= CpuLevel::Ssse3) {
    // The plain choice made above is what gets compared here, so a vector version can replace only
    // the function it finishes with. A keyed picture keeps Grey8, whose table holds the key's
    // black level.
    if (o.convert == &Grey8 && !o.keyed) o.convert = &VectorThenPlain<&GreyToBgrSsse3, &Grey8, 1>;
    if (o.convert == &WithAlpha<2, 1>) {
      o.convert = &VectorThenPlain<&GreyAlphaOverBlackSsse3, &WithAlpha<2, 1>, 2>;
    }
    if (o.convert == &Rgb8 && !o.keyed) o.convert = &VectorThenPlain<&RgbToBgrSsse3, &Rgb8, 3>;
    if (o.convert == &WithAlpha<4, 1>) {
      o.convert = &VectorThenPlain<&RgbaOverBlackSsse3, &WithAlpha<4, 1>, 4>;
    }
  }
#endif
  return o;
}

}  // namespace lumio
