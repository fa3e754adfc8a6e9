// The row loop of a PNG picture: image data inflated a batch of rows at a time into scratch,
// each row unfiltered against the one above and written out, pass by pass for Adam7.
#pragma once

#include <cstdint>

#include "base/picture.h"
#include "codecs/still/png_chunks.h"
#include "codecs/still/png_pixels.h"

namespace lumio {

// Scratch bytes DecodePngRows needs for a picture: the inflater's arena, a batch of rows with
// the row above it, and for Adam7 one pass row of output pixels. 64-bit, for the cap check.
uint64_t PngScratchBytes(const PngHeader& header);

// Decodes the image data into picture (headers and palette written, width x height as in
// header, output.bytesPerPixel bytes a pixel). Rows that the data does not reach, for data cut
// short, damaged or of an unknown filter type, get the fill byte; row padding is zero.
void DecodePngRows(const PngHeader& header, const PngPixelOutput& output, PngImageData& data,
                   uint8_t* scratch, const PictureHeader& picture, uint8_t fill);

}  // namespace lumio
