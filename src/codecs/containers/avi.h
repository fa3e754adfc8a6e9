// AVI movies (".avi"): the RIFF walk that finds the header list, the "movi" list and the index,
// and one frame into a picture: packed 24-bit rows (bottom-up, or top-down when the stream's
// bitmap height is negative) copied, or a Motion-JPEG frame decoded. Every number in the file
// is little-endian; chunk sizes are used as they stand (odd sizes are not padded).
#pragma once

#include <cstdint>

#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "platform/platform.h"

namespace lumio {

// Results of OpenAviMovie.
inline constexpr int kAviOk = 0;
inline constexpr int kAviShortFile = 11;      // fewer than 12 bytes
inline constexpr int kAviNotAvi = 12;         // not "RIFF" of type "AVI " sized as the file
inline constexpr int kAviBadChunk = 13;       // a chunk header cut or with a negative size
inline constexpr int kAviBadHeader = 14;      // header list cut, or the first stream neither
                                              // 24-bit uncompressed nor Motion-JPEG
inline constexpr int kAviIndexCut = 17;       // the index could not be read whole
inline constexpr int kAviMissingPart = 19;    // header list, "movi" list or index missing
inline constexpr int kAviNoFrames = 20;       // no frame both in the header and in the index
inline constexpr int kAviTableTooLarge = 21;  // the frame table does not fit its slot

// Results of ReadAviFrame besides kAviOk.
inline constexpr int kAviJpegFrame = -1;         // a Motion-JPEG frame, handed to the decoder
inline constexpr int kAviFrameUnavailable = 22;  // no picture of the movie's size
inline constexpr int kAviJpegRefused = 23;       // a Motion-JPEG frame the decoder refuses (or
                                                 // an empty one): the picture slot is left as
                                                 // it was

// One frame of the table that OpenAviMovie leaves in the table slot, frame 1 first: where its
// chunk starts in the file and its size with the 8-byte chunk header.
struct AviFrame {
  uint32_t offset;
  uint32_t size;
};

// How the frames of the first stream are stored; the table slot holds it before the frames.
enum class AviFrameForm : uint32_t {
  BottomUpRows,  // packed 24-bit rows, the bottom row first
  TopDownRows,   // the same with the top row first (a negative bitmap height)
  MotionJpeg,    // one JPEG stream per frame
};
struct AviStream {
  AviFrameForm form;
  // Rows padded to a multiple of 4 bytes, as in any bitmap: the uncompressed format of today's
  // writers. Rows of the "DIB " handler are taken as packed.
  uint32_t paddedRows;
};

// Walks the open file and, on kAviOk, sets the frame count (the header's total frames, at most
// the index entries present), the frame size, and leaves the frame table in the table slot.
// Uses the file slot.
int OpenAviMovie(BufferSlots& slots, ReadableFile& file, int& frameCount, int& width,
                 int& height);

inline const AviStream& AviStreamOf(BufferSlots& slots) {
  return *reinterpret_cast<const AviStream*>(slots.GetSlot(SlotId::Table, 0));
}
inline const AviFrame* AviFrames(BufferSlots& slots) {
  return reinterpret_cast<const AviFrame*>(slots.GetSlot(SlotId::Table, 0) + sizeof(AviStream));
}

// Decodes frame n (from 1) into the picture slot as a 24-bit picture of width x height, stored
// as the table slot's AviStream says. Packed rows: rows the frame's data does not hold are
// black; kAviOk. Motion-JPEG: the frame is decoded when it has the movie's width and at most its
// height and the decoder accepts its headers (kAviJpegFrame); otherwise the picture slot is not
// touched (kAviJpegRefused).
int ReadAviFrame(BufferSlots& slots, ReadableFile& file, int n, const AviFrame* frames,
                 int width, int height, JpegDecoder& decoder);

}  // namespace lumio
