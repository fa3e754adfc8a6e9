/*
 * Walks the chunks of a PNG file in two stages that share ChunkAt, CrcMatches and NextChunk.
 * ReadPngChunks checks the signature, insists on IHDR first, gathers palette and transparency, and
 * stops at the first IDAT, leaving its offset in firstImageData. PngImageData::Next later resumes
 * from that offset and hands out one IDAT payload a call. Problems before the image data can
 * refuse the file, while problems inside the IDAT run just end the data.
 */
#include "codecs/still/png_chunks.h"

#include "base/crc32.h"
#include "codecs/still/png.h"

namespace lumio {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Packs the four letters high byte first, as U32BeAt reads them from the file: "IHDR" gives
// 0x49484452. The fifth element of name is the terminating zero.
constexpr uint32_t ChunkType(const char (&name)[5]) {
  return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
         static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}
constexpr uint32_t kIhdr = ChunkType("IHDR");
constexpr uint32_t kPlte = ChunkType("PLTE");
constexpr uint32_t kIdat = ChunkType("IDAT");
constexpr uint32_t kIend = ChunkType("IEND");
constexpr uint32_t kTrns = ChunkType("tRNS");

// Lengths above 2^31 - 1 are not PNG lengths.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

// Bit 5 of the first type byte: set (lower case) for ancillary chunks.
bool IsCritical(uint32_t type) { return (type & 0x20000000) == 0; }

// A view into the file, not a copy. When complete is false, data may be shorter than length, so
// code that relies on length has to test complete first.
struct Chunk {
  uint32_t type = 0;
  uint32_t length = 0;
  ByteReader data;        // what the file holds of the chunk's data
  bool complete = false;  // data and CRC all there
};

// Answers nothing when the 8 bytes of length and type do not fit or the length is out of range. A
// chunk cut short by the file's end is still answered, with the bytes that are there.
std::optional<Chunk> ChunkAt(const ByteReader& file, uint64_t at) {
  if (!file.Holds(at, 8)) return std::nullopt;
  Chunk chunk;
  chunk.length = file.U32BeAt(at);
  chunk.type = file.U32BeAt(at + 4);
  if (chunk.length > kMaxChunkLength) return std::nullopt;
  chunk.data = file.ViewUpTo(at + 8, chunk.length);
  // The 4 extra bytes are the CRC after the data. The sum is made in 64 bits.
  chunk.complete = file.Holds(at + 8, uint64_t{chunk.length} + 4);
  return chunk;
}

// The CRC of a complete chunk at at covers its type and data.
bool CrcMatches(const ByteReader& file, uint64_t at, const Chunk& chunk) {
  // Needs a complete chunk, since the covered bytes and the CRC behind them are read without a
  // further check. With the length capped at 2^31 - 1, length + 4 below still fits 32 bits.
  const uint8_t* covered = file.PointerAt(at + 4, uint64_t{chunk.length} + 4);
  const uint32_t crc = Crc32(0, covered, chunk.length + 4);
  return crc == file.U32BeAt(at + 8 + chunk.length);
}

// The 12 bytes are length, type and CRC, 4 each. An IHDR at 8 with 13 data bytes puts the next
// chunk at 33.
uint64_t NextChunk(uint64_t at, const Chunk& chunk) { return at + 12 + chunk.length; }

bool ValidDepth(uint8_t colourType, uint8_t depth) {
  switch (colourType) {
    case kPngGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPngIndexed: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kPngRgb:
    case kPngGreyAlpha:
    case kPngRgbAlpha: return depth == 8 || depth == 16;
    default: return false;
  }
}

// Reads 13 bytes without checking the size; the caller has already required a complete chunk of
// that length. The fields are stored before they are judged, so after kPngBadHeader the header
// holds refused values.
int ReadHeader(const ByteReader& data, PngHeader& header) {
  header.width = data.U32BeAt(0);
  header.height = data.U32BeAt(4);
  header.depth = data.U8At(8);
  header.colourType = data.U8At(9);
  const uint8_t compression = data.U8At(10);
  const uint8_t filterMethod = data.U8At(11);
  const uint8_t interlace = data.U8At(12);
  header.interlaced = interlace == 1;
  // Width and height share the 2^31 - 1 limit of chunk lengths.
  if (header.width == 0 || header.height == 0 || header.width > kMaxChunkLength ||
      header.height > kMaxChunkLength || !ValidDepth(header.colourType, header.depth) ||
      compression != 0 || filterMethod != 0 || interlace > 1) {
    return kPngBadHeader;
  }
  return kPngDecoded;
}

void ReadPalette(const ByteReader& data, PngPalette& palette) {
  // A PLTE of unusable size leaves the count at 0, which counts as no palette: an indexed picture
  // is then refused, unless a later PLTE before the IDAT is usable.
  if (data.Size() == 0 || data.Size() % 3 != 0 || data.Size() > 3 * 256) return;
  palette.count = static_cast<uint32_t>(data.Size() / 3);
  for (uint32_t i = 0; i < palette.count; ++i) {
    for (uint32_t c = 0; c < 3; ++c) palette.rgb[i][c] = data.U8At(3 * i + c);
  }
}

// tRNS of the wrong length for its colour type, or in a picture with an alpha channel, is
// read past, as a decoder may do with a faulty ancillary chunk.
void ReadTransparency(const ByteReader& data, const PngHeader& header, uint32_t paletteCount,
                      PngTransparency& transparency) {
  switch (header.colourType) {
    case kPngIndexed:
      if (data.Size() > paletteCount) return;  // also before PLTE, where the count is 0
      // Fewer alphas than entries is fine: the remaining ones keep the 255 set by the constructor.
      for (size_t i = 0; i < data.Size(); ++i) transparency.alpha[i] = data.U8At(i);
      return;
    case kPngGrey:
      if (data.Size() != 2) return;
      transparency.keyed = true;
      transparency.key[0] = data.U16BeAt(0);
      return;
    case kPngRgb:
      if (data.Size() != 6) return;
      transparency.keyed = true;
      for (uint32_t c = 0; c < 3; ++c) transparency.key[c] = data.U16BeAt(2 * c);
      return;
    default: return;
  }
}

}  // namespace

