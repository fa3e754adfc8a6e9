// Builds BMP file images byte by byte for the decoder tests, so each case states exactly the
// header fields, colour table and pixel bytes it is about.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lumio::test {

struct BmpFileRecipe {
  uint32_t infoSize = 40;
  int32_t width = 1;
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  int32_t imageSize = 0;
  std::map<uint32_t, uint32_t> infoFields;  // further 32-bit fields by info header offset
  std::vector<uint8_t> colourTable;         // raw bytes between info header and pixels
  std::vector<uint8_t> pixels;
  std::optional<uint32_t> pixelOffset;  // default: right behind the colour table
  std::optional<uint32_t> fileSize;     // default: the real size

  std::vector<uint8_t> Bytes() const {
    const uint32_t offset =
        pixelOffset.value_or(14 + infoSize + static_cast<uint32_t>(colourTable.size()));
    std::vector<uint8_t> out(14 + infoSize, 0);
    auto put16 = [&](size_t at, uint32_t v) {
      out[at] = static_cast<uint8_t>(v);
      out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
      put16(at, v & 0xFFFF);
      put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(10, offset);
    put32(14, infoSize);
    if (infoSize == 12) {
      put16(18, static_cast<uint32_t>(width));
      put16(20, static_cast<uint32_t>(height));
      put16(22, 1);
      put16(24, bits);
    } else {
      put32(18, static_cast<uint32_t>(width));
      put32(22, static_cast<uint32_t>(height));
      put16(26, 1);
      put16(28, bits);
      put32(30, compression);
      put32(34, static_cast<uint32_t>(imageSize));
      for (const auto& [at, value] : infoFields) put32(14 + at, value);
    }
    out.insert(out.end(), colourTable.begin(), colourTable.end());
    out.resize(offset > out.size() ? offset : out.size(), 0);
    out.resize(offset);
    out.insert(out.end(), pixels.begin(), pixels.end());
    put32(2, fileSize.value_or(static_cast<uint32_t>(out.size())));
    return out;
  }
};

// A colour table of count 4-byte entries where entry i is (i, 255 - i, i / 2, 0).
inline std::vector<uint8_t> RampTable(int count) {
  std::vector<uint8_t> table;
  for (int i = 0; i < count; ++i) {
    table.insert(table.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                               static_cast<uint8_t>(i / 2), 0});
  }
  return table;
}

}  // namespace lumio::test
