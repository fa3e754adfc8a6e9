/*
 * Recognises a BMP in loaded bytes and turns it into a decoded picture. FindBmpFileHeader gives
 * the offset where the file header stands, and DecodeBmp works from that position. It parses the
 * header into a BmpHeader, returns the input itself when the layout already matches, and otherwise
 * fills the picture slot with headers, then the colour table, then pixels. The parsed header and
 * one ByteReader go on to the pixel routine picked by bit count and compression.
 */
#include "codecs/still/bmp.h"

#include <cstring>

#include "base/picture.h"
#include "codecs/still/bmp_layout.h"

namespace lumio {
namespace {

// Reads two bytes unchecked, so callers test the size first.
bool IsBmpSignature(const uint8_t* p) { return (p[0] == 'B' || p[0] == 'A') && p[1] == 'M'; }

// Colour-space types under which 24- and 32-bit samples are stored complemented.
constexpr uint32_t kColourSpaceInvertedA = 2;
constexpr uint32_t kColourSpaceInvertedB = 3;

// 16- and 32-bit pixels carry no palette index and become 24-bit; the other depths keep their bit
// count, so their rows can be copied without repacking.
uint16_t OutputBitCount(uint16_t bitCount) {
  return bitCount == 16 || bitCount == 32 ? 24 : bitCount;
}

bool IsSupportedBitCount(uint16_t bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// A file already in the decoded-picture form: a 40-byte header, no compression, bottom-up rows
// and a full colour table right behind the header, with every pixel row present.
bool CanPassThrough(const BmpHeader& header, size_t available) {
  // Inverted components need no test here: ReadBmpHeader sets that flag only for a 108-byte
  // header, which this size check already turns away.
  if (header.infoSize != kInfoHeaderSize || header.compression != kBmpCompressionNone ||
      header.topDown)
    return false;
  const uint16_t bits = header.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  const uint32_t entries = bits == 24 ? 0 : 1u << bits;
  const auto layout = PlanPicture(header.width, header.height, bits, entries);
  return layout && header.pixelOffset == layout->pixelOffset && layout->totalBytes <= available;
}

void CopyColourTable(const BmpHeader& header, const ByteReader& file, uint8_t* table,
                     uint32_t entries) {
  // Entries the file does not supply stay 0, as does the fourth byte of each entry expanded from
  // three bytes below.
  std::memset(table, 0, 4 * size_t{entries});
  const uint64_t start = header.ColourTableOffset();
  // Without this return the unsigned subtraction below would wrap when the pixels start before the
  // table.
  if (header.pixelOffset <= start) return;
  const uint64_t span = header.pixelOffset - start;
  if (!header.CoreLayout()) {
    // The table ends where the pixels begin. With 256 entries, a 40-byte header and pixels at 118,
    // the span is 118 - 54 = 64 bytes, so 16 entries are copied and 240 stay 0.
    const uint64_t length = 4 * uint64_t{entries} < span ? 4 * entries : span;
    const ByteReader bytes = file.ViewUpTo(start, length);
    std::memcpy(table, bytes.Data(), bytes.Size());
    return;
  }
  for (uint32_t i = 0; i < entries && 3 * uint64_t{i} < span; ++i) {
    const ByteReader entry = file.ViewUpTo(start + 3 * uint64_t{i}, 3);
    if (entry.Size() < 3) break;
    std::memcpy(table + 4 * i, entry.Data(), 3);
  }
}

}  // namespace

// Each size test stands before the reads it guards. The 26 bytes are a 14-byte file header plus
// the 12-byte core header, and 154 is that much again behind offset 128.
std::optional<size_t> FindBmpFileHeader(const uint8_t* data, size_t size) {
  if (size >= 27 && IsBmpSignature(data)) return 0;
  if (size >= 154 && IsBmpSignature(data + 128)) return 128;
  if (size >= 26 && data[0] == 0 && data[1] == 0 && LoadLe32(data + 2) == size) return 0;
  return std::nullopt;
}

BmpHeader ReadBmpHeader(const ByteReader& file) {
  BmpHeader header;
  header.fileSize = file.U32LeAt(2);
  header.pixelOffset = file.U32LeAt(10);
  header.infoSize = file.U32LeAt(14);
  // The core header has 16-bit sides and no compression field, so compression, topDown and the
  // rest keep their defaults.
  if (header.CoreLayout()) {
    header.width = file.U16LeAt(18);
    header.height = file.U16LeAt(20);
    header.bitCount = file.U16LeAt(24);
    return header;
  }
  header.width = static_cast<int32_t>(file.U32LeAt(18));
  const int32_t height = static_cast<int32_t>(file.U32LeAt(22));
  header.topDown = height < 0;
  // Widened before negating, because the negation of -2147483648 does not fit 32 bits.
  header.height = height < 0 ? -int64_t{height} : height;
  header.bitCount = file.U16LeAt(28);
  header.compression = file.U32LeAt(30);
  header.imageSize = static_cast<int32_t>(file.U32LeAt(34));
  if (header.infoSize == kBmpV4HeaderSize) {
    const uint32_t colourSpace = file.U32LeAt(14 + 56);
    header.invertedComponents =
        colourSpace == kColourSpaceInvertedA || colourSpace == kColourSpaceInvertedB;
  }
  return header;
}

uint8_t* DecodeBmp(BufferSlots& slots, uint8_t* fileHeader, size_t available) {
  const ByteReader file(fileHeader, available);
  const BmpHeader header = ReadBmpHeader(file);
  if (!IsSupportedBitCount(header.bitCount)) return nullptr;
  if (CanPassThrough(header, available)) return fileHeader;

  const uint16_t bits = OutputBitCount(header.bitCount);
  const uint32_t entries = bits == 24 ? 0 : 1u << bits;
  const auto layout = PlanPicture(header.width, header.height, bits, entries);
  if (!layout) return nullptr;
  uint8_t* out = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!out) return nullptr;
  const int32_t width = static_cast<int32_t>(header.width);
  const int32_t height = static_cast<int32_t>(header.height);
  WritePictureHeaders(out, *layout, width, height, bits);
  PictureHeader(out).SetColoursUsed(entries);
  CopyColourTable(header, file, out + kHeadersSize, entries);

  const BmpTarget target{out + layout->pixelOffset, layout->stride};
  const bool runLength =
      (header.bitCount == 4 || header.bitCount == 8) && header.compression != kBmpCompressionNone;
  if (runLength) {
    // The run-length decoder ORs 4-bit pixels into place and skips those that delta codes jump
    // over, so it needs zeroed rows. The other routines fill each output row to its full stride
    // themselves.
    std::memset(target.pixels, 0, size_t{layout->stride} * static_cast<size_t>(height));
    DecodeBmpRunLength(header, file, target);
  } else if (header.bitCount == 16) {
    ConvertBmpRows16(header, file, target);
  } else if (header.bitCount == 32) {
    ConvertBmpRows32(header, file, target);
  } else {
    CopyBmpRows(header, file, target);
  }
  return out;
}

}  // namespace lumio
