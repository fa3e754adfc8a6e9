// The RIFF walk of an AVI movie and its frame table.
#include <algorithm>
#include <array>

#include "base/byte_reader.h"
#include "base/file_window.h"
#include "base/four_cc.h"
#include "base/picture.h"
#include "base/whole_file.h"
#include "codecs/containers/avi.h"
#include "codecs/containers/header_window.h"

namespace lumio {
namespace {

constexpr uint32_t kChunkHeader = 8;
constexpr uint32_t kListHeader = 12;
constexpr uint32_t kIndexEntry = 16;

struct MovieParts {
  bool header = false;
  AviStream stream{AviFrameForm::BottomUpRows, 0};
  bool movie = false;
  bool index = false;
  uint32_t totalFrames = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint64_t moviOffset = 0;
  uint64_t indexOffset = 0;
  uint32_t indexSize = 0;
};

// Fields of the header list, counted from its "LIST" id: the first stream's header "strh" (its
// handler 12 bytes in) follows the 56-byte main header and the "strl" list id, and its format
// "strf" follows it.
constexpr uint64_t kStreamHeaderAt = 88;
constexpr uint64_t kHandlerAt = 100;
// Fields of the bitmap header inside "strf", counted from the chunk's id.
constexpr uint64_t kBitmapHeightAt = 16;
constexpr uint64_t kBitmapBitsAt = 22;
constexpr uint64_t kBitmapCompressionAt = 24;
constexpr uint32_t kUncompressed = 0;  // BI_RGB

bool IsMotionJpeg(uint32_t code) { return code == FourCc("MJPG") || code == FourCc("mjpg"); }

// How the first stream's frames are stored, from its handler and bitmap format; false for a
// stream this reader does not decode. "DIB " is taken as packed 24-bit rows whatever its
// format says; today's writers mark rows padded to 4 bytes, as a bitmap's are, with the
// handlers 0, "RGB " or "raw " and an uncompressed 24-bit format. A negative bitmap height
// puts the top row first.
bool FrameFormOf(const ByteReader& list, AviStream& stream) {
  AviFrameForm& form = stream.form;
  const uint32_t handler = list.U32BeAt(kHandlerAt);
  const uint64_t format = kStreamHeaderAt + kChunkHeader + list.U32LeAt(kStreamHeaderAt + 4);
  const bool hasFormat = list.U32BeAt(format) == FourCc("strf") &&
                         list.Holds(format, kBitmapCompressionAt + 4);
  const uint32_t compression = hasFormat ? list.U32BeAt(format + kBitmapCompressionAt) : 0;
  const bool topDown =
      hasFormat && static_cast<int32_t>(list.U32LeAt(format + kBitmapHeightAt)) < 0;
  form = topDown ? AviFrameForm::TopDownRows : AviFrameForm::BottomUpRows;
  if (IsMotionJpeg(handler) || (hasFormat && IsMotionJpeg(compression))) {
    form = AviFrameForm::MotionJpeg;
    return true;
  }
  if (handler == FourCc("DIB ")) return true;
  const bool rawHandler =
      handler == 0 || handler == FourCc("RGB ") || handler == FourCc("raw ");
  stream.paddedRows = 1;
  return rawHandler && hasFormat && compression == kUncompressed &&
         list.U16LeAt(format + kBitmapBitsAt) == 24;
}

// The header list read whole; the frame count, size and the first stream's handler are at
// fixed offsets from its "LIST" id.
int ReadHeaderList(BufferSlots& slots, ReadableFile& file, uint64_t offset, uint32_t size,
                   MovieParts& parts) {
  const uint64_t bytes = uint64_t{size} + kChunkHeader;
  const std::span<uint8_t> list = ReadFileRange(slots, file, offset, bytes);
  if (size < 4 || list.size() != bytes) return kAviBadHeader;
  const ByteReader r(list.data(), list.size());
  // The whole 32-bit total: a movie of 70000 frames shows all of them.
  parts.totalFrames = r.U32LeAt(36);
  parts.width = static_cast<int32_t>(r.U32LeAt(52));
  parts.height = static_cast<int32_t>(r.U32LeAt(56));
  if (!FrameFormOf(r, parts.stream)) return kAviBadHeader;
  parts.header = true;
  return kAviOk;
}

int WalkChunks(ReadableFile& file, BufferSlots& slots, MovieParts& parts) {
  const uint64_t fileSize = file.Size();
  HeaderWindow headers(file);
  for (uint64_t offset = kListHeader; offset + kListHeader <= fileSize;) {
    std::array<uint8_t, kListHeader> head{};
    if (!headers.ReadAt(offset, head.data(), kListHeader)) return kAviBadChunk;
    const ByteReader r(head.data(), head.size());
    const uint32_t id = r.U32BeAt(0);
    const uint32_t size = r.U32LeAt(4);
    const uint32_t type = r.U32BeAt(8);
    if (size > INT32_MAX) return kAviBadChunk;
    if (id == FourCc("LIST") && type == FourCc("hdrl")) {
      if (const int result = ReadHeaderList(slots, file, offset, size, parts); result != kAviOk) {
        return result;
      }
    } else if (id == FourCc("LIST") && type == FourCc("movi")) {
      parts.movie = true;
      parts.moviOffset = offset;
    } else if (id == FourCc("idx1")) {
      // Checked here, read again for the frame table once the walk has found "movi".
      const uint64_t bytes = uint64_t{size} + kChunkHeader;
      if (size < 4 || ReadFileRange(slots, file, offset, bytes).size() != bytes) {
        return kAviIndexCut;
      }
      parts.index = true;
      parts.indexOffset = offset;
      parts.indexSize = size;
    }
    offset += uint64_t{size} + kChunkHeader;
  }
  return kAviOk;
}

// Record i from index entry i: the chunk's offset counted from the list type "movi", and its
// size with the chunk header. Offsets and sizes past 4 GiB lie outside any file and read as
// nothing.
int BuildFrames(BufferSlots& slots, ReadableFile& file, const MovieParts& parts,
                int& frameCount) {
  const uint64_t bytes = uint64_t{parts.indexSize} + kChunkHeader;
  const std::span<uint8_t> index = ReadFileRange(slots, file, parts.indexOffset, bytes);
  if (index.size() != bytes) return kAviIndexCut;
  const uint64_t entries = parts.indexSize / kIndexEntry;
  const uint64_t count = std::min<uint64_t>(parts.totalFrames, entries);
  if (count == 0) return kAviNoFrames;
  const uint64_t tableBytes = sizeof(AviStream) + count * sizeof(AviFrame);
  uint8_t* table = tableBytes <= kMaxPictureBytes ? slots.GetSlot(SlotId::Table, tableBytes)
                                                  : nullptr;
  if (!table) return kAviTableTooLarge;
  *reinterpret_cast<AviStream*>(table) = parts.stream;
  auto* frames = reinterpret_cast<AviFrame*>(table + sizeof(AviStream));
  const ByteReader r(index.data(), index.size());
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t entry = kChunkHeader + kIndexEntry * i;
    const uint64_t offset = parts.moviOffset + kChunkHeader + r.U32LeAt(entry + 8);
    const uint64_t size = uint64_t{r.U32LeAt(entry + 12)} + kChunkHeader;
    frames[i] = offset + size <= UINT32_MAX
                    ? AviFrame{static_cast<uint32_t>(offset), static_cast<uint32_t>(size)}
                    : AviFrame{0, 0};
  }
  frameCount = static_cast<int>(count);
  return kAviOk;
}

}  // namespace

int OpenAviMovie(BufferSlots& slots, ReadableFile& file, int& frameCount, int& width,
                 int& height) {
  frameCount = width = height = 0;
  std::array<uint8_t, kListHeader> head{};
  if (FileWindow(file).ReadAt(0, head.data(), kListHeader) != WindowRead::Ok) return kAviShortFile;
  const ByteReader r(head.data(), head.size());
  const uint32_t riff = r.U32BeAt(0);
  const uint32_t size = r.U32LeAt(4);
  const uint32_t type = r.U32BeAt(8);
  if (riff != FourCc("RIFF") || uint64_t{size} + kChunkHeader != file.Size() ||
      type != FourCc("AVI ")) {
    return kAviNotAvi;
  }
  MovieParts parts;
  if (const int result = WalkChunks(file, slots, parts); result != kAviOk) return result;
  if (!parts.header || !parts.movie || !parts.index) return kAviMissingPart;
  if (const int result = BuildFrames(slots, file, parts, frameCount); result != kAviOk) {
    return result;
  }
  width = parts.width;
  height = parts.height;
  return kAviOk;
}

}  // namespace lumio
