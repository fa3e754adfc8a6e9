// How an X server wants the pixels of an image: bits per pixel, byte order and the channel
// masks of a true-colour visual. Kept free of Xlib so the packing is tested without a server.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/simd_target.h"

namespace lumio {

struct PixelLayout {
  int bitsPerPixel = 32;    // 8, 16, 24 or 32
  bool mostSignificantFirst = false;  // the image's byte order
  uint32_t redMask = 0xFF0000;
  uint32_t greenMask = 0x00FF00;
  uint32_t blueMask = 0x0000FF;
};

// Whether PixelPacker handles the layout: a supported size and three non-empty masks.
bool IsPackable(const PixelLayout& layout);

// Turns red-green-blue bytes into the server's pixels. Each channel is scaled to its mask's
// width (rounded), so 8-bit channels are copied unchanged and 5- or 6-bit ones keep their top
// bits' worth of precision. The bits of no channel are set: an alpha channel (a 32-bit visual,
// as under a compositor) then says opaque, and plain padding is ignored by the server.
class PixelPacker {
 public:
  explicit PixelPacker(const PixelLayout& layout);

  // The pixel value of one colour.
  uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const {
    return red_[r] | green_[g] | blue_[b] | spare_;
  }

  // Packs count pixels from rgb (3 bytes each) into out (bitsPerPixel / 8 bytes each).
  void PackRow(const uint8_t* rgb, size_t count, uint8_t* out) const;

 private:
  PixelLayout layout_;
  std::array<uint32_t, 256> red_{}, green_{}, blue_{};
  uint32_t spare_ = 0;  // the bits of the pixel outside the three masks
  // 32-bit pixels in this machine's byte order whose channels are whole bytes (every current
  // server's): a byte shuffle of four pixels, each output byte's source byte in shuffle_ (or
  // 0x80: the spare bits).
  bool byteChannels_ = false;
  std::array<uint8_t, 16> shuffle_{};
};

#if defined(LUMIO_X86_SIMD)
// Packs the leading pixels of a run four at a time by shuffle (see PixelPacker) with spare set
// in every pixel, reading only inside the run's 3 * count bytes; answers how many it packed.
size_t PackByteChannelsLeadSsse3(const uint8_t* rgb, size_t count, uint8_t* out,
                                 const uint8_t* shuffle, uint32_t spare);
#endif

}  // namespace lumio
