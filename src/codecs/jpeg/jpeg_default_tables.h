// The Huffman tables that a Motion-JPEG frame without tables of its own is decoded with: the
// example tables of the JPEG standard (luminance as tables 0, chrominance as tables 1), as one
// DHT segment that a container reader places after the frame's start-of-image marker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

inline constexpr size_t kJpegStandardHuffmanBytes = 420;

// The whole segment, marker and length included.
extern const std::array<uint8_t, kJpegStandardHuffmanBytes> kJpegStandardHuffmanSegment;

}  // namespace lumio