uint32_t PngHeader::Channels() const {
  switch (colourType) {
    case kPngRgb: return 3;
    case kPngGreyAlpha: return 2;
    case kPngRgbAlpha: return 4;
    default: return 1;
  }
}

// The order of the checks decides which refusal is answered: signature, then IHDR's place and
// length, its CRC, and last its values.
int ReadPngChunks(const ByteReader& file, PngChunks& out) {
  const uint8_t* signature = file.PointerAt(0, sizeof kSignature);
  if (signature == nullptr) return kPngNoSignature;
  for (size_t i = 0; i < sizeof kSignature; ++i) {
    if (signature[i] != kSignature[i]) return kPngNoSignature;
  }
  uint64_t at = sizeof kSignature;
  const std::optional<Chunk> first = ChunkAt(file, at);
  if (!first || first->type != kIhdr || first->length != 13 || !first->complete) {
    return kPngNoHeader;
  }
  if (!CrcMatches(file, at, *first)) return kPngDamagedChunk;
  if (const int result = ReadHeader(first->data, out.header); result != kPngDecoded) {
    return result;
  }
  // Every step moves on by at least 12 bytes, so the walk ends at the file's end.
  for (at = NextChunk(at, *first);;) {
    const std::optional<Chunk> chunk = ChunkAt(file, at);
    // Running out of chunks is not a refusal here: firstImageData stays empty, and PngImageData
    // then starts at the file's end and gives nothing.
    if (!chunk || chunk->type == kIend) break;
    // Tested before completeness, so an IDAT cut short by the file's end still counts as the start
    // of the image data.
    if (chunk->type == kIdat) {
      out.firstImageData = at;
      break;
    }
    if (!chunk->complete) break;  // the file ends inside the chunk
    if (chunk->type == kPlte) {
      if (!CrcMatches(file, at, *chunk)) return kPngDamagedChunk;
      // The CRC is checked for every PLTE, but the colours are used in indexed pictures only, and
      // the first usable PLTE wins.
      if (out.header.colourType == kPngIndexed && out.palette.count == 0) {
        ReadPalette(chunk->data, out.palette);
      }
    } else if (chunk->type == kTrns) {
      ReadTransparency(chunk->data, out.header, out.palette.count, out.transparency);
    } else if (IsCritical(chunk->type) && chunk->type != kIhdr) {
      return kPngUnknownCritical;
    }
    at = NextChunk(at, *chunk);
  }
  // Also reached when the PLTE comes after the first IDAT, as the walk has stopped by then.
  if (out.header.colourType == kPngIndexed && out.palette.count == 0) return kPngNoPalette;
  return kPngDecoded;
}

std::optional<ByteReader> PngImageData::Next() {
  const std::optional<Chunk> chunk = ChunkAt(file_, at_);
  if (!chunk || chunk->type != kIdat) return std::nullopt;
  if (!chunk->complete) {
    // No chunk header fits at the file's end, so setting the position there makes each later call
    // answer nothing. The CRC of this chunk is not all there, so its bytes go out unchecked.
    at_ = file_.Size();
    return chunk->data;
  }
  if (!CrcMatches(file_, at_, *chunk)) {
    at_ = file_.Size();
    return std::nullopt;
  }
  at_ = NextChunk(at_, *chunk);
  return chunk->data;
}

}  // namespace lumio
