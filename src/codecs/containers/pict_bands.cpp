// Decoding the picture a PICT file's opcode walk found: its pixel map unpacked, or the JPEG
// bands of a QuickTime-compressed picture placed one by one.
#include <algorithm>
#include <cstring>

#include "base/byte_reader.h"
#include "base/picture.h"
#include "codecs/containers/movie_jpeg.h"
#include "codecs/containers/pict.h"

namespace lumio {
namespace {

// Fields of one compressed-picture opcode, counted from its first byte: no matte, no mask and
// an 86-byte image description, so the JPEG data starts at 160.
constexpr size_t kBandLengthAt = 2;
constexpr size_t kTranslationAt = 36;  // integer part of the matrix's vertical translation
constexpr size_t kSourceBottomAt = 62;
constexpr size_t kJpegLengthAt = 118;
constexpr size_t kJpegDataAt = 160;
// The next band lies this far beyond a band's data length.
constexpr uint64_t kBandStep = 532;

void DecodeBands(BufferSlots& slots, JpegDecoder& decoder, const uint8_t* opcode,
                 size_t remaining, uint8_t* picture, const PictInfo& info, uint32_t stride) {
  if (remaining <= 2) return;
  const ByteReader r(opcode, remaining);
  for (uint64_t s = 0; s < remaining - 2;) {
    const uint64_t bandLength = r.U32BeAt(s + kBandLengthAt);
    const int translation = static_cast<int16_t>(r.U16BeAt(s + kTranslationAt));
    const int bottom = static_cast<int16_t>(r.U16BeAt(s + kSourceBottomAt));
    const uint64_t jpegLength = r.U32BeAt(s + kJpegLengthAt);
    // A band whose bottom lies below the picture's last row is dropped; one reaching above its
    // top row, or of another width than the picture, is refused.
    const int64_t rowsBelow = int64_t{info.height} - translation - bottom;
    if (rowsBelow >= 0 && rowsBelow < info.height && s + kJpegDataAt < remaining) {
      const size_t length =
          static_cast<size_t>(std::min<uint64_t>(jpegLength, remaining - s - kJpegDataAt));
      decoder = JpegDecoder{};
      DecodeFittingJpeg(
          decoder, slots, opcode + s + kJpegDataAt, length, picture,
          static_cast<uint32_t>(kHeadersSize + stride * static_cast<uint64_t>(rowsBelow)),
          info.width, info.height - rowsBelow);
    }
    s += bandLength + kBandStep;
  }
}

}  // namespace

int DecodePict(BufferSlots& slots, JpegDecoder& decoder, const uint8_t* data,
               const PictInfo& info) {
  const bool indexed = info.depth == 8;
  const std::optional<PictureLayout> layout =
      PlanPicture(info.width, info.height, indexed ? 8 : 24, indexed ? 256 : 0);
  if (!layout) return kPictNoPicture;
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!picture) return kPictNoPicture;
  const uint8_t* opcode = data + info.offset;
  if (ByteReader(opcode, info.remaining).U16BeAt(0) != kOpCompressedQuickTime) {
    DecodePackBitsPict(opcode, info.remaining, picture, layout->pixelOffset, info.depth,
                       info.width, info.height, layout->stride);
    return kPictPackBits;
  }
  WritePictureHeaders(picture, *layout, info.width, info.height, 24);
  std::memset(picture + layout->pixelOffset, 0, layout->totalBytes - layout->pixelOffset);
  DecodeBands(slots, decoder, opcode, info.remaining, picture, info, layout->stride);
  return kPictJpeg;
}

}  // namespace lumio
