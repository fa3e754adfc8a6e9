/*
 * Scans a JPEG stream's headers into JpegFrameFacts, and lets the other functions act on those
 * facts alone. Reading a frame uses them to decide whether Huffman tables must be inserted;
 * checking and decoding use them to turn away a frame that does not fit before the decoder sees
 * it.
 */
#include "codecs/containers/movie_jpeg.h"

#include <cstring>

#include "base/byte_reader.h"
#include "base/whole_file.h"
#include "codecs/jpeg/jpeg_default_tables.h"
#include "codecs/jpeg/jpeg_segments.h"
#include "codecs/jpeg/jpeg_tiff_entry.h"

namespace lumio {
namespace {

bool FitsTarget(const JpegFrameFacts& facts, int32_t width, int64_t rows) {
  return facts.frame && facts.width == width && facts.height <= rows;
}

}  // namespace

JpegFrameFacts ScanJpegFrame(const uint8_t* data, size_t size) {
  JpegFrameFacts facts;
  const ByteReader r(data, size);
  const std::optional<size_t> start = FindJpegStart(r);
  if (!start) return facts;
  facts.start = true;
  // The position found lies just behind the two-byte marker: 2 for a stream that starts at 0.
  facts.startAt = *start - 2;
  // The last frame header before the scan counts, as in the decoder.
  JpegSegmentWalk walk(r, *start);
  JpegSegment segment;
  while (walk.Next(segment) && segment.marker != kJpegEoi && segment.marker != kJpegSos) {
    const bool frameHeader = segment.marker == kJpegSof0 || segment.marker == kJpegSof1 ||
                             segment.marker == kJpegSof2;
    // After the two length bytes come one precision byte, then height and width; a header cut
    // short leaves the facts unchanged.
    if (frameHeader && r.Holds(segment.lengthAt + 2, 5)) {
      facts.frame = true;
      facts.height = r.U16BeAt(segment.lengthAt + 3);
      facts.width = r.U16BeAt(segment.lengthAt + 5);
    }
    if (segment.marker == kJpegDht) facts.huffmanTables = true;
  }
  return facts;
}

std::span<uint8_t> ReadJpegFrame(BufferSlots& slots, ReadableFile& file, uint64_t offset,
                                 uint64_t count) {
  constexpr size_t kTables = kJpegStandardHuffmanBytes;
  const uint64_t fileSize = file.Size();
  if (offset >= fileSize) return {};
  const uint64_t wanted = std::min(count, fileSize - offset);
  // The limit keeps the narrowing of wanted to 32 bits below lossless.
  uint8_t* block = wanted + kTables <= UINT32_MAX
                       ? slots.GetSlot(SlotId::File, wanted + kTables)
                       : nullptr;
  if (!block) return {};
  // The frame is read behind room for the tables, so that they go in without moving it.
  uint8_t* frame = block + kTables;
  const uint32_t read = ReadFileAt(file, offset, frame, static_cast<uint32_t>(wanted));
  const JpegFrameFacts facts = ScanJpegFrame(frame, read);
  // Returned this way, the frame begins kTables bytes into the slot, not at its start.
  if (!facts.start || facts.huffmanTables) return std::span<uint8_t>(frame, read);
  const size_t head = facts.startAt + 2;  // up to and with the start-of-image marker
  // Moving only the head to the front opens a gap of exactly kTables bytes, since block + head +
  // kTables is frame + head; the rest stays put.
  std::memmove(block, frame, head);
  std::memcpy(block + head, kJpegStandardHuffmanSegment.data(), kTables);
  return std::span<uint8_t>(block, read + kTables);
}

bool JpegFrameDecodable(JpegDecoder& decoder, const uint8_t* data, size_t size, int32_t width,
                        int64_t rows) {
  const JpegFrameFacts facts = ScanJpegFrame(data, size);
  // The fit is tested first, so startAt is valid and a misfit leaves decoder untouched.
  return FitsTarget(facts, width, rows) &&
         ReadJpegStreamHeaders(decoder, data + facts.startAt, size - facts.startAt) ==
             kJpegDecoded;
}

int DecodeFittingJpeg(JpegDecoder& decoder, BufferSlots& slots, const uint8_t* data, size_t size,
                      uint8_t* picture, uint32_t pixelOffset, int32_t width, int64_t rows) {
  if (!FitsTarget(ScanJpegFrame(data, size), width, rows)) return kJpegRefused;
  return DecodeJpeg(decoder, slots, data, size, picture, pixelOffset);
}

}  // namespace lumio
