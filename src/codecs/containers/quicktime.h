// QuickTime movies (".mov"): the atom walk that lists the video frames of a movie and finds each
// frame's data through the sample tables, and the decoding of one frame: Photo JPEG ("jpeg")
// through the JPEG decoder, uncompressed ("raw ") and Animation ("rle ") at 16, 24 or 32 bits.
// Every number in a movie is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/four_cc.h"
#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "platform/platform.h"

namespace lumio {

// Results of OpenQuickTimeMovie.
inline constexpr int kQuickTimeOk = 0;
inline constexpr int kQuickTimeShortAtom = 11;       // top-level header cut or size below 8
inline constexpr int kQuickTimeForeignAtom = 12;     // a top-level atom of an unknown type
inline constexpr int kQuickTimeIncomplete = 13;      // the file ended before moov and mdat
inline constexpr int kQuickTimeMovieCut = 14;        // the movie atom could not be read whole
inline constexpr int kQuickTimeNoTables = 15;        // sample tables missing, broken or empty
inline constexpr int kQuickTimeColourTable = 16;     // chunk 1's description has a colour table
inline constexpr int kQuickTimeBadDepth = 17;        // its depth is not 16, 24 or 32
inline constexpr int kQuickTimeBadCodec = 18;        // its codec is not jpeg, raw or rle (named
                                                     // by QuickTimeRefusalReason)
inline constexpr int kQuickTimeTableTooLarge = 19;   // the frame table does not fit its slot

// Results of ReadQuickTimeFrame; none shares a value with a result of OpenQuickTimeMovie or
// with the shell's codes for unreadable files.
inline constexpr int kQuickTimeJpegFrame = -1;         // handed to the JPEG decoder
inline constexpr int kQuickTimeRasterFrame = 0;        // a raw or rle frame was decoded
inline constexpr int kQuickTimeFrameUnavailable = 20;  // no picture of its size, or no data
inline constexpr int kQuickTimeOtherCodec = 21;        // sized and headed, pixels not decoded
inline constexpr int kQuickTimeJpegRefused = 22;       // a JPEG frame the decoder refuses: the
                                                       // picture slot is left as it was

inline constexpr uint32_t kCodecJpeg = FourCc("jpeg");
inline constexpr uint32_t kCodecRaw = FourCc("raw ");
inline constexpr uint32_t kCodecRle = FourCc("rle ");

// One frame of the table that OpenQuickTimeMovie leaves in the table slot, frame 1 first.
struct QuickTimeFrame {
  int32_t width;
  int32_t height;
  int32_t depth;
  int32_t colourTableId;  // -1: no colour table
  uint32_t codec;
  uint32_t offset;  // file offset of the frame's data
  uint32_t size;
};

// Walks the atoms of the open file and, on kQuickTimeOk, sets frameCount and leaves
// frameCount frame records at the start of the table slot. Uses the file slot. On
// kQuickTimeBadCodec, refusedCodec (when given) receives the codec of the description that
// was refused, 0 after any other result.
int OpenQuickTimeMovie(BufferSlots& slots, ReadableFile& file, int& frameCount,
                       uint32_t* refusedCodec = nullptr);

// A short text for a refusal of kQuickTimeBadCodec, naming the codec by its four characters
// and, for the codecs movies are commonly written with, by its name: for "avc1",
// "codec avc1 (H.264) is not read".
std::string QuickTimeRefusalReason(uint32_t codec);

// The frame table OpenQuickTimeMovie left in the table slot.
inline const QuickTimeFrame* QuickTimeFrames(BufferSlots& slots) {
  return reinterpret_cast<const QuickTimeFrame*>(slots.GetSlot(SlotId::Table, 0));
}

// Decodes frame n (from 1) of frames into the picture slot as a 24-bit picture of the frame's
// size. Pixels the frame does not code (an rle frame that changes some lines, an unknown codec)
// keep the previous frame when previousFrameInSlot says the picture slot holds it and it still
// has this frame's layout; otherwise they are black. A JPEG frame the decoder refuses leaves
// the picture slot untouched (kQuickTimeJpegRefused).
int ReadQuickTimeFrame(BufferSlots& slots, ReadableFile& file, const QuickTimeFrame* frames,
                       int n, JpegDecoder& decoder, bool previousFrameInSlot);

// Decodes a raw or rle frame of source length bytes into output, a 24-bit picture block of
// pixelOffset + stride * height bytes: writes the headers, then the pixels. Other codecs,
// depths and frames with a colour table give black pixels. Runs past the right edge or the last
// line are cut there.
void DecodeQuickTimeRaster(const uint8_t* source, size_t length, uint8_t* output,
                           uint32_t pixelOffset, int32_t colourTableId, uint32_t codec,
                           int32_t depth, int32_t width, int32_t height, uint32_t stride);

}  // namespace lumio
