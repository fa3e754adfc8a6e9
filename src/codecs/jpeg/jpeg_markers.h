// The marker segments in front of a scan: the header walk and the scan header parser that the
// progressive decoder also uses between scans.
#pragma once

#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

// Walks the segments from decoder.position up to and including the first scan header.
// Answers 0 with position at the first byte of entropy-coded data, kJpegRefused when EOI or the
// end of the data comes first, kJpegBadLayout or kJpegBadFrame.
int ReadJpegHeaders(JpegDecoder& decoder);

// Parses a scan header whose first byte (Ns) is at data, reading nothing at or past dataEnd.
// Answers false, changing nothing, when the header does not fit.
bool ParseScanHeader(JpegDecoder& decoder, const uint8_t* data, const uint8_t* dataEnd);

}  // namespace lumio
