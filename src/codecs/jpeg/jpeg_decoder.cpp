#include "codecs/jpeg/jpeg_decoder.h"

#include <cstring>
#include <optional>

#include "base/byte_order.h"
#include "base/picture.h"
#include "codecs/jpeg/jpeg_image.h"
#include "codecs/jpeg/jpeg_markers.h"

namespace lumio {
namespace {

constexpr uint16_t kSoi = 0xFFD8;
constexpr int kSoiSearchSteps = 65;  // even offsets 0 to 128

bool FindStart(JpegDecoder& d, size_t size) {
  for (int i = 0; i < kSoiSearchSteps; ++i) {
    if (2 * static_cast<size_t>(i) + 2 > size) return false;
    const uint16_t word = LoadBe16(d.position);
    d.position += 2;
    if (word == kSoi) {
      d.startFound = 1;
      return true;
    }
  }
  return false;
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

int DecodeIntoTarget(JpegDecoder& d, uint8_t* target, uint32_t pixelOffset) {
  const PictureHeader header(target);
  const std::optional<PictureLayout> outer = PlanPicture(header.Width(), header.Height(), 24);
  const std::optional<uint64_t> needed = BlockBytes(d.frameWidth, d.frameHeight, pixelOffset);
  if (!outer || !needed || *needed > outer->totalBytes || pixelOffset < kHeadersSize) {
    return kJpegRefused;
  }
  DecodeJpegImage(d, target, pixelOffset, header.Width(), header.Height());
  d.pieceCount = 1;
  d.picture = target;
  return kJpegDecoded;
}

// Further pieces after the first, each under the ones before it; the slots alternate so that
// the picture so far can be copied into the new block.
void DecodeStackedPieces(JpegDecoder& d, BufferSlots& slots, uint32_t pixelOffset) {
  const int32_t width = d.frameWidth;
  int32_t height = d.frameHeight;
  const uint64_t stride = RowStride(static_cast<uint32_t>(width), 24);
  while (d.end - d.position >= 4) {
    if (d.position[0] != 0xFF || d.position[1] != 0xD9) {
      ++d.position;
      continue;
    }
    d.position += 2;
    if (ReadJpegHeaders(d) != kJpegDecoded || d.frameWidth != width) return;
    const int32_t added = d.frameHeight;
    const std::optional<uint64_t> bytes =
        BlockBytes(width, static_cast<int32_t>(int64_t{height} + added), pixelOffset);
    if (int64_t{height} + added > INT32_MAX || !bytes) return;
    const SlotId slot = d.pieceCount % 2 == 1 ? SlotId::Picture : SlotId::Conversion;
    uint8_t* block = slots.GetSlot(slot, *bytes);
    if (block == nullptr) return;
    std::memcpy(block + pixelOffset + stride * static_cast<uint64_t>(added),
                d.picture + pixelOffset, stride * static_cast<uint64_t>(height));
    height += added;
    DecodeJpegImage(d, block, pixelOffset, width, height);
    d.picture = block;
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
  if (targetPicture != nullptr) return DecodeIntoTarget(d, targetPicture, pixelOffset);

  const std::optional<uint64_t> bytes = BlockBytes(d.frameWidth, d.frameHeight, pixelOffset);
  if (!bytes || pixelOffset < kHeadersSize) return kJpegRefused;
  uint8_t* block = slots.GetSlot(SlotId::Conversion, *bytes);
  if (block == nullptr) return kJpegRefused;
  DecodeJpegImage(d, block, pixelOffset, d.frameWidth, d.frameHeight);
  d.picture = block;
  d.pieceCount = 1;
  DecodeStackedPieces(d, slots, pixelOffset);
  return kJpegDecoded;
}

}  // namespace lumio
