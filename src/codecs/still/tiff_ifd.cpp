#include "codecs/still/tiff_ifd.h"

namespace lumio {
namespace {

constexpr uint64_t kEntrySize = 12;

// Bytes of the directory at offset (count, entries, next offset), or 0 when it does not fit.
uint64_t DirectoryBytes(const ByteReader& file, uint64_t offset) {
  if (offset == 0 || !file.Holds(offset, 2)) return 0;
  const uint64_t bytes = 2 + kEntrySize * file.U16At(offset) + 4;
  return file.Holds(offset, bytes) ? bytes : 0;
}

// The directory that follows the one at offset, 0 when the chain ends there.
uint64_t NextDirectory(const ByteReader& file, uint64_t offset) {
  const uint64_t bytes = DirectoryBytes(file, offset);
  if (bytes == 0) return 0;
  const uint64_t next = file.U32At(offset + bytes - 4);
  return DirectoryBytes(file, next) != 0 ? next : 0;
}

// How many distinct directories the chain visits before it ends or comes back to one already
// visited. Brent's cycle detection finds the loop without remembering the offsets; an ending
// chain is treated as one that loops at offset 0.
uint64_t CountDirectories(const ByteReader& file, uint64_t first) {
  if (DirectoryBytes(file, first) == 0) return 0;
  uint64_t power = 1, loopLength = 1;
  uint64_t tortoise = first, hare = NextDirectory(file, first);
  while (tortoise != hare) {
    if (power == loopLength) {
      tortoise = hare;
      power *= 2;
      loopLength = 0;
    }
    hare = NextDirectory(file, hare);
    ++loopLength;
  }
  tortoise = hare = first;
  for (uint64_t i = 0; i < loopLength; ++i) hare = NextDirectory(file, hare);
  uint64_t lead = 0;
  while (tortoise != hare) {
    tortoise = NextDirectory(file, tortoise);
    hare = NextDirectory(file, hare);
    ++lead;
  }
  return hare == 0 ? lead : lead + loopLength;
}

TiffField* FieldFor(TiffTags& tags, uint16_t tag) {
  switch (tag) {
    case 256: return &tags.imageWidth;
    case 257: return &tags.imageLength;
    case 258: return &tags.bitsPerSample;
    case 259: return &tags.compression;
    case 262: return &tags.photometric;
    case 266: return &tags.fillOrder;
    case 273: return &tags.stripOffsets;
    case 277: return &tags.samplesPerPixel;
    case 278: return &tags.rowsPerStrip;
    case 279: return &tags.stripByteCounts;
    case 284: return &tags.planarConfiguration;
    case 317: return &tags.predictor;
    case 320: return &tags.colourMap;
    case 338: return &tags.extraSamples;
    case 347: return &tags.jpegTables;
    default: return nullptr;
  }
}

// Calls take(tag, field) for each numeric or byte field of the directory at offset (which
// fits into the file); others, and empty ones, are skipped.
template <class Take>
void ForEachField(const ByteReader& file, uint64_t offset, Take take) {
  const uint32_t entries = file.U16At(offset);
  for (uint32_t i = 0; i < entries; ++i) {
    const uint64_t entry = offset + 2 + kEntrySize * i;
    const uint16_t type = file.U16At(entry + 2);
    const uint32_t count = file.U32At(entry + 4);
    const uint32_t width = TiffTypeSize(type);
    if (width == 0 || count == 0) continue;
    const bool inEntry = static_cast<uint64_t>(count) * width <= 4;
    take(file.U16At(entry), TiffField{type, count,
                                      inEntry ? static_cast<uint32_t>(entry + 8)
                                              : file.U32At(entry + 8)});
  }
}

void ReadDirectory(const ByteReader& file, uint64_t offset, TiffTags& tags) {
  ForEachField(file, offset, [&](uint16_t tag, const TiffField& field) {
    if (TiffField* slot = FieldFor(tags, tag)) *slot = field;
  });
}

}  // namespace

TiffField FindTiffField(const ByteReader& file, uint32_t offset, uint16_t tag) {
  TiffField found;
  if (DirectoryBytes(file, offset) == 0) return found;
  ForEachField(file, offset, [&](uint16_t t, const TiffField& field) {
    if (t == tag && !found.Present()) found = field;
  });
  return found;
}

TiffTags ReadTiffDirectories(const ByteReader& file, uint32_t firstOffset) {
  TiffTags tags;
  const uint64_t directories = CountDirectories(file, firstOffset);
  uint64_t offset = firstOffset;
  uint64_t bytesRead = 0;
  for (uint64_t i = 0; i < directories; ++i) {
    const uint64_t bytes = DirectoryBytes(file, offset);
    bytesRead += bytes;
    if (bytesRead > file.Size()) break;
    ReadDirectory(file, offset, tags);
    offset = NextDirectory(file, offset);
  }
  return tags;
}

}  // namespace lumio
