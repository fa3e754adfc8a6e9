// Huffman-coded sequential and progressive JPEG with 8-bit samples, one component (greyscale)
// or three (YCbCr, or red, green and blue, with sampling factors of 1 to 4 that divide the
// largest ones, at most ten blocks an MCU), decoded to a 24-bit bottom-up picture. Several
// streams of equal width found one after another in the data are stacked into one tall picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"

namespace lumio {

// Results of DecodeJpeg.
inline constexpr int kJpegDecoded = 0;
inline constexpr int kJpegNoStart = 11;  // no SOI at an even offset up to 128
inline constexpr int kJpegRefused = 13;  // the first piece's headers were refused
// Results of the header walk that DecodeJpeg reports as kJpegRefused.
inline constexpr int kJpegBadLayout = 14;  // component count, sampling or precision not supported
inline constexpr int kJpegBadFrame = 15;   // frame type not supported or tables missing

// Bits of JpegDecoder::tableFlags: the segments and tables the header walk met.
inline constexpr uint32_t kJpegMetDqt = 0x01;            // a DQT segment
inline constexpr uint32_t kJpegMetDht = 0x04;            // a DHT segment
inline constexpr uint32_t kJpegDefinedDcTable = 0x10;    // a DC Huffman table
inline constexpr uint32_t kJpegDefinedAcTable = 0x40;    // an AC Huffman table
inline constexpr uint32_t kJpegDefinedQuantisation = 0x100;  // a quantisation table
// What a sequential frame needs; a progressive one may bring its AC tables between scans.
inline constexpr uint32_t kJpegSequentialTables =
    kJpegMetDqt | kJpegMetDht | kJpegDefinedDcTable | kJpegDefinedAcTable |
    kJpegDefinedQuantisation;
inline constexpr uint32_t kJpegProgressiveTables =
    kJpegMetDqt | kJpegMetDht | kJpegDefinedDcTable | kJpegDefinedQuantisation;

// Tables 0 to 3 come from the stream. A selector above 3 names table 4, which no segment ever
// defines, so such a stream decodes without reaching outside the tables.
inline constexpr int kJpegTables = 5;
inline constexpr int kJpegEmptyTable = 4;
inline constexpr int kJpegDcSymbols = 16;
inline constexpr int kJpegAcSymbols = 256;
// Ten bits hold a code and its magnitude bits for most coefficients of high-quality files too
// (nine missed every other one there); each table of either kind is 1024 entries.
inline constexpr int kJpegLookaheadBits = 10;
// Blocks in one MCU of an interleaved scan: the standard allows ten.
inline constexpr int kJpegMcuBlocks = 10;

// Per code length: codes of that length lie in [smallestCode, largestCode] and their symbols at
// [firstIndex, endIndex) of the symbol list. A length without codes never matches.
struct JpegCodeLength {
  uint16_t largestCode;
  uint16_t endIndex;
  uint16_t smallestCode;
  uint16_t firstIndex;
};

struct JpegCode {
  uint16_t code;
  uint16_t symbol;
};

// How the three components of a frame are taken. FromMarkers (a fresh record's) takes them as
// red, green and blue when the stream says so (see jpeg_markers.cpp), as YCbCr otherwise; a
// caller that knows, such as a TIFF picture's photometric tag, names one.
enum class JpegComponents : uint8_t { FromMarkers, YCbCr, Rgb };

struct JpegTableSelectors {
  uint8_t dc;
  uint8_t ac;
};

// The whole state of one DecodeJpeg call. Pass a value-initialised record
// (`JpegDecoder decoder{};`): a fresh record is all zero. About 71 KB, most of it the lookahead
// tables: too large for a stack, so the show keeps one in its dispatch state (DispatchState)
// and other callers allocate it.
struct JpegDecoder {
  uint32_t tableFlags;  // kJpegMet*, kJpegDefined*
  int32_t endOfBandRun;
  int32_t mcuIndex;
  uint8_t frameComponentCount;
  uint8_t frameComponentIds[3];
  uint8_t samplingFactors[3];  // horizontal factor in the high four bits, vertical in the low
  uint8_t quantisationSelectors[3];
  uint8_t scanComponentCount;
  uint8_t scanComponentIds[3];
  JpegTableSelectors tableSelectors[3];
  uint8_t spectralStart;
  uint8_t spectralEnd;
  uint8_t approximationHigh;
  uint8_t approximationLow;
  uint16_t frameMarker;
  uint16_t scanStarted;
  uint16_t startFound;
  uint32_t stop;
  uint16_t restartInterval;
  int16_t dcPredictors[3];
  uint8_t bitMask;
  uint8_t currentByte;
  uint16_t quantisationTables[kJpegTables][64];  // zig-zag order, as DQT lists them
  JpegCodeLength dcLengths[kJpegTables][16];
  JpegCodeLength acLengths[kJpegTables][16];
  JpegCode dcSymbols[kJpegTables][kJpegDcSymbols];
  JpegCode acSymbols[kJpegTables][kJpegAcSymbols];
  int32_t sampleBlocks[3][64];  // blue-difference, luminance, red-difference
  // Per block of one MCU in stream order (see JpegFrame::slots).
  int32_t rowBlocks[kJpegMcuBlocks][64];
  const uint8_t* position;
  const uint8_t* end;
  int32_t frameWidth;
  int32_t frameHeight;
  uint8_t samplePrecision;  // bits per sample of the frame; only 8 is decoded
  // Set by the caller before decoding; kept by the decoder.
  JpegComponents components;
  // Set by the header walk: what it met before the scan (a JFIF APP0 segment, an Adobe APP14
  // one and its colour transform), and whether the frame's three components are red, green
  // and blue, taken as they stand (level shift and clamping only).
  bool metJfif;
  bool metAdobe;
  uint8_t adobeTransform;
  bool rgbComponents;

