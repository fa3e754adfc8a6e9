/*
 * Walks the marker segments from the start that FindJpegStart reports, gives up at the first scan
 * header or end marker, and hands the first APP1 payload that begins with "Exif", prefix included,
 * to ReadExifPayload.
 */
#include "codecs/jpeg/jpeg_exif.h"

#include <algorithm>
#include <optional>

#include "base/byte_reader.h"
#include "codecs/jpeg/jpeg_segments.h"

namespace lumio {

ExifFacts ReadJpegExif(std::span<const uint8_t> file) {
  const ByteReader in(file.data(), file.size());
  const std::optional<size_t> start = FindJpegStart(in);
  if (!start) return {};
  JpegSegmentWalk walk(in, *start);
  JpegSegment segment;
  while (walk.Next(segment) && segment.marker != kJpegEoi && segment.marker != kJpegSos) {
    // The length counts its own two bytes, so a value below 2 would wrap the subtraction below.
    if (segment.marker != kJpegApp1 || segment.length < 2) continue;
    const ByteReader payload = in.ViewUpTo(segment.lengthAt + 2, segment.length - 2u);
    static constexpr uint8_t kExif[4] = {'E', 'x', 'i', 'f'};
    const uint8_t* head = payload.PointerAt(0, sizeof kExif);
    if (head != nullptr && std::equal(kExif, kExif + 4, head)) {
      return ReadExifPayload({payload.Data(), payload.Size()});
    }
  }
  return {};
}

}  // namespace lumio
