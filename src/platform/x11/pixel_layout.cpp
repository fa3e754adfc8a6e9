/*
 * Converts rows of red-green-blue bytes to the pixel format an X image asks for. IsPackable must
 * have accepted a layout before a PixelPacker is built from it; the constructor then computes a
 * table per channel, the spare bits and, where it applies, a byte shuffle. PackRow picks the
 * fastest path the layout and the processor allow, and its paths give the same pixels.
 */
#include "platform/x11/pixel_layout.h"

#include <bit>
#include <cstring>

#include "base/cpu_features.h"

namespace lumio {
namespace {

// 8-bit values scaled to the contiguous bits of mask, already shifted into place.
void FillChannel(uint32_t mask, std::array<uint32_t, 256>& table) {
  const int shift = std::countr_zero(mask);
  const uint64_t top = static_cast<uint64_t>(mask) >> shift;
  for (uint32_t v = 0; v < 256; ++v) {
    // Adding 127 rounds to nearest. For mask 0xF800 top is 31, so 128 gives (3968 + 127) / 255 =
    // 16, shifted by 11 to 0x8000. The 64-bit top keeps wide masks from overflowing the product.
    table[v] = static_cast<uint32_t>(((v * top + 127) / 255) << shift);
  }
}

void Store(uint32_t pixel, int bytes, bool mostSignificantFirst, uint8_t* out) {
  for (int i = 0; i < bytes; ++i) {
    // The 16-bit pixel 0x8001 is stored as 80 01 most significant byte first, else as 01 80.
    const int shift = 8 * (mostSignificantFirst ? bytes - 1 - i : i);
    out[i] = static_cast<uint8_t>(pixel >> shift);
  }
}

}  // namespace

bool IsPackable(const PixelLayout& layout) {
  const int bits = layout.bitsPerPixel;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const uint64_t limit = bits == 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
  for (const uint32_t mask : {layout.redMask, layout.greenMask, layout.blueMask}) {
    if (mask == 0 || mask > limit) return false;
    // The bits of a channel must be contiguous.
    if (!std::has_single_bit((mask >> std::countr_zero(mask)) + 1ull)) return false;
  }
  return true;
}

PixelPacker::PixelPacker(const PixelLayout& layout) : layout_(layout) {
  FillChannel(layout.redMask, red_);
  FillChannel(layout.greenMask, green_);
  FillChannel(layout.blueMask, blue_);
  // Shifted in 64 bits, since a 32-bit shift by 32 is undefined.
  const uint64_t all = (uint64_t{1} << layout.bitsPerPixel) - 1;
  spare_ = static_cast<uint32_t>(all) & ~(layout.redMask | layout.greenMask | layout.blueMask);
  const bool native = layout.mostSignificantFirst == (std::endian::native == std::endian::big);
  const auto wholeByte = [](uint32_t mask) {
    return std::popcount(mask) == 8 && std::countr_zero(mask) % 8 == 0;
  };
  byteChannels_ = layout.bitsPerPixel == 32 && native && std::endian::native == std::endian::little &&
                  wholeByte(layout.redMask) && wholeByte(layout.greenMask) &&
                  wholeByte(layout.blueMask);
  if (byteChannels_) {
    shuffle_.fill(0x80);
    const uint32_t masks[3] = {layout.redMask, layout.greenMask, layout.blueMask};
    for (int pixel = 0; pixel < 4; ++pixel) {
      for (int channel = 0; channel < 3; ++channel) {
        const int byte = std::countr_zero(masks[channel]) / 8;
        // With red at 0xFF0000 its byte is 2, so pixel 1 gets shuffle_[6] = 3, the first source
        // byte of the second pixel.
        shuffle_[static_cast<size_t>(4 * pixel + byte)] = static_cast<uint8_t>(3 * pixel + channel);
      }
    }
  }
}

void PixelPacker::PackRow(const uint8_t* rgb, size_t count, uint8_t* out) const {
  const int bytes = layout_.bitsPerPixel / 8;
  // The common case of every current server: 32-bit pixels in this machine's byte order.
  const bool native = layout_.mostSignificantFirst == (std::endian::native == std::endian::big);
  if (bytes == 4 && native) {
#if defined(LUMIO_X86_SIMD)
    if (byteChannels_ && ActiveCpuLevel() >= CpuLevel::Ssse3) {
      // The packer leaves a tail: of 10 pixels it does 8, and the loop below finishes the other 2.
      const size_t done = PackByteChannelsLeadSsse3(rgb, count, out, shuffle_.data(), spare_);
      rgb += 3 * done;
      out += 4 * done;
      count -= done;
    }
#endif
    for (size_t i = 0; i < count; ++i, rgb += 3, out += 4) {
      const uint32_t pixel = Pixel(rgb[0], rgb[1], rgb[2]);
      // memcpy, as out need not be aligned for a 32-bit store.
      std::memcpy(out, &pixel, 4);
    }
    return;
  }
  for (size_t i = 0; i < count; ++i, rgb += 3, out += bytes) {
    Store(Pixel(rgb[0], rgb[1], rgb[2]), bytes, layout_.mostSignificantFirst, out);
  }
}

}  // namespace lumio
