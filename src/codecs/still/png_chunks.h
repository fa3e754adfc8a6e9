// The chunk walk of a PNG file: the header, palette and transparency chunks before the image
// data, and the run of IDAT chunks that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/byte_reader.h"

namespace lumio {

inline constexpr uint8_t kPngGrey = 0;
inline constexpr uint8_t kPngRgb = 2;
inline constexpr uint8_t kPngIndexed = 3;
inline constexpr uint8_t kPngGreyAlpha = 4;
inline constexpr uint8_t kPngRgbAlpha = 6;

struct PngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t depth = 0;  // bits per sample
  uint8_t colourType = 0;
  bool interlaced = false;  // Adam7

  uint32_t Channels() const;
  uint32_t BitsPerPixel() const { return Channels() * depth; }
};

struct PngPalette {
  uint32_t count = 0;  // 0 when the file has none
  uint8_t rgb[256][3] = {};
};

// The tRNS chunk: one alpha per palette entry (255 past its end), or the one grey or RGB sample
// value, as stored (16 bits wide at every depth), that is fully transparent.
struct PngTransparency {
  bool keyed = false;  // a grey or RGB key is given
  uint16_t key[3] = {};
  uint8_t alpha[256];

  PngTransparency() {
    for (uint8_t& a : alpha) a = 255;
  }
};

struct PngChunks {
  PngHeader header;
  PngPalette palette;
  PngTransparency transparency;
  // Offset of the first IDAT chunk; nothing when the file has none before its end or IEND.
  std::optional<size_t> firstImageData;
};

// Reads the signature and the chunks up to the first IDAT. Answers kPngDecoded or the refusal
// of png.h. Ancillary chunks other than tRNS are read past (gAMA, iCCP, sRGB, text, the
// animation chunks of APNG: the IDAT data is its default image).
int ReadPngChunks(const ByteReader& file, PngChunks& out);

// The payloads of the run of IDAT chunks starting at a given chunk, one after the other.
class PngImageData {
 public:
  PngImageData(const ByteReader& file, std::optional<size_t> firstChunk)
      : file_(file), at_(firstChunk.value_or(file.Size())) {}

  // The next IDAT chunk's data; nothing once the run ends: at another chunk, at the file's end,
  // or at a chunk whose CRC does not match. A chunk cut short by the end of the file gives the
  // bytes that are there and ends the run.
  std::optional<ByteReader> Next();

 private:
  ByteReader file_;
  uint64_t at_;
};

}  // namespace lumio