  // Results of DecodeJpeg.
  int pieceCount;
  // Own-picture mode: the finished working image (the conversion slot when pieceCount is odd,
  // the picture slot when it is even).
  uint8_t* picture;

  // Set by the bit reader when a scan needed bits beyond scanEnd; the piece then ends after
  // the block being decoded.
  bool exhausted;
  // Where the bit reader stops loading: the end of the data, or an end marker met at a block
  // end while the current byte still held unread bits (see ExamineBlockEnd).
  const uint8_t* scanEnd;
  // Set by the scan loops while the block being decoded is the last of its restart interval.
  bool intervalEnds;
  // Scans met in the current piece; a progressive piece stops at kJpegMaxScans.
  int32_t scanCount;
  // Decodes with the plain bit-at-a-time reader and the literal transforms instead of the
  // lookahead tables and the factored transforms. The bytes are the same; tests compare them.
  bool useReferencePath;
  // Per table, the first kJpegLookaheadBits bits of the data mapped to the decoded code (see
  // jpeg_huffman.h), rebuilt from the length tables whenever they change.
  uint16_t dcLookahead[kJpegTables][1 << kJpegLookaheadBits];
  uint16_t acLookahead[kJpegTables][1 << kJpegLookaheadBits];
  // Per table, the same bits mapped to a whole coefficient (a DC difference for DC tables)
  // when the code and its extra bits fit in them (see jpeg_huffman.h); 0 otherwise.
  int32_t dcCoefficients[kJpegTables][1 << kJpegLookaheadBits];
  int32_t acCoefficients[kJpegTables][1 << kJpegLookaheadBits];
};

// A progressive piece with more scans than this shows what its first scans built.
inline constexpr int32_t kJpegMaxScans = 1000;

// Decodes data into a 24-bit picture whose pixel rows start at pixelOffset (at least 54; the
// headers' pixel-offset field always says 54). The first piece must start within the first 130
// bytes. Damaged scan data is never an error: what was decoded is shown, black elsewhere.
//
// Own-picture mode (targetPicture null; the JPEG driver passes 54): every stacked piece is
// decoded; the picture is sized through PlanPicture (a frame whose picture would pass
// kMaxPictureBytes is refused with 13) and left in decoder.picture: the conversion slot when
// decoder.pieceCount is odd, the picture slot when it is even.
//
// Caller's-picture mode (targetPicture given): exactly the first piece is decoded. The caller
// writes the picture headers at targetPicture first (WritePictureHeaders): their width and
// height say how large the block is, stride(width) * height + 54 bytes. The decoder rewrites
// the headers with that width and height and writes the piece's rows, stride(frame width) *
// frame height bytes, from pixelOffset on; a piece that would not fit inside the block is
// refused with 13 and nothing is written. On 0, decoder.picture is targetPicture and
// decoder.pieceCount 1.
int DecodeJpeg(JpegDecoder& decoder, BufferSlots& slots, const uint8_t* data, size_t size,
               uint8_t* targetPicture, uint32_t pixelOffset);

}  // namespace lumio
