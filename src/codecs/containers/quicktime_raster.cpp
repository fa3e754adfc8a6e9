// Uncompressed ("raw ") and Animation ("rle ") frames: 16-bit 5-5-5, 24-bit RGB or 32-bit ARGB
// source pixels into bottom-up blue-green-red rows.
#include <algorithm>
#include <cstring>

#include "base/byte_order.h"
#include "base/byte_reader.h"
#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/rgb555.h"
#include "codecs/containers/quicktime.h"
#include "base/rgb_order.h"

namespace lumio {
namespace {

// The source pixel forms: Put converts one pixel, PutRun count pixels in a row.
template <class P>
struct PixelRun {
  static void PutRun(const uint8_t* s, uint8_t* d, size_t count) {
    for (size_t i = 0; i < count; ++i) P::Put(s + P::kBytes * i, d + 3 * i);
  }
};
struct Pixel16 : PixelRun<Pixel16> {
  static constexpr size_t kBytes = 2;
  static void Put(const uint8_t* s, uint8_t* d) { PutRgb555AsBgr(LoadBe16(s), d); }
};
struct Pixel24 {
  static constexpr size_t kBytes = 3;
  static void Put(const uint8_t* s, uint8_t* d) { CopyRgbAsBgr(s, d, 1); }
  static void PutRun(const uint8_t* s, uint8_t* d, size_t count) { CopyRgbAsBgr(s, d, count); }
};
#ifdef LUMIO_X86_SIMD
struct Pixel24Ssse3 : Pixel24 {
  static void PutRun(const uint8_t* s, uint8_t* d, size_t count) { CopyRgbAsBgrSsse3(s, d, count); }
};
#endif
struct Pixel32 : PixelRun<Pixel32> {
  static constexpr size_t kBytes = 4;
  static void Put(const uint8_t* s, uint8_t* d) {
    d[0] = s[3];
    d[1] = s[2];
    d[2] = s[1];
  }
};

struct Target {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
  uint32_t stride;
  uint8_t* Line(int64_t line) const {
    return pixels + static_cast<uint64_t>(height - 1 - line) * stride;
  }
};

// Source rows top-down and packed, row e into picture row height - 1 - e; a short frame fills
// the rows its data holds.
template <class P>
void DecodeRaw(const uint8_t* source, size_t length, const Target& t) {
  const uint64_t rowBytes = P::kBytes * static_cast<uint64_t>(t.width);
  for (int32_t e = 0; e < t.height; ++e) {
    const uint64_t start = rowBytes * static_cast<uint64_t>(e);
    if (start >= length) return;
    const size_t pixels = std::min<uint64_t>(t.width, (length - start) / P::kBytes);
    P::PutRun(source + start, t.Line(e), pixels);
  }
}

// The columns [from, from + count) of a line that lie inside the picture.
struct ColumnSpan {
  int64_t first;
  int64_t end;
};
inline ColumnSpan Clip(int64_t from, int64_t count, int32_t width) {
  return ColumnSpan{std::max<int64_t>(from, 0), std::min<int64_t>(from + count, width)};
}

// One line of run codes from r into a picture line: a skip byte, then literal runs, repeated
// pixels and skips until the end-of-line code. Pixels left or right of the picture are dropped.
template <class P>
void DecodeRleLine(ByteReader& r, uint8_t* line, int32_t width) {
  int64_t column = int64_t{r.U8()} - 1;
  while (r.Remaining() > 0) {
    const int8_t code = static_cast<int8_t>(r.U8());
    if (code == -1) return;
    if (code == 0) {
      column += int64_t{r.U8()} - 1;
      continue;
    }
    if (code > 0) {
      const size_t bytes = P::kBytes * static_cast<size_t>(code);
      if (!r.Has(bytes)) return;
      const uint8_t* s = r.Current();
      const ColumnSpan c = Clip(column, code, width);
      if (c.first < c.end) {
        P::PutRun(s + P::kBytes * static_cast<size_t>(c.first - column), line + 3 * c.first,
                  static_cast<size_t>(c.end - c.first));
      }
      r.Skip(bytes);
      column += code;
    } else {
      if (!r.Has(P::kBytes)) return;
      uint8_t pixel[3];
      P::Put(r.Current(), pixel);
      r.Skip(P::kBytes);
      const int64_t count = -int64_t{code};
      const ColumnSpan c = Clip(column, count, width);
      for (int64_t x = c.first; x < c.end; ++x) std::memcpy(line + 3 * x, pixel, 3);
      column += count;
    }
  }
}

template <class P>
void DecodeRle(const uint8_t* source, size_t length, const Target& t) {
  ByteReader r(source, length);
  const uint16_t header = r.U16BeAt(4);
  int64_t line = 0;
  if (header == 0x0008) {
    line = r.U16BeAt(6);
    r.Seek(14);
  } else if (header == 0) {
    r.Seek(6);
  } else {
    return;
  }
  for (; r.Remaining() > 0 && line < t.height; ++line) DecodeRleLine<P>(r, t.Line(line), t.width);
}

template <class P>
void DecodeAtDepth(const uint8_t* source, size_t length, uint32_t codec, const Target& t) {
  if (codec == kCodecRaw) {
    DecodeRaw<P>(source, length, t);
  } else {
    DecodeRle<P>(source, length, t);
  }
}

}  // namespace

void DecodeQuickTimeRaster(const uint8_t* source, size_t length, uint8_t* output,
                           uint32_t pixelOffset, int32_t colourTableId, uint32_t codec,
                           int32_t depth, int32_t width, int32_t height, uint32_t stride) {
  const PictureLayout layout{stride, pixelOffset,
                             pixelOffset + stride * static_cast<uint32_t>(height)};
  WritePictureHeaders(output, layout, width, height, 24);
  if (pixelOffset > kHeadersSize) std::memset(output + kHeadersSize, 0, pixelOffset - kHeadersSize);
  const Target t{output + pixelOffset, width, height, stride};
  const size_t pixelBytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const bool known = colourTableId == -1 && (depth == 16 || depth == 24 || depth == 32) &&
                     (codec == kCodecRaw || codec == kCodecRle);
  if (!known) {
    std::memset(t.pixels, 0, pixelBytes);
    return;
  }
  // An rle frame whose first byte is set is drawn on black; otherwise on what the picture held.
  if (codec == kCodecRle && length > 0 && source[0] != 0) std::memset(t.pixels, 0, pixelBytes);
  if (depth == 16) DecodeAtDepth<Pixel16>(source, length, codec, t);
  if (depth == 24) {
#ifdef LUMIO_X86_SIMD
    if (ActiveCpuLevel() >= CpuLevel::Ssse3) {
      DecodeAtDepth<Pixel24Ssse3>(source, length, codec, t);
      return;
    }
#endif
    DecodeAtDepth<Pixel24>(source, length, codec, t);
  }
  if (depth == 32) DecodeAtDepth<Pixel32>(source, length, codec, t);
}

}  // namespace lumio
