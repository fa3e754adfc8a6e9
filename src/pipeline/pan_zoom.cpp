#include "pipeline/pan_zoom.h"

#include <algorithm>

namespace lumio {
namespace {

// A well-mixed 32-bit value from the seed and an index (the finaliser of MurmurHash3).
uint32_t Mix(uint32_t seed, uint32_t index) {
  uint32_t h = seed ^ (index * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// A view of thousandths of the largest one, inside it, at a place given by fractions fx, fy
// of 0..1000 of the room left around it. Keeping to the largest view (the centred one) keeps
// the travel to a few per cent even when the picture's aspect is far from the area's.
SourceView PlaceView(const SourceView& largest, int thousandths, uint32_t fx, uint32_t fy) {
  const int64_t width = std::max<int64_t>(1, largest.width * thousandths / 1000);
  const int64_t height = std::max<int64_t>(1, largest.height * thousandths / 1000);
  return {largest.x + (largest.width - width) * fx / 1000,
          largest.y + (largest.height - height) * fy / 1000, width, height};
}

// a * b / c in view units (a * kViewUnit * b / c, rounded down) without overflow for a and b up
// to 2^30.
int64_t ScaledUnits(int64_t a, int64_t b, int64_t c) {
  const int64_t product = a * b;
  return product / c * kViewUnit + product % c * kViewUnit / c;
}

// From `from` towards `to` by q / 65536 (q in 0..65536); the result lies between the two.
int64_t Between(int64_t from, int64_t to, int64_t q) { return from + (to - from) * q / 65536; }

}  // namespace

PanZoomPlan PlanPanZoom(int width, int height, int areaWidth, int areaHeight, uint32_t seed) {
  const int64_t w = std::max(width, 1), h = std::max(height, 1);
  const int64_t aw = std::max(areaWidth, 1), ah = std::max(areaHeight, 1);
  const int64_t pictureWidth = w * kViewUnit, pictureHeight = h * kViewUnit;
  int64_t largestWidth = pictureWidth, largestHeight = pictureHeight;
  if (w * ah > h * aw) {
    largestWidth = ScaledUnits(h, aw, ah);
  } else {
    largestHeight = ScaledUnits(w, ah, aw);
  }
  const bool zoomIn = (Mix(seed, 0) & 1) != 0;
  const uint32_t fx = Mix(seed, 1) % 1001, fy = Mix(seed, 2) % 1001;
  // The end lies across the picture's centre from the start, so the view visibly travels.
  const SourceView largest{(pictureWidth - largestWidth) / 2, (pictureHeight - largestHeight) / 2,
                           largestWidth, largestHeight};
  const SourceView large = PlaceView(largest, kPanZoomLargeView, fx, fy);
  const SourceView small = PlaceView(largest, kPanZoomSmallView, 1000 - fx, 1000 - fy);
  return zoomIn ? PanZoomPlan{large, small} : PanZoomPlan{small, large};
}

SourceView PanZoomViewAt(const PanZoomPlan& plan, int64_t elapsedMs, int64_t durationMs) {
  if (durationMs <= 0) return plan.start;
  const int64_t q = std::clamp<int64_t>(elapsedMs, 0, durationMs) * 65536 / durationMs;
  const SourceView& a = plan.start;
  const SourceView& b = plan.end;
  const int64_t left = Between(a.x, b.x, q);
  const int64_t top = Between(a.y, b.y, q);
  const int64_t right = Between(a.x + a.width, b.x + b.width, q);
  const int64_t bottom = Between(a.y + a.height, b.y + b.height, q);
  return {left, top, right - left, bottom - top};
}

}  // namespace lumio
