// Screen rectangles and the arithmetic every drawing layer shares: emptiness, the union, the
// clip to a surface, and the area changed since it was last sent to the screen.
#pragma once

#include <algorithm>
#include <utility>

namespace lumio {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive

  bool operator==(const Rect&) const = default;
};

inline bool IsEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

// The smallest rectangle holding both; an empty rectangle holds nothing, so it adds nothing.
inline Rect Union(const Rect& a, const Rect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The part of r inside a width x height surface; the empty Rect{} when none is.
inline Rect Clip(const Rect& r, int width, int height) {
  const Rect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                     std::min(r.bottom, height)};
  return IsEmpty(clipped) ? Rect{} : clipped;
}

// The part of a inside b; the empty Rect{} when they do not meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const Rect both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  return IsEmpty(both) ? Rect{} : both;
}

// The screen area that the next copy to the screen must cover.
class DirtyArea {
 public:
  void Add(const Rect& r) { area_ = Union(area_, r); }
  // The area from now on is r alone.
  void Reset(const Rect& r) { area_ = r; }
  // The area to send; nothing is dirty afterwards.
  Rect Take() { return std::exchange(area_, Rect{}); }
  const Rect& Area() const { return area_; }

 private:
  Rect area_;
};

}  // namespace lumio
