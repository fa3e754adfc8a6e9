// Bilinear resampling of a view of a picture — a rectangle with a sub-pixel origin and size —
// to a target of any size, for pan and zoom (every frame) and the blurred backdrop's
// enlargement. Exact integer arithmetic, the same bytes at every CPU level:
//
// - Coordinates are in 1/65536 of a source pixel, pixel i covering [i, i + 1). Target pixel i
//   of n samples the view at its centre: u = x + (2i + 1) * width / (2n) - 1/2, clamped to
//   [0, W - 1]. Its left neighbour is L = min(floor(u), W - 2) (0 when W = 1) and the right
//   one's weight f = (u - L) in 1/256 (0..256; truncated), rows alike with g.
// - Across first, per channel: h = p[L] * (256 - f) + p[L + 1] * f (0..65280), then down:
//   out = (h[top] * (256 - g) + h[top + 1] * g + 32768) >> 16.
// Source and target are 3-byte blue-green-red pixels; the view may reach past the picture
// (positions are clamped), but pan and zoom keep it inside.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

inline constexpr int64_t kViewUnit = 65536;  // one source pixel in view coordinates
inline constexpr int64_t kViewLimit = int64_t{1} << 45;  // 2^29 pixels
inline constexpr int kTargetLimit = 1 << 16;

struct SourceView {
  int64_t x = 0, y = 0, width = 0, height = 0;  // in kViewUnit
};

// Rows of 3-byte pixels: row y starts at top + y * stride (negative for a bottom-up picture).
struct PixelRows {
  const uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
};
struct TargetRows {
  uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
};

// Bytes of scratch ResampleView needs for a target targetWidth wide (a table of 8 bytes and
// two rows of 2 bytes per target channel value).
size_t ViewResampleScratchBytes(int targetWidth);

// Writes view of source into every target pixel (and nothing else). scratch holds at least
// ViewResampleScratchBytes(target.width) bytes, 4-byte aligned. Does nothing when a size of
// source, view or target is not positive, a target side exceeds kTargetLimit or a view
// coordinate lies beyond ±kViewLimit.
void ResampleView(const PixelRows& source, const SourceView& view, const TargetRows& target,
                  uint8_t* scratch);

}  // namespace lumio
