// The marker codes of a JPEG stream and the walk over its segments, as the decoder's header
// walk goes: the start of image found at an even offset up to 128, then marker after marker,
// each with its big-endian length. Container readers and the Exif lookup walk the same way, so
// they see the segments the decoder will see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/byte_reader.h"

namespace lumio {

inline constexpr uint16_t kJpegSoi = 0xFFD8;
inline constexpr uint16_t kJpegEoi = 0xFFD9;
inline constexpr uint16_t kJpegSos = 0xFFDA;
inline constexpr uint16_t kJpegDqt = 0xFFDB;
inline constexpr uint16_t kJpegDht = 0xFFC4;
inline constexpr uint16_t kJpegDri = 0xFFDD;
inline constexpr uint16_t kJpegSof0 = 0xFFC0;  // baseline
inline constexpr uint16_t kJpegSof1 = 0xFFC1;  // extended sequential
inline constexpr uint16_t kJpegSof2 = 0xFFC2;  // progressive
inline constexpr uint16_t kJpegApp0 = 0xFFE0;   // JFIF
inline constexpr uint16_t kJpegApp1 = 0xFFE1;   // Exif
inline constexpr uint16_t kJpegApp14 = 0xFFEE;  // Adobe

// The offset just past the start-of-image marker at the first even offset from 0 to 128 that
// holds one; nothing when there is none.
std::optional<size_t> FindJpegStart(const ByteReader& data);

// One segment: its marker, where its length field starts, and that length (which counts the
// length field itself).
struct JpegSegment {
  uint16_t marker = 0;
  size_t lengthAt = 0;
  uint32_t length = 0;
};

// Segments from an offset on (usually just past the start of image). Start-of-image markers
// between segments are passed over; the walk ends at an end-of-image marker (answered with
// length 0) and before a marker or segment that runs past the end of the data. A scan header
// is answered like any segment; what follows it is entropy-coded data, not segments.
class JpegSegmentWalk {
 public:
  JpegSegmentWalk(const ByteReader& data, size_t from) : data_(data), at_(from) {}
  bool Next(JpegSegment& segment);
  // Where the walk stands: just past the last segment answered.
  size_t Position() const { return at_; }

 private:
  ByteReader data_;
  size_t at_;
};

}  // namespace lumio
