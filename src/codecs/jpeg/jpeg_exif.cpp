#include "codecs/jpeg/jpeg_exif.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace lumio {
namespace {

constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint8_t kTem = 0x01;
constexpr size_t kLastStartOffset = 128;

bool StandsAlone(uint8_t marker) {
  return marker == kSoi || marker == kTem || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

ExifFacts ReadJpegExif(std::span<const uint8_t> file) {
  const ByteReader in(file.data(), file.size());
  uint64_t at = 0;
  while (in.Holds(at, 2) && in.U16BeAt(at) != 0xFF00 + kSoi) {
    at += 2;
    if (at > kLastStartOffset) return {};
  }
  if (!in.Holds(at, 2)) return {};
  // Each turn moves past at least one byte.
  for (at += 2; in.Holds(at, 2);) {
    if (in.U8At(at) != 0xFF) return {};
    const uint8_t marker = in.U8At(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (StandsAlone(marker)) continue;
    if (marker == kEoi || marker == kSos || !in.Holds(at, 2)) return {};
    const uint16_t length = in.U16BeAt(at);
    if (length < 2) return {};
    if (marker == kApp1) {
      const ByteReader payload = in.ViewUpTo(at + 2, length - 2u);
      static constexpr uint8_t kExif[4] = {'E', 'x', 'i', 'f'};
      const uint8_t* head = payload.PointerAt(0, sizeof kExif);
      if (head != nullptr && std::equal(kExif, kExif + 4, head)) {
        return ReadExifPayload({payload.Data(), payload.Size()});
      }
    }
    at += length;
  }
  return {};
}

}  // namespace lumio
