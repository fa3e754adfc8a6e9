// Uncompressed AVI movies (".avi"): the RIFF walk that finds the header list, the "movi" list
// and the index, and the copy of one frame of packed 24-bit rows into a picture. Every number
// in the file is little-endian; chunk sizes are used as they stand (odd sizes are not padded).
#pragma once

#include <cstdint>

#include "base/slots.h"
#include "platform/platform.h"

namespace lumio {

// Results of OpenAviMovie.
inline constexpr int kAviOk = 0;
inline constexpr int kAviShortFile = 11;      // fewer than 12 bytes
inline constexpr int kAviNotAvi = 12;         // not "RIFF" of type "AVI " sized as the file
inline constexpr int kAviBadChunk = 13;       // a chunk header cut or with a negative size
inline constexpr int kAviBadHeader = 14;      // header list cut, or the first stream not "DIB "
inline constexpr int kAviIndexCut = 17;       // the index could not be read whole
inline constexpr int kAviMissingPart = 19;    // header list, "movi" list or index missing
inline constexpr int kAviNoFrames = 20;       // no frame both in the header and in the index
inline constexpr int kAviTableTooLarge = 21;  // the frame table does not fit its slot

// Result of ReadAviFrame besides kAviOk.
inline constexpr int kAviFrameUnavailable = 22;  // no picture of the movie's size

// One frame of the table that OpenAviMovie leaves in the table slot, frame 1 first: where its
// chunk starts in the file and its size with the 8-byte chunk header.
struct AviFrame {
  uint32_t offset;
  uint32_t size;
};

// Walks the open file and, on kAviOk, sets the frame count (the header's total frames, at most
// the index entries present), the frame size, and leaves the frame table in the table slot.
// Uses the file slot.
int OpenAviMovie(BufferSlots& slots, ReadableFile& file, int& frameCount, int& width,
                 int& height);

inline const AviFrame* AviFrames(BufferSlots& slots) {
  return reinterpret_cast<const AviFrame*>(slots.GetSlot(SlotId::Table, 0));
}

// Copies frame n (from 1) into the picture slot as a 24-bit picture: packed source rows,
// bottom-up like the picture's own. Rows the frame's data does not hold are black.
int ReadAviFrame(BufferSlots& slots, ReadableFile& file, int n, const AviFrame* frames,
                 int width, int height);

}  // namespace lumio
