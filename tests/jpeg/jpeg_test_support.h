// Decoding helpers for the JPEG tests: fixtures, pictures in top-down RGB, PNM references and
// the comparison figures.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "support/test_platform.h"

namespace lumio::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
  const std::string text = ReadFileBytes(path);
  return Bytes(text.begin(), text.end());
}

inline std::string JpegFixture(const std::string& name) {
  return std::string(LUMIO_FIXTURES) + "/jpeg/" + name;
}

inline Bytes Fixture(const std::string& name) { return ReadBytes(JpegFixture(name)); }

// A picture as red-green-blue rows from the top.
struct Rgb {
  int32_t width = 0;
  int32_t height = 0;
  Bytes pixels;
  bool operator==(const Rgb&) const = default;
  const uint8_t* At(int32_t x, int32_t y) const { return &pixels[3 * (size_t(y) * width + x)]; }
};

struct Decoded {
  int result = -1;
  int pieces = 0;
  int32_t scans = 0;
  Bytes block;  // the picture block as the decoder left it, headers included
  Rgb rgb;
};

inline Rgb RgbOfPicture(const uint8_t* block) {
  const PictureHeader h(const_cast<uint8_t*>(block));
  Rgb rgb;
  rgb.width = h.Width();
  rgb.height = h.Height();
  rgb.pixels.resize(3 * size_t(rgb.width) * rgb.height);
  for (int32_t y = 0; y < rgb.height; ++y) {
    const uint8_t* row = h.RowFromTop(y);
    for (int32_t x = 0; x < rgb.width; ++x) {
      uint8_t* out = &rgb.pixels[3 * (size_t(y) * rgb.width + x)];
      out[0] = row[3 * x + 2];
      out[1] = row[3 * x + 1];
      out[2] = row[3 * x + 0];
    }
  }
  return rgb;
}

// Own-picture mode with fresh slots and a fresh record.
inline Decoded Decode(const Bytes& data, bool reference = false) {
  auto decoder = std::make_unique<JpegDecoder>();
  decoder->useReferencePath = reference;
  BufferSlots slots;
  Decoded d;
  d.result = DecodeJpeg(*decoder, slots, data.data(), data.size(), nullptr, 54);
  d.pieces = decoder->pieceCount;
  d.scans = decoder->scanCount;
  if (d.result == kJpegDecoded) {
    const PictureHeader h(decoder->picture);
    d.block.assign(decoder->picture, decoder->picture + h.TotalSize());
    d.rgb = RgbOfPicture(decoder->picture);
  }
  return d;
}

// Binary PGM or PPM as RGB.
inline Rgb ReadPnm(const std::string& path) {
  const Bytes b = ReadBytes(path);
  Rgb rgb;
  if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6')) return rgb;
  const int channels = b[1] == '6' ? 3 : 1;
  size_t p = 2;
  int values[3] = {0, 0, 0};
  for (int& v : values) {
    while (p < b.size() && std::isspace(b[p])) ++p;
    while (p < b.size() && std::isdigit(b[p])) v = v * 10 + (b[p++] - '0');
  }
  ++p;
  rgb.width = values[0];
  rgb.height = values[1];
  rgb.pixels.resize(3 * size_t(rgb.width) * rgb.height);
  for (size_t i = 0; i < size_t(rgb.width) * rgb.height && p + channels * i < b.size(); ++i) {
    for (int c = 0; c < 3; ++c)
      rgb.pixels[3 * i + c] = b[p + channels * i + (channels == 3 ? c : 0)];
  }
  return rgb;
}

struct Difference {
  double psnr = 0;
  int largest = 0;
};

inline Difference Compare(const Rgb& a, const Rgb& b) {
  double squares = 0;
  int largest = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const int d = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    squares += double(d) * d;
    largest = std::max(largest, d);
  }
  const double mse = squares / double(std::max<size_t>(a.pixels.size(), 1));
  return {mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse), largest};
}

// Offset of the first marker 0xFF code at or after from, or the size.
inline size_t FindMarker(const Bytes& b, uint8_t code, size_t from = 0) {
  for (size_t i = from; i + 1 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == code) return i;
  }
  return b.size();
}

inline Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace lumio::test

namespace lumio::test {

// Decodes by the reference route and by the fast route at every vector level the processor
// has (widest first), expects the same bytes from each, and answers the widest fast one.
inline Decoded DecodeBoth(const Bytes& data, const std::string& label = "") {
  const Decoded reference = Decode(data, true);
  Decoded widest;
  for (int level = static_cast<int>(DetectedCpuFeatures().level); level >= 0; --level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    Decoded fast = Decode(data, false);
    const char* name = CpuLevelName(static_cast<CpuLevel>(level));
    EXPECT_EQ(fast.result, reference.result) << label << " " << name;
    EXPECT_EQ(fast.pieces, reference.pieces) << label << " " << name;
    EXPECT_TRUE(fast.block == reference.block)
        << label << ": fast (" << name << ") and reference pictures differ";
    if (widest.result == -1) widest = std::move(fast);
  }
  return widest;
}

// A marker segment: 0xFF, code, big-endian length, payload.
inline Bytes Segment(uint8_t code, const Bytes& payload) {
  const size_t length = payload.size() + 2;
  Bytes out(length + 2);
  out[0] = 0xFF;
  out[1] = code;
  out[2] = uint8_t(length >> 8);
  out[3] = uint8_t(length);
  std::copy(payload.begin(), payload.end(), out.begin() + 4);
  return out;
}

inline Bytes Insert(Bytes data, size_t at, const Bytes& more) {
  data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
  return data;
}

// The segment (marker and length included) that starts at offset.
inline size_t SegmentSize(const Bytes& b, size_t offset) {
  return 2 + ((size_t(b[offset + 2]) << 8) | b[offset + 3]);
}

inline Bytes RemoveSegments(Bytes data, uint8_t code) {
  for (size_t at = FindMarker(data, code); at < data.size(); at = FindMarker(data, code, at)) {
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + SegmentSize(data, at)));
  }
  return data;
}

// The rows from top in [first, last) of a picture.
inline Bytes Rows(const Rgb& rgb, int32_t first, int32_t last) {
  return Bytes(rgb.pixels.begin() + 3 * ptrdiff_t(first) * rgb.width,
               rgb.pixels.begin() + 3 * ptrdiff_t(last) * rgb.width);
}

inline bool AllZero(const Bytes& b) {
  return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; });
}

}  // namespace lumio::test
