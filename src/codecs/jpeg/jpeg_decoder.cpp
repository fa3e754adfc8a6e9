#include "codecs/jpeg/jpeg_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "base/byte_order.h"
#include "base/picture.h"
#include "codecs/jpeg/jpeg_image.h"
#include "codecs/jpeg/jpeg_markers.h"
#include "codecs/jpeg/jpeg_segments.h"

namespace lumio {
namespace {

bool FindStart(JpegDecoder& d, size_t size) {
  const std::optional<size_t> start = FindJpegStart(ByteReader(d.position, size));
  if (!start) return false;
  d.position += *start;
  d.startFound = 1;
  return true;
}

// Bytes of a picture block: pixelOffset then the rows of a width x height picture.
std::optional<uint64_t> BlockBytes(int32_t width, int32_t height, uint32_t pixelOffset) {
  const std::optional<PictureLayout> layout = PlanPicture(width, height, 24);
  if (!layout) return std::nullopt;
  const uint64_t bytes =
      pixelOffset + static_cast<uint64_t>(layout->stride) * static_cast<uint64_t>(height);
  if (bytes > kMaxPictureBytes) return std::nullopt;
  return bytes;
}

int DecodeIntoTarget(JpegDecoder& d, BufferSlots& slots, uint8_t* target, uint32_t pixelOffset) {
  const PictureHeader header(target);
  const std::optional<PictureLayout> outer = PlanPicture(header.Width(), header.Height(), 24);
  const std::optional<uint64_t> needed = BlockBytes(d.frameWidth, d.frameHeight, pixelOffset);
  if (!outer || !needed || *needed > outer->totalBytes || pixelOffset < kHeadersSize) {
    return kJpegRefused;
  }
  DecodeJpegImage(d, slots, target, pixelOffset, header.Width(), header.Height());
  d.pieceCount = 1;
  d.picture = target;
  return kJpegDecoded;
}

SlotId OtherSlot(SlotId slot) {
  return slot == SlotId::Conversion ? SlotId::Picture : SlotId::Conversion;
}

// The slot a finished picture of pieceCount pieces is left in.
SlotId SlotOfPieces(int64_t pieceCount) {
  return pieceCount % 2 == 1 ? SlotId::Conversion : SlotId::Picture;
}

// What the frame headers tell of the pieces from the one whose headers were just read on: their
// count and rows while they keep width and the picture stays within the cap. Each piece's end
// is taken to be the first EOI after its scan header, which it is unless its data is damaged;
// the decode itself decides. Works on a copy of the record.
struct PiecesAhead {
  int64_t count = 0;
  int64_t rows = 0;
};

PiecesAhead LookAhead(const JpegDecoder& d, int32_t rowsBefore, uint32_t pixelOffset) {
  auto scratch = std::make_unique<JpegDecoder>(d);
  PiecesAhead ahead{1, scratch->frameHeight};
  const int32_t width = scratch->frameWidth;
  while (scratch->end - scratch->position >= 4) {
    if (scratch->position[0] != 0xFF || scratch->position[1] != 0xD9) {
      ++scratch->position;
      continue;
    }
    scratch->position += 2;
    if (ReadJpegHeaders(*scratch) != kJpegDecoded || scratch->frameWidth != width) break;
    const int64_t rows = rowsBefore + ahead.rows + scratch->frameHeight;
    if (rows > INT32_MAX || !BlockBytes(width, static_cast<int32_t>(rows), pixelOffset)) break;
    ++ahead.count;
    ahead.rows += scratch->frameHeight;
  }
  return ahead;
}

// The pieces decoded so far, in one of the two picture slots. Their rows, bottom-up, fill the
// last `rows` of the `room` rows the block has from pixelOffset on, so that the next piece is
// decoded below them without moving them. At the second piece the block is sized once for the
// pieces the frame headers announce, in the slot their count leaves the picture in; should more
// come, it grows geometrically. Either way the decode stays linear in the final picture.
class StackedPicture {
 public:
  StackedPicture(BufferSlots& slots, uint32_t pixelOffset, int32_t width)
      : slots_(slots), pixelOffset_(pixelOffset), width_(width),
        stride_(RowStride(static_cast<uint32_t>(width), 24)) {}

  // Room for the first piece in the conversion slot, exactly its rows.
  uint8_t* Start(int32_t rows) {
    block_ = slots_.GetSlot(SlotId::Conversion, Bytes(static_cast<uint64_t>(rows)));
    slot_ = SlotId::Conversion;
    room_ = static_cast<uint64_t>(rows);
    rows_ = rows;
    return block_ == nullptr ? nullptr : block_ + pixelOffset_;
  }

  int32_t Rows() const { return rows_; }
  bool Full(int32_t rows) const { return uint64_t(rows_) + uint64_t(rows) > room_; }

  // Room for pieces announced by their headers (count of them in the whole picture, rows in
  // all); false when it cannot be had.
  bool Reserve(int64_t pieceCount, uint64_t rows) {
    return rows > room_ && MoveTo(SlotOfPieces(pieceCount), rows);
  }

