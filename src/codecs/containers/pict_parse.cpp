// The header check and the opcode walk of a PICT picture.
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

bool AcceptedVersion(uint16_t v) {
  return v == 0xFFFF || v == 0xFFFE || v == 0x0001 || v == 0x0002 || v == 0x0000;
}

// Height and width of the rectangle top, left, bottom, right at the reader.
void ReadRectangle(ByteReader& r, PictInfo& info) {
  const int top = static_cast<int16_t>(r.U16Be());
  const int left = static_cast<int16_t>(r.U16Be());
  const int bottom = static_cast<int16_t>(r.U16Be());
  const int right = static_cast<int16_t>(r.U16Be());
  info.height = bottom - top;
  info.width = right - left;
}

}  // namespace

int ParsePict(const uint8_t* data, size_t size, PictInfo& info) {
  info = PictInfo{};
  ByteReader r(data, size);
  r.Seek(kHeaderOpcodeAt);
  if (r.U16Be() != 0x0C00) return kPictNoHeaderOpcode;
  if (!AcceptedVersion(r.U16Be()) || r.Overrun()) return kPictBadVersion;

  // A compressed picture takes its size from a clip region; without one, from the picture
  // frame of the file's own header.
  r.Seek(kPictureFrameAt);
  ReadRectangle(r, info);

  size_t offset = kFirstOpcodeAt;
  auto opcodeAt = [&](size_t at) {
    r.Seek(at);
    return r.U16Be();
  };
  for (uint16_t op = opcodeAt(offset);
       op == kOpDefHilite || op == kOpLongComment || op == kOpClipRegion; op = opcodeAt(offset)) {
    if (op == kOpDefHilite) offset += 2;
    if (opcodeAt(offset) == kOpLongComment) {
      r.Skip(2);
      offset += 6 + size_t{r.U16Be()};
    }
    if (opcodeAt(offset) == kOpClipRegion) {
      r.Skip(2);
      ReadRectangle(r, info);
      offset += 12;
    }
    if (offset >= size) break;
  }

  const uint16_t op = opcodeAt(offset);
  if (op == kOpPackBitsRect || op == kOpDirectBitsRect) {
    r.Seek(offset + (op == kOpPackBitsRect ? 4 : 8));
    ReadRectangle(r, info);
    r.Seek(offset + 34);
    info.depth = r.U16Be();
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
