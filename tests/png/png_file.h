// Reading PNG fixtures and making hostile variants of them: chunks found, replaced or inserted
// with their CRC recomputed, and small files assembled from raw rows.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/slots.h"
#include "codecs/still/png.h"
#include "support/test_platform.h"

namespace lumio::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadPngFixture(const std::string& stem) {
  const std::string s = ReadFileBytes(std::string(LUMIO_FIXTURES) + "/png/" + stem + ".png");
  return Bytes(s.begin(), s.end());
}

inline Bytes Chunk(const char* type, const Bytes& data) {
  const auto length = static_cast<uint32_t>(data.size());
  Bytes c;
  c.reserve(data.size() + 12);
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(length >> (24 - 8 * i)));
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(type[i]));
  for (uint8_t b : data) c.push_back(b);
  // The CRC covers the type and the data but not the length field, so it starts 4 bytes in and
  // runs over length + 4 bytes.
  const auto crc = static_cast<uint32_t>(crc32(0, c.data() + 4, length + 4));
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
  return c;
}

// Offset of the first chunk of the type, or the file size.
inline size_t FindChunk(const Bytes& file, const char* type) {
  // Chunks start after the 8-byte signature, and each takes 12 bytes besides its data for length,
  // type and CRC: an IHDR of 13 bytes at 8 puts the next chunk at 33.
  for (size_t at = 8; at + 8 <= file.size(); at += 12 + LoadBe32(&file[at])) {
    if (std::equal(type, type + 4, file.begin() + static_cast<std::ptrdiff_t>(at + 4))) return at;
  }
  return file.size();
}

inline size_t ChunkEnd(const Bytes& file, size_t at) { return at + 12 + LoadBe32(&file[at]); }

// Removes the first chunk of the type, which must be present, because ChunkEnd reads a length at
// the offset found.
inline Bytes WithoutChunk(Bytes file, const char* type) {
  const size_t at = FindChunk(file, type);
  file.erase(file.begin() + static_cast<std::ptrdiff_t>(at),
             file.begin() + static_cast<std::ptrdiff_t>(ChunkEnd(file, at)));
  return file;
}

// If the type does not occur, FindChunk gives the file size and the chunk is appended at the end.
inline Bytes InsertedBefore(Bytes file, const char* type, const Bytes& chunk) {
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(FindChunk(file, type)), chunk.begin(),
              chunk.end());
  return file;
}

// The IHDR fields replaced (CRC recomputed).
inline Bytes WithHeader(Bytes file, uint32_t width, uint32_t height, uint8_t depth,
                        uint8_t colourType, uint8_t interlace = 0, uint8_t method = 0) {
  // Byte 11, the filter method, is not set below and stays zero.
  Bytes ihdr(13);
  for (int i = 0; i < 4; ++i) {
    ihdr[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    ihdr[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  ihdr[8] = depth;
  ihdr[9] = colourType;
  ihdr[10] = method;
  ihdr[12] = interlace;
  const Bytes chunk = Chunk("IHDR", ihdr);
  // Old and new IHDR are both 25 bytes long, so the copy overwrites in place; the file must
  // already hold that chunk right after the signature.
  std::copy(chunk.begin(), chunk.end(), file.begin() + 8);
  return file;
}

// A non-interlaced picture made of rows given with their filter bytes.
inline Bytes MakePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                     const Bytes& rows, const Bytes& extraChunks = {}) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A blank IHDR makes room for WithHeader, which overwrites bytes and does not insert any.
  const Bytes ihdr = Chunk("IHDR", Bytes(13));
  file.insert(file.end(), ihdr.begin(), ihdr.end());
  file = WithHeader(file, width, height, depth, colourType);
  // Extra chunks go between IHDR and IDAT, where a palette has to stand.
  file.insert(file.end(), extraChunks.begin(), extraChunks.end());
  // The buffer starts at zlib's worst-case size; compress then sets packed to the length really
  // used, and the resize drops the rest.
  uLongf packed = compressBound(static_cast<uLong>(rows.size()));
  Bytes data(packed);
  compress(data.data(), &packed, rows.data(), static_cast<uLong>(rows.size()));
  data.resize(packed);
  const Bytes idat = Chunk("IDAT", data);
  const Bytes iend = Chunk("IEND", {});
  file.insert(file.end(), idat.begin(), idat.end());
  file.insert(file.end(), iend.begin(), iend.end());
  return file;
}

inline int Decode(BufferSlots& slots, const Bytes& file) {
  return LoadPng(slots, file.data(), file.size());
}

}  // namespace lumio::test