  // The rows of the next piece, below the pieces so far; null when no block can hold them.
  uint8_t* Add(int32_t rows) {
    const uint64_t wanted = static_cast<uint64_t>(rows_) + static_cast<uint64_t>(rows);
    if (wanted > room_) {
      const uint64_t doubled = std::max(wanted, std::min(2 * room_, MostRows()));
      const SlotId other = OtherSlot(slot_);
      if (!MoveTo(other, doubled) && !MoveTo(other, wanted)) return nullptr;
    }
    rows_ += rows;
    return RowsAt(room_ - static_cast<uint64_t>(rows_));
  }

  // Moves the rows to the pixel offset of the slot the piece count names and writes the
  // headers. Should that slot not be had, the picture stays where it is: callers take it from
  // decoder.picture.
  uint8_t* Finish(int pieceCount) {
    const uint64_t rows = static_cast<uint64_t>(rows_);
    if (room_ != rows) {
      std::memmove(block_ + pixelOffset_, RowsAt(room_ - rows), stride_ * rows);
      room_ = rows;
    }
    if (slot_ != SlotOfPieces(pieceCount)) MoveTo(SlotOfPieces(pieceCount), rows);
    WriteJpegHeaders(block_, width_, rows_);
    return block_;
  }

 private:
  uint64_t Bytes(uint64_t rows) const { return pixelOffset_ + stride_ * rows; }
  uint64_t MostRows() const { return (kMaxPictureBytes - pixelOffset_) / stride_; }
  uint8_t* RowsAt(uint64_t row) const { return block_ + pixelOffset_ + stride_ * row; }

  // The rows so far to the end of a block of room rows in slot. The slot that holds them is
  // replaced only after they are parked in the other one; on a failure they stay where they are.
  bool MoveTo(SlotId slot, uint64_t room) {
    const uint64_t rows = static_cast<uint64_t>(rows_);
    const uint64_t used = stride_ * rows;
    if (slot == slot_ && slots_.Capacity(slot_) >= Bytes(room)) {
      std::memmove(block_ + pixelOffset_ + stride_ * (room - rows), RowsAt(room_ - rows), used);
      room_ = room;
      return true;
    }
    if (slot == slot_ && !MoveTo(OtherSlot(slot_), rows)) return false;
    uint8_t* block = slots_.GetSlot(slot, Bytes(room));
    if (block == nullptr) return false;
    std::memcpy(block + pixelOffset_ + stride_ * (room - rows), RowsAt(room_ - rows), used);
    block_ = block;
    slot_ = slot;
    room_ = room;
    return true;
  }

  BufferSlots& slots_;
  const uint32_t pixelOffset_;
  const int32_t width_;
  const uint64_t stride_;
  SlotId slot_ = SlotId::Conversion;
  uint8_t* block_ = nullptr;
  uint64_t room_ = 0;
  int32_t rows_ = 0;
};

// Further pieces after the first, each under the ones before it, while they have the first
// piece's width and the picture stays within the cap.
void DecodeStackedPieces(JpegDecoder& d, BufferSlots& slots, StackedPicture& picture,
                         uint32_t pixelOffset) {
  const int32_t width = d.frameWidth;
  bool reserved = false;
  while (d.end - d.position >= 4) {
    if (d.position[0] != 0xFF || d.position[1] != 0xD9) {
      ++d.position;
      continue;
    }
    d.position += 2;
    if (ReadJpegHeaders(d) != kJpegDecoded || d.frameWidth != width) return;
    const int32_t added = d.frameHeight;
    const int64_t height = int64_t{picture.Rows()} + added;
    if (height > INT32_MAX || !BlockBytes(width, static_cast<int32_t>(height), pixelOffset)) {
      return;
    }
    if (!reserved && picture.Full(added)) {
      reserved = true;
      const PiecesAhead ahead = LookAhead(d, picture.Rows(), pixelOffset);
      picture.Reserve(d.pieceCount + ahead.count,
                      static_cast<uint64_t>(picture.Rows()) + static_cast<uint64_t>(ahead.rows));
    }
    uint8_t* rows = picture.Add(added);
    if (rows == nullptr) return;
    DecodeJpegRows(d, slots, rows);
    ++d.pieceCount;
  }
}

}  // namespace

int DecodeJpeg(JpegDecoder& d, BufferSlots& slots, const uint8_t* data, size_t size,
               uint8_t* targetPicture, uint32_t pixelOffset) {
  d.pieceCount = 0;
  d.picture = nullptr;
  d.position = data;
  d.end = data + size;
  d.startFound = 0;
  if (data == nullptr || !FindStart(d, size)) return kJpegNoStart;
  if (ReadJpegHeaders(d) != kJpegDecoded) return kJpegRefused;
  if (targetPicture != nullptr) return DecodeIntoTarget(d, slots, targetPicture, pixelOffset);

  const std::optional<uint64_t> bytes = BlockBytes(d.frameWidth, d.frameHeight, pixelOffset);
  if (!bytes || pixelOffset < kHeadersSize) return kJpegRefused;
  StackedPicture picture(slots, pixelOffset, d.frameWidth);
  uint8_t* rows = picture.Start(d.frameHeight);
  if (rows == nullptr) return kJpegRefused;
  DecodeJpegRows(d, slots, rows);
  d.pieceCount = 1;
  DecodeStackedPieces(d, slots, picture, pixelOffset);
  d.picture = picture.Finish(d.pieceCount);
  return kJpegDecoded;
}

}  // namespace lumio
