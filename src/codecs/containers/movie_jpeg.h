// JPEG frames inside movies and pictures (QuickTime Photo JPEG, Motion-JPEG AVI, the bands of a
// compressed PICT): what a frame's headers say before it is decoded, the standard Huffman
// tables for frames that carry none, and decoding only frames that fit their target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "platform/platform.h"

namespace lumio {

// What the headers of the first JPEG stream in data say, read the way the JPEG decoder reads
// them: from the start-of-image marker at an even offset up to 128 to the first scan header.
struct JpegFrameFacts {
  bool start = false;          // a start-of-image marker was found
  size_t startAt = 0;          // where it stands
  bool frame = false;          // a frame header was found before the scan
  int32_t width = 0;
  int32_t height = 0;
  bool huffmanTables = false;  // a DHT segment came before the scan
};
JpegFrameFacts ScanJpegFrame(const uint8_t* data, size_t size);

// Reads the frame of count bytes at offset of an open file into the file slot, as
// ReadFileRange does. A stream that defines no Huffman table before its scan (Motion-JPEG
// frames may leave them out) gets the standard tables inserted after its start-of-image
// marker, which the Motion-JPEG format says apply to it.
std::span<uint8_t> ReadJpegFrame(BufferSlots& slots, ReadableFile& file, uint64_t offset,
                                 uint64_t count);

// True when DecodeFittingJpeg would decode the JPEG stream in data into a picture of width
// pixels and rows rows: its frame fits (see below) and the decoder accepts its headers, which
// it reads into decoder. Touches no picture, so a caller can keep its picture for a refused
// frame.
bool JpegFrameDecodable(JpegDecoder& decoder, const uint8_t* data, size_t size, int32_t width,
                        int64_t rows);

// Decodes the JPEG stream in data in caller's-picture mode into picture (headers written,
// pixel rows from pixelOffset), but only when its frame is exactly width pixels wide and at
// most rows tall, the rows that lie from pixelOffset to the end of the picture: a frame of
// another width would be written at its own stride across the picture's rows. Answers the
// decoder's result, or kJpegRefused without writing anything for a frame that does not fit.
int DecodeFittingJpeg(JpegDecoder& decoder, BufferSlots& slots, const uint8_t* data, size_t size,
                      uint8_t* picture, uint32_t pixelOffset, int32_t width, int64_t rows);

}  // namespace lumio
