#include "base/exif.h"

#include <algorithm>

namespace lumio {
namespace {

constexpr uint16_t kTagOrientation = 0x0112;
constexpr uint16_t kTagExifDirectory = 0x8769;
constexpr uint16_t kTagDateTimeOriginal = 0x9003;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint64_t kEntrySize = 12;

struct Entry {
  uint16_t type = 0;
  uint32_t count = 0;
  uint64_t at = 0;  // offset of the value field (the values themselves when they fit in it)
};

// The first entry with tag in the directory at offset; entries that do not fit in the data
// are not looked at.
bool FindEntry(const ByteReader& tiff, uint64_t offset, uint16_t tag, Entry& found) {
  if (!tiff.Holds(offset, 2)) return false;
  const uint64_t room = (tiff.Size() - offset - 2) / kEntrySize;
  const uint64_t entries = std::min<uint64_t>(tiff.U16At(offset), room);
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t entry = offset + 2 + kEntrySize * i;
    if (tiff.U16At(entry) != tag) continue;
    found = {tiff.U16At(entry + 2), tiff.U32At(entry + 4), entry + 8};
    return true;
  }
  return false;
}

// A SHORT or LONG entry's first value, held in the entry itself.
bool FirstNumber(const ByteReader& tiff, const Entry& e, uint32_t& value) {
  if (e.count == 0) return false;
  if (e.type == kTypeShort) {
    value = tiff.U16At(e.at);
    return true;
  }
  if (e.type == kTypeLong) {
    value = tiff.U32At(e.at);
    return true;
  }
  return false;
}

// An ASCII entry's text: in the entry up to four bytes, elsewhere at the offset it holds.
void CopyText(const ByteReader& tiff, const Entry& e, char* out, size_t capacity) {
  if (e.type != kTypeAscii || e.count == 0) return;
  const uint64_t at = e.count <= 4 ? e.at : tiff.U32At(e.at);
  const ByteReader text = tiff.ViewUpTo(at, std::min<uint64_t>(e.count, capacity));
  size_t length = 0;
  while (length < text.Size() && text.U8At(length) != 0) {
    const uint8_t c = text.U8At(length);
    if (c < 0x20 || c > 0x7E) return;
    ++length;
  }
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(text.U8At(i));
  out[length] = '\0';
}

}  // namespace

uint8_t OrientationOfDirectory(const ByteReader& tiff, uint64_t ifdOffset) {
  Entry e;
  uint32_t value = 0;
  if (!FindEntry(tiff, ifdOffset, kTagOrientation, e) || !FirstNumber(tiff, e, value)) {
    return kOrientationAsStored;
  }
  return value >= 1 && value <= kOrientationLast ? static_cast<uint8_t>(value)
                                                 : kOrientationAsStored;
}

ExifFacts ReadExifTiff(std::span<const uint8_t> bytes) {
  ExifFacts facts;
  ByteReader tiff(bytes.data(), bytes.size());
  const uint16_t mark = tiff.U16LeAt(0);
  if (mark == 0x4949) {
    tiff.SetOrder(ByteOrder::Little);
  } else if (mark == 0x4D4D) {
    tiff.SetOrder(ByteOrder::Big);
  } else {
    return facts;
  }
  if (tiff.U16At(2) != 42) return facts;
  const uint64_t first = tiff.U32At(4);
  facts.orientation = OrientationOfDirectory(tiff, first);
  Entry exif;
  uint32_t exifOffset = 0;
  Entry date;
  if (FindEntry(tiff, first, kTagExifDirectory, exif) && FirstNumber(tiff, exif, exifOffset) &&
      FindEntry(tiff, exifOffset, kTagDateTimeOriginal, date)) {
    CopyText(tiff, date, facts.dateTimeOriginal, kExifDateLength);
  }
  return facts;
}

ExifFacts ReadExifPayload(std::span<const uint8_t> payload) {
  static constexpr uint8_t kExifMark[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (payload.size() < sizeof kExifMark || !std::equal(kExifMark, kExifMark + 6, payload.data())) {
    return {};
  }
  return ReadExifTiff(payload.subspan(sizeof kExifMark));
}

}  // namespace lumio
