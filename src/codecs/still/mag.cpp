#include "codecs/still/mag.h"

#include "base/byte_order.h"
#include "base/file_window.h"
#include "base/picture.h"

namespace lumio {
namespace {

constexpr uint8_t kTextEnd = 0x1A;
constexpr uint8_t kScreenModeDoubled = 0x01;
constexpr uint8_t kScreenMode256 = 0x80;
constexpr size_t kHeaderFieldsUsed = 12;  // start byte, machine, flags, mode, four coordinates

// The header starts at the first zero byte, or just after the first end-of-text byte,
// whichever comes first; past the probed bytes when neither occurs in them.
uint32_t FindHeader(const uint8_t* probe) {
  for (uint32_t i = 0; i < kMagProbeBytes; ++i) {
    if (probe[i] == 0) return i;
    if (probe[i] == kTextEnd) return i + 1;
  }
  return kMagProbeBytes;
}

bool HasSignature(const uint8_t* probe) {
  static constexpr uint8_t kSignature[8] = {'M', 'A', 'K', 'I', '0', '2', ' ', ' '};
  for (int i = 0; i < 8; ++i) {
    if (probe[i] != kSignature[i]) return false;
  }
  return true;
}

}  // namespace

int LoadMag(BufferSlots& slots, ReadableFile& file) {
  const uint32_t fileSize = file.Size();
  if (fileSize < kMagProbeBytes) return kMagFileTooShort;
  // Each read must bring exactly its bytes; the result names the read that failed.
  FileWindow window(file);
  uint8_t probe[kMagProbeBytes];
  if (window.ReadAt(0, probe, kMagProbeBytes) != WindowRead::Ok) return kMagFirstReadFailed;

  const uint32_t start = FindHeader(probe);
  if (start < 8) return kMagHeaderTooEarly;
  if (!HasSignature(probe)) return kMagBadSignature;
  if (start + kHeaderFieldsUsed > kMagProbeBytes) return kMagHeaderCut;

  const uint8_t* header = probe + start;
  const uint8_t mode = header[3];
  const int xStart = LoadLe16(header + 4);
  const int yStart = LoadLe16(header + 6);
  const int xEnd = LoadLe16(header + 8);
  const int yEnd = LoadLe16(header + 10);
  const int width = (xEnd - xStart + 8) / 8 * 8;
  const int lines = yEnd - yStart + 1;
  if (width <= 0 || lines <= 0) return kMagNoPixels;
  const int bits = (mode & kScreenMode256) ? 8 : 4;
  const int pictureHeight = (mode & kScreenModeDoubled) ? 2 * lines : lines;
  const auto layout = PlanPicture(width, pictureHeight, static_cast<uint32_t>(bits), 1u << bits);
  if (!layout) return kMagPictureUnavailable;

  const uint32_t length = fileSize - start;
  uint8_t* data = slots.GetSlot(SlotId::File, length);
  if (data == nullptr || window.ReadAt(start, data, length) != WindowRead::Ok) {
    return kMagRestReadFailed;
  }
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (picture == nullptr) return kMagPictureUnavailable;
  DecodeMag(data, length, picture, layout->totalBytes, layout->pixelOffset, bits, width,
            pictureHeight, layout->stride);
  return kMagOk;
}

}  // namespace lumio
