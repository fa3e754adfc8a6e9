// The Exif facts of a JPEG file (orientation, DateTimeOriginal), found by a walk over the
// marker segments in front of the first scan. The decoder does not apply them.
#pragma once

#include <cstdint>
#include <span>

#include "codecs/still/exif.h"

namespace lumio {

// The facts of the first APP1 "Exif" segment before the first scan header. The file starts
// as DecodeJpeg finds it: SOI at an even offset up to 128. A walk that meets bytes other than
// a marker, a length below 2 or the end of the data ends with the facts found so far; a segment
// cut off by the end of the data is read as far as it goes.
ExifFacts ReadJpegExif(std::span<const uint8_t> file);

}  // namespace lumio
