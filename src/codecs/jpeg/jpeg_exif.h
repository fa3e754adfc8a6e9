// The Exif facts of a JPEG file (orientation, DateTimeOriginal), found by a walk over the
// marker segments in front of the first scan. The decoder does not apply them.
#pragma once

#include <cstdint>
#include <span>

#include "base/exif.h"

namespace lumio {

// The facts of the first APP1 "Exif" segment before the first scan header, found by the
// decoder's own segment walk (codecs/jpeg/jpeg_segments.h), so a file's Exif block counts
// only where the decoder will read the file; no Exif block gives the facts of none.
ExifFacts ReadJpegExif(std::span<const uint8_t> file);

}  // namespace lumio
