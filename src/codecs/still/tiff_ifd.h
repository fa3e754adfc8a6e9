// The image file directories of a TIFF file: the chain walked to its end, the tags the decoder
// uses collected with the last occurrence winning.
#pragma once

#include <cstdint>

#include "codecs/still/tiff.h"
#include "codecs/still/tiff_file.h"

namespace lumio {

struct TiffTags {
  TiffField imageWidth;                 // 256
  TiffField imageLength;                // 257
  TiffField bitsPerSample;              // 258
  TiffField compression;                // 259
  TiffField photometric;                // 262
  TiffField fillOrder;                  // 266
  TiffField stripOffsets;               // 273
  TiffField samplesPerPixel;            // 277
  TiffField rowsPerStrip;               // 278
  TiffField stripByteCounts;            // 279
  TiffField planarConfiguration;        // 284
  TiffField predictor;                  // 317
  TiffField colourMap;                  // 320
  TiffField extraSamples;               // 338
  TiffField jpegTables;                 // 347
};

// Reads every directory of the chain that starts at firstOffset. The walk ends at a next
// offset of 0, at a directory that does not fit into the file, when the chain returns to a
// directory already read, and when the directories read would together be larger than the
// file (which only a chain that overlaps itself can reach).
TiffTags ReadTiffDirectories(const ByteReader& file, uint32_t firstOffset);

// The numeric field of tag in the one directory at offset; an empty field when the directory
// does not fit into the file or lacks the tag.
TiffField FindTiffField(const ByteReader& file, uint32_t offset, uint16_t tag);

}  // namespace lumio
