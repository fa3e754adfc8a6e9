// Which stored sample layouts the decoder shows, and the decoded picture's depth for each.
#pragma once

#include <cstdint>

#include "base/byte_reader.h"
#include "codecs/still/tiff.h"
#include "codecs/still/tiff_ifd.h"

namespace lumio {

// Fills samples from the tags; answers kTiffDecoded, or the refusal for a layout outside the
// subset (kTiffOutsideSubset, kTiffPredictorOutsideSubset or kTiffJpegOutsideSubset).
int DescribeTiffSamples(const ByteReader& file, const TiffTags& tags, uint32_t photometric,
                        uint32_t compression, TiffSamples& samples);

}  // namespace lumio
