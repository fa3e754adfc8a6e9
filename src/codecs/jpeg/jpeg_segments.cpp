#include "codecs/jpeg/jpeg_segments.h"

namespace lumio {

std::optional<size_t> FindJpegStart(const ByteReader& data) {
  constexpr size_t kLastStart = 128;
  for (size_t at = 0; at <= kLastStart && data.Holds(at, 2); at += 2) {
    if (data.U16BeAt(at) == kJpegSoi) return at + 2;
  }
  return std::nullopt;
}

bool JpegSegmentWalk::Next(JpegSegment& segment) {
  for (;;) {
    if (!data_.Holds(at_, 2)) return false;
    const uint16_t marker = data_.U16BeAt(at_);
    if (marker == kJpegSoi) {
      at_ += 2;
      continue;
    }
    if (marker == kJpegEoi) {
      segment = JpegSegment{marker, at_ + 2, 0};
      at_ += 2;
      return true;
    }
    // A segment whose length or contents run past the end of the data ends the walk.
    if (!data_.Holds(at_ + 2, 2)) return false;
    const uint32_t length = data_.U16BeAt(at_ + 2);
    if (!data_.Holds(at_ + 2, length)) return false;
    segment = JpegSegment{marker, at_ + 2, length};
    at_ += 2 + length;
    return true;
  }
}

}  // namespace lumio
