// The header check and the opcode walk of a PICT picture.
#include <algorithm>

#include "base/byte_reader.h"
#include "base/picture.h"
#include "codecs/containers/pict.h"

namespace lumio {
namespace {

constexpr size_t kHeaderOpcodeAt = 526;
constexpr size_t kFirstOpcodeAt = 552;
constexpr size_t kPictureFrameAt = 514;  // top, left, bottom, right of the whole picture
constexpr uint16_t kOpDefHilite = 0x001E;
constexpr uint16_t kOpLongComment = 0x00A1;
constexpr uint16_t kOpClipRegion = 0x0001;
constexpr size_t kRectangularRegion = 10;  // size field and bounding box

bool AcceptedVersion(uint16_t v) {
  return v == 0xFFFF || v == 0xFFFE || v == 0x0001 || v == 0x0002 || v == 0x0000;
}

// Height and width of the rectangle top, left, bottom, right at offset.
void ReadRectangle(const ByteReader& r, size_t offset, PictInfo& info) {
  const int top = static_cast<int16_t>(r.U16BeAt(offset));
  const int left = static_cast<int16_t>(r.U16BeAt(offset + 2));
  const int bottom = static_cast<int16_t>(r.U16BeAt(offset + 4));
  const int right = static_cast<int16_t>(r.U16BeAt(offset + 6));
  info.height = bottom - top;
  info.width = right - left;
}

}  // namespace

int ParsePict(const uint8_t* data, size_t size, PictInfo& info) {
  info = PictInfo{};
  const ByteReader r(data, size);
  if (r.U16BeAt(kHeaderOpcodeAt) != 0x0C00) return kPictNoHeaderOpcode;
  if (!AcceptedVersion(r.U16BeAt(kHeaderOpcodeAt + 2)) || r.Overrun()) return kPictBadVersion;

  // A compressed picture takes its size from a clip region; without one, from the picture
  // frame of the file's own header.
  ReadRectangle(r, kPictureFrameAt, info);

  // Each round passes over at least two bytes; an opcode past the end reads as 0 and ends it.
  size_t offset = kFirstOpcodeAt;
  for (uint16_t op = r.U16BeAt(offset);
       op == kOpDefHilite || op == kOpLongComment || op == kOpClipRegion;
       op = r.U16BeAt(offset)) {
    if (op == kOpDefHilite) offset += 2;
    if (r.U16BeAt(offset) == kOpLongComment) offset += 6 + size_t{r.U16BeAt(offset + 4)};
    if (r.U16BeAt(offset) == kOpClipRegion) {
      // A region is its size (counting itself), its bounding box, then the scan lines of a
      // region that is no rectangle; a size below the first two is taken as theirs.
      ReadRectangle(r, offset + 4, info);
      offset += 2 + std::max<size_t>(kRectangularRegion, r.U16BeAt(offset + 2));
    }
  }

  const uint16_t op = r.U16BeAt(offset);
  if (op == kOpPackBitsRect || op == kOpDirectBitsRect) {
    ReadRectangle(r, offset + (op == kOpPackBitsRect ? 4 : 8), info);
    info.depth = r.U16BeAt(offset + 34);
  } else if (op == kOpCompressedQuickTime) {
    info.depth = 24;
  } else {
    return kPictNoPixelMap;
  }
  if (r.Overrun()) return kPictNoPixelMap;
  if (info.depth != 8 && info.depth != 16 && info.depth != 24 && info.depth != 32) {
    return kPictBadDepth;
  }
  const bool indexed = info.depth == 8;
  if (!PlanPicture(info.width, info.height, indexed ? 8 : 24, indexed ? 256 : 0)) {
    return kPictBadSize;
  }
  info.offset = offset;
  info.remaining = size - offset;
  return kPictOk;
}

}  // namespace lumio
