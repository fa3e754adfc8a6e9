/*
 * Turns the row blocks of one MCU into 24-bit pixels stored blue, green, red. The second inverse
 * pass gives samples with 20 fractional bits; colour conversion then replicates subsampled chroma,
 * adds the level shift and clamps. OutputMcu does this literally for ReferenceKernel, working
 * through the decoder's sampleBlocks in column order. FastKernel calls the function that
 * FactoredOutputFor picked; the routes here supply OutputMcuBy with steps that use row order and
 * precomputed chroma terms. Both forms must give the same bytes, and both clip blocks that reach
 * past the right or bottom edge of the picture.
 */
#include "codecs/jpeg/jpeg_output.h"

#include <algorithm>

#include "base/cpu_features.h"
#include "codecs/jpeg/jpeg_output_route.h"
#include "codecs/jpeg/jpeg_simd.h"
#include "codecs/jpeg/jpeg_transform.h"

namespace lumio {
namespace {

constexpr int32_t kWhite = 1 << 28;

// Sums and products run unsigned because extreme coefficients can exceed 32 bits: unsigned
// arithmetic wraps, while signed overflow is undefined. Packed 32-bit additions wrap the same way,
// so the scalar and vector forms agree even then.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }

// ---- literal form ----

void StoreChannel(uint8_t* out, int32_t value) {
  // Nothing is stored for zero or less, so a black channel depends on the byte being zero already:
  // the rows have to be cleared before decoding. The factored forms store every channel and do not
  // need this.
  if (value <= 0) return;
  *out = value >= kWhite ? uint8_t{255} : static_cast<uint8_t>(value >> 20);
}

// Converts one 8 x 8 luminance block whose top left pixel is (row, column). The part of the chroma
// block that covers it starts at (cx, cy), for example (4, 0) for the right block of a Wide MCU.
// All three sample blocks are indexed 8 * column + row, the transpose of what the factored
// functions below use.
void ConvertBlock(JpegDecoder& d, const JpegFrame& f, int32_t row, int32_t column, int cx, int cy) {
  // MCUs may hang over the picture's edge. With width 20, the block at column 16 keeps 4 columns,
  // and one at column 24 gets -4 and is skipped.
  const int32_t cols = std::min(f.width - column, 8);
  const int32_t rows = std::min(f.height - row, 8);
  if (cols <= 0 || rows <= 0) return;
  const int32_t* blue = d.sampleBlocks[0];
  const int32_t* luma = d.sampleBlocks[1];
  const int32_t* red = d.sampleBlocks[2];
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < cols; ++j) {
      const uint32_t y = U(luma[8 * j + i]) + U(kLevelShift);
      int32_t chromaColumn = j;
      int32_t chromaRow = i;
      if (f.layout == JpegLayout::Wide || f.layout == JpegLayout::Quad) {
        // One chroma column serves two pixels: with cx = 4, pixels 0 to 7 read chroma columns 4,
        // 4, 5, 5, 6, 6, 7, 7.
        chromaColumn = cx + j / 2;
      }
      if (f.layout == JpegLayout::Quad || f.layout == JpegLayout::Tall) chromaRow = cy + i / 2;
      // Dropping 15 of the 20 fractional bits before the multiplication keeps the products small,
      // and they land on luminance's scale again. The shift rounds towards minus infinity, and
      // each form has to shift before multiplying, or the low bits and with them some output bytes
      // would differ.
      const int32_t cb = blue[8 * chromaColumn + chromaRow] >> 15;
      const int32_t cr = red[8 * chromaColumn + chromaRow] >> 15;
      uint8_t* out = PixelAddress(f, row + i, column + j);
      StoreChannel(out + 0, S(y + U(kBlueFromCb) * U(cb) + U(kBlueFromCr) * U(cr)));
      StoreChannel(out + 1, S(y + U(kGreenFromCb) * U(cb) + U(kGreenFromCr) * U(cr)));
      StoreChannel(out + 2, S(y + U(kRedFromCr) * U(cr)));
    }
  }
}

// ---- factored form, SSE2 route ----

uint8_t Clamp(uint32_t value) { return ClampSample(value); }

// Eight rows of samples equal to the eight values at row.
void RepeatRow(const int32_t* row, int32_t* samples) {
#if LUMIO_X86_SIMD
  const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
  const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4));
  for (int y = 0; y < 8; ++y) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + 8 * y), left);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + 8 * y + 4), right);
  }
#else
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) samples[8 * y + x] = row[x];
  }
#endif
}

// Second pass for one row block, giving samples in row order. It takes the cheapest way the shape
// permits. For a flat block FastKernel has stored only rows[0], so the other 63 entries may be
// stale and must not be read here. Example: a dequantised DC of 16 is stored as 16 * 16384 =
// 262144; times 8 that is 2097152, or 2 with 20 fractional bits, which is DC / 8.
void SamplesOf(const int32_t* rows, RowShape shape, int32_t* samples) {
  int32_t top[8];
  if (shape.flat) {
    for (int32_t& v : top) v = S(U(rows[0]) * 8);
    RepeatRow(top, samples);
  } else if (shape.rows == 1) {
    // Only t(0) is left: each column's samples equal 8 times its row-0 entry.
    for (int x = 0; x < 8; ++x) top[x] = S(U(rows[x]) * 8);
    RepeatRow(top, samples);
  } else {
    InverseColumnsFactored(rows, shape.rows, samples);
  }
}

// From 64 chroma samples, or from one that stands for all 64.
void MakeChromaTerms(const int32_t* cbSamples, const int32_t* crSamples, int count,
                     ChromaTerms& t) {
  // Both chroma blocks are constant here, so only their first samples are read. All 64 terms are
  // still filled in, because the converters index the whole table whatever the shape was.
  if (count == 1) {
    const uint32_t cb = U(cbSamples[0] >> 15);
    const uint32_t cr = U(crSamples[0] >> 15);
    // The level shift is folded into the terms, so the colour converters add bare luminance and
    // must not apply it again.
    const uint32_t blue = U(kBlueFromCb) * cb + U(kBlueFromCr) * cr + U(kLevelShift);
    const uint32_t green = U(kGreenFromCb) * cb + U(kGreenFromCr) * cr + U(kLevelShift);
    const uint32_t red = U(kRedFromCr) * cr + U(kLevelShift);
    for (int i = 0; i < 64; ++i) {
      t.blue[i] = blue;
      t.green[i] = green;
      t.red[i] = red;
    }
    return;
  }
#if LUMIO_X86_SIMD
  for (int i = 0; i < 64; i += 4) {
    const __m128i cb =
        _mm_srai_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cbSamples + i)), 15);
    const __m128i cr =
        _mm_srai_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(crSamples + i)), 15);
    const __m128i shift = _mm_set1_epi32(kLevelShift);
    auto store = [&](uint32_t* to, __m128i v) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
    };
    // Subtracting a product with the negated factor equals adding the plain product, so these sums
    // match the scalar loop below bit for bit.
    store(t.blue, _mm_sub_epi32(_mm_add_epi32(Times(cb, kBlueFromCb), shift),
                                Times(cr, -kBlueFromCr)));
    store(t.green, _mm_sub_epi32(shift, _mm_add_epi32(Times(cb, -kGreenFromCb),
                                                      Times(cr, -kGreenFromCr))));
    store(t.red, _mm_add_epi32(Times(cr, kRedFromCr), shift));
  }
#else
  for (int i = 0; i < 64; ++i) {
    const uint32_t cb = U(cbSamples[i] >> 15);
    const uint32_t cr = U(crSamples[i] >> 15);
    t.blue[i] = U(kBlueFromCb) * cb + U(kBlueFromCr) * cr + U(kLevelShift);
    t.green[i] = U(kGreenFromCb) * cb + U(kGreenFromCr) * cr + U(kLevelShift);
    t.red[i] = U(kRedFromCr) * cr + U(kLevelShift);
  }
#endif
}

#if LUMIO_X86_SIMD

// Pixels of blue, green, red and a zero byte each, two per 64-bit lane, as the six bytes of
// two packed pixels at the bottom of each lane.
inline __m128i PackPairs(__m128i pixels) {
  // A lane holds B G R 0 B G R 0. The low mask keeps bytes 0 to 2; the shift by one byte moves the
  // second pixel from bytes 4 to 6 down to 3 to 5, where the high mask keeps it. The top two bytes
  // of the lane end up zero.
  const __m128i low = _mm_set1_epi64x(0xFFFFFF);
  const __m128i high = _mm_set1_epi64x(0xFFFFFF000000);
  return _mm_or_si128(_mm_and_si128(pixels, low), _mm_and_si128(_mm_srli_epi64(pixels, 8), high));
}

// Eight pixels from luminance plus chroma terms, four lanes per half; the saturating packs
// give exactly the clamping of Clamp.
inline void StoreEight(uint8_t* out, const int32_t* luma, __m128i bLo, __m128i bHi, __m128i gLo,
                       __m128i gHi, __m128i rLo, __m128i rHi) {
  const __m128i yLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
  const __m128i yHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + 4));
  auto channel = [&](__m128i lo, __m128i hi) {
    // After the shift by 20 a 32-bit sum lies in -2048 to 2047, so the pack to 16 bits never
    // saturates. The later pack to unsigned bytes does the clamping: -3 becomes 0 and 300 becomes
    // 255.
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(yLo, lo), 20),
                           _mm_srai_epi32(_mm_add_epi32(yHi, hi), 20));
  };
  const __m128i blueGreen = _mm_packus_epi16(channel(bLo, bHi), channel(gLo, gHi));
  const __m128i red = _mm_packus_epi16(channel(rLo, rHi), _mm_setzero_si128());
  // Interleaving goes in two steps: B0 G0 B1 G1 and so on here, R0 0 R1 0 in redZero, then 16-bit
  // units of both into B G R 0 pixels, 0 to 3 in first and 4 to 7 in second.
  const __m128i pairs = _mm_unpacklo_epi8(blueGreen, _mm_srli_si128(blueGreen, 8));
  const __m128i redZero = _mm_unpacklo_epi8(red, _mm_setzero_si128());
  const __m128i first = _mm_unpacklo_epi16(pairs, redZero);
  const __m128i second = _mm_unpackhi_epi16(pairs, redZero);
  const __m128i packedFirst = PackPairs(first);
  const __m128i packedSecond = PackPairs(second);
  // Each store's two spare bytes are overwritten by the next one. The last store ends at the
  // 24th byte: the final two bytes of pixel 5, then pixels 6 and 7.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packedFirst);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_srli_si128(packedFirst, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), packedSecond);
  // Pixels 6 and 7 stored on their own at out + 18 would reach byte 26, spilling into the next
  // pixels or past the row. Starting two bytes earlier means G5 and R5 have to be supplied again,
  // from bytes 4 and 5 of the low lane.
  const __m128i tail = _mm_or_si128(
      _mm_and_si128(_mm_srli_si128(packedSecond, 4), _mm_set_epi64x(0, 0xFFFF)),
      _mm_and_si128(_mm_srli_si128(packedSecond, 6), _mm_set_epi64x(0, ~0xFFFFll)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), tail);
}

// Forced inline: left to itself the compiler makes it a call per row of eight pixels.
template <int ShiftX>
[[gnu::always_inline]] inline void ConvertEight(uint8_t* out, const int32_t* luma,
                                                const ChromaTerms& t, int chroma) {
  auto load = [&](const uint32_t* terms, int at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms + at));
  };
  if constexpr (ShiftX == 0) {
    StoreEight(out, luma, load(t.blue, chroma), load(t.blue, chroma + 4), load(t.green, chroma),
               load(t.green, chroma + 4), load(t.red, chroma), load(t.red, chroma + 4));
  } else {
    // Four terms cover eight pixels: unpacking a register with itself gives b0 b0 b1 b1 and b2 b2
    // b3 b3. Since the chroma offset in a row is 0 or 4, the load stays inside that row.
    const __m128i b = load(t.blue, chroma), g = load(t.green, chroma), r = load(t.red, chroma);
    StoreEight(out, luma, _mm_unpacklo_epi32(b, b), _mm_unpackhi_epi32(b, b),
               _mm_unpacklo_epi32(g, g), _mm_unpackhi_epi32(g, g), _mm_unpacklo_epi32(r, r),
               _mm_unpackhi_epi32(r, r));
  }
}

#endif

// One 8 x 8 luminance block with chroma at (cx + j >> ShiftX, cy + i >> ShiftY).
template <int ShiftX, int ShiftY>
void ConvertColour(const JpegFrame& f, const int32_t* luma, const ChromaTerms& t, int32_t row,
                   int32_t column, int cx, int cy) {
  const int32_t cols = std::min(f.width - column, 8);
  const int32_t rows = std::min(f.height - row, 8);
  if (cols <= 0 || rows <= 0) return;
  for (int32_t i = 0; i < rows; ++i) {
    uint8_t* out = PixelAddress(f, row + i, column);
    // Chroma terms are in row order. With ShiftY = 1, cx = 4, cy = 4 and i = 5 the index is 8 * (4
    // + 2) + 4 = 52.
    const int chromaRow = 8 * (cy + (i >> ShiftY)) + cx;
    const int32_t* lumaRow = luma + 8 * i;
#if LUMIO_X86_SIMD
    // The vector store writes a full 24 bytes, so it is used only when all eight columns are
    // inside the picture; narrower blocks go pixel by pixel.
    if (cols == 8) {
      ConvertEight<ShiftX>(out, lumaRow, t, chromaRow);
      continue;
    }
#endif
    for (int32_t j = 0; j < cols; ++j) {
      const int c = chromaRow + (j >> ShiftX);
      const uint32_t y = U(lumaRow[j]);
      out[3 * j + 0] = Clamp(y + t.blue[c]);
      out[3 * j + 1] = Clamp(y + t.green[c]);
      out[3 * j + 2] = Clamp(y + t.red[c]);
    }
  }
}

void ConvertGrey(const JpegFrame& f, const int32_t* luma, int32_t row, int32_t column) {
  const int32_t cols = std::min(f.width - column, 8);
  const int32_t rows = std::min(f.height - row, 8);
  if (cols <= 0 || rows <= 0) return;
  for (int32_t i = 0; i < rows; ++i) {
    uint8_t* out = PixelAddress(f, row + i, column);
#if LUMIO_X86_SIMD
    if (cols == 8) {
      // Grey has no chroma terms to carry the level shift, so it is added here. Passing it for all
      // three channels makes them equal.
      const __m128i shift = _mm_set1_epi32(kLevelShift);
      StoreEight(out, luma + 8 * i, shift, shift, shift, shift, shift, shift);
      continue;
    }
#endif
    for (int32_t j = 0; j < cols; ++j) {
      const uint8_t v = Clamp(U(luma[8 * i + j]) + U(kLevelShift));
      out[3 * j + 0] = v;
      out[3 * j + 1] = v;
      out[3 * j + 2] = v;
    }
  }
}

// The steps handed to OutputMcuBy as its template argument. They also serve builds without x86
// SIMD, where the functions behind them use their scalar loops.
struct Sse2Route {
  static void Samples(const int32_t* rows, RowShape shape, int32_t* samples) {
    SamplesOf(rows, shape, samples);
  }
  static void Terms(const int32_t* cb, const int32_t* cr, int count, ChromaTerms& t) {
    MakeChromaTerms(cb, cr, count, t);
  }
  template <int ShiftX, int ShiftY>
  static void Colour(const JpegFrame& f, const int32_t* luma, const ChromaTerms& t, int32_t row,
                     int32_t column, int cx, int cy) {
    ConvertColour<ShiftX, ShiftY>(f, luma, t, row, column, cx, cy);
  }
  static void Grey(const JpegFrame& f, const int32_t* luma, int32_t row, int32_t column) {
    ConvertGrey(f, luma, row, column);
  }
};

#if LUMIO_X86_SIMD

// Eight pixels from luminance plus chroma terms (low and high four lanes each), clamped by the
// saturating packs and interleaved by byte shuffles into exactly 24 bytes.
LUMIO_TARGET_SSSE3 inline void StorePixelsSsse3(uint8_t* out, const int32_t* luma, const __m128i* terms) {
  // terms holds six vectors in the order blue, green, red, with the low four pixels before the
  // high four for each channel.
  const __m128i yLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
  const __m128i yHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + 4));
  __m128i channels[3];
  for (int c = 0; c < 3; ++c) {
    channels[c] = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(yLo, terms[2 * c]), 20),
                                  _mm_srai_epi32(_mm_add_epi32(yHi, terms[2 * c + 1]), 20));
  }
  // Blue 0-7 then green 0-7; red 0-7 twice.
  const __m128i blueGreen = _mm_packus_epi16(channels[0], channels[1]);
  const __m128i red = _mm_packus_epi16(channels[2], channels[2]);
  // An index of -1 yields a zero byte, so the two shuffles fill complementary positions and the OR
  // merges them. The head runs from B0 to B5; the tail carries on with G5, R5 and pixels 6 and 7.
  const __m128i head = _mm_or_si128(
      _mm_shuffle_epi8(blueGreen, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12,
                                                -1, 5)),
      _mm_shuffle_epi8(red, _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4,
                                          -1)));
  const __m128i tail = _mm_or_si128(
      _mm_shuffle_epi8(blueGreen, _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1,
                                                -1, -1, -1)),
      _mm_shuffle_epi8(red, _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1,
                                          -1, -1)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), head);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), tail);
}

// The SSE2 route with the byte-shuffle stores.
struct Ssse3Route : Sse2Route {
  // Hides the Colour of Sse2Route; Samples and Terms are inherited unchanged. Partial blocks go
  // back to ConvertColour, which also drops those with no column inside the picture.
  template <int ShiftX, int ShiftY>
  LUMIO_TARGET_SSSE3 static void Colour(const JpegFrame& f, const int32_t* luma, const ChromaTerms& t,
                                 int32_t row, int32_t column, int cx, int cy) {
    const int32_t cols = std::min(f.width - column, 8);
    const int32_t rows = std::min(f.height - row, 8);
    if (rows <= 0) return;  // the lower blocks of an MCU below the picture's last row
    if (cols < 8) {
      ConvertColour<ShiftX, ShiftY>(f, luma, t, row, column, cx, cy);
      return;
    }
    uint8_t* out = PixelAddress(f, row, column);
    // Rows are stored bottom-up, so the next picture row lies one stride lower in memory.
    for (int32_t i = 0; i < rows; ++i, out -= f.stride, luma += 8) {
      const int c = 8 * (cy + (i >> ShiftY)) + cx;
      __m128i terms[6];
      const uint32_t* channels[3] = {t.blue + c, t.green + c, t.red + c};
      for (int k = 0; k < 3; ++k) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(channels[k]));
        if constexpr (ShiftX == 0) {
          terms[2 * k] = low;
          terms[2 * k + 1] =
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(channels[k] + 4));
        } else {
          terms[2 * k] = _mm_unpacklo_epi32(low, low);
          terms[2 * k + 1] = _mm_unpackhi_epi32(low, low);
        }
      }
      StorePixelsSsse3(out, luma, terms);
    }
  }
  LUMIO_TARGET_SSSE3 static void Grey(const JpegFrame& f, const int32_t* luma, int32_t row,
                               int32_t column) {
    const int32_t cols = std::min(f.width - column, 8);
    const int32_t rows = std::min(f.height - row, 8);
    if (rows <= 0) return;  // the lower blocks of an MCU below the picture's last row
    if (cols < 8) {
      ConvertGrey(f, luma, row, column);
      return;
    }
    __m128i terms[6];
    for (__m128i& term : terms) term = _mm_set1_epi32(kLevelShift);
    uint8_t* out = PixelAddress(f, row, column);
    for (int32_t i = 0; i < rows; ++i, out -= f.stride) StorePixelsSsse3(out, luma + 8 * i, terms);
  }
};

#endif

}  // namespace

// The arithmetic of ConvertBlock, with the replication of any factors; red, green and blue
// components get the level shift and clamping only.
void ConvertMcu(const JpegFrame& f, const int32_t (*samples)[64], McuOrigin o) {
  // Clips the whole MCU at once, unlike the functions above, which clip per block. The largest
  // sampling factors follow from the MCU size, at 8 pixels per block.
  const int32_t cols = std::min(f.mcuWidth, f.width - o.column);
  const int32_t rows = std::min(f.mcuHeight, f.height - o.row);
  const int hmax = f.mcuWidth / 8;
  const int vmax = f.mcuHeight / 8;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* out = PixelAddress(f, o.row + y, o.column);
    for (int32_t x = 0; x < cols; ++x) {
      int32_t v[3];
      for (int c = 0; c < 3; ++c) {
        const JpegComponentGrid& g = f.components[c];
        // Maps a pixel to the component's own grid by repeating samples. With hmax = 4, across = 2
        // and x = 21, sx is 42 / 4 = 10, which is column 2 of the component's second block in that
        // row.
        const int sx = x * g.across / hmax;
        const int sy = y * g.down / vmax;
        v[c] = samples[g.firstSlot + (sy / 8) * g.across + sx / 8][8 * (sy % 8) + sx % 8];
      }
      if (f.rgb) {
        // Component 0 is red and component 2 blue, while the bytes go out blue first, hence the
        // reversed indices.
        out[3 * x + 0] = ClampSample(U(v[2]) + U(kLevelShift));
        out[3 * x + 1] = ClampSample(U(v[1]) + U(kLevelShift));
        out[3 * x + 2] = ClampSample(U(v[0]) + U(kLevelShift));
        continue;
      }
      const uint32_t luma = U(v[0]) + U(kLevelShift);
      const uint32_t cb = U(v[1] >> 15);
      const uint32_t cr = U(v[2] >> 15);
      out[3 * x + 0] = ClampSample(luma + U(kBlueFromCb) * cb + U(kBlueFromCr) * cr);
      out[3 * x + 1] = ClampSample(luma + U(kGreenFromCb) * cb + U(kGreenFromCr) * cr);
      out[3 * x + 2] = ClampSample(luma + U(kRedFromCr) * cr);
    }
  }
}

// The literal second pass and conversion of one MCU. Except for General, all luminance blocks
// share one sample buffer, so each must be converted before the next InverseColumns overwrites it.
void OutputMcu(JpegDecoder& d, const JpegFrame& f, McuOrigin o) {
  if (f.layout == JpegLayout::General) {
    int32_t samples[kJpegMcuBlocks][64];
    int32_t columns[64];
    for (int s = 0; s < f.slotCount; ++s) {
      InverseColumns(d.rowBlocks[s], columns);
      // InverseColumns delivers column order, while ConvertMcu reads row order, so the block is
      // transposed: entry 10, row 1 and column 2, comes from columns[17].
      for (int i = 0; i < 64; ++i) samples[s][i] = columns[8 * (i % 8) + i / 8];
    }
    ConvertMcu(f, samples, o);
    return;
  }
  int32_t* blue = d.sampleBlocks[0];
  int32_t* luma = d.sampleBlocks[1];
  int32_t* red = d.sampleBlocks[2];
  // A Grey MCU has no chroma row blocks, so the chroma sample blocks are left as they are.
  // ConvertBlock still reads them, and zeros there make the three channels equal.
  if (f.layout != JpegLayout::Grey) {
    InverseColumns(d.rowBlocks[kBlueSlot], blue);
    InverseColumns(d.rowBlocks[kRedSlot], red);
  }
  switch (f.layout) {
    case JpegLayout::Grey:
    case JpegLayout::Full:
      InverseColumns(d.rowBlocks[0], luma);
      ConvertBlock(d, f, o.row, o.column, 0, 0);
      break;
    case JpegLayout::Wide:
      InverseColumns(d.rowBlocks[0], luma);
      ConvertBlock(d, f, o.row, o.column, 0, 0);
      InverseColumns(d.rowBlocks[1], luma);
      ConvertBlock(d, f, o.row, o.column + 8, 4, 0);
      break;
    case JpegLayout::Quad:
      for (int b = 0; b < 4; ++b) {
        InverseColumns(d.rowBlocks[b], luma);
        // Bit 0 of b selects the right half and bit 1 the lower half. Block 3 lands at (+8, +8)
        // and takes its chroma from the quarter starting at (4, 4).
        ConvertBlock(d, f, o.row + 8 * (b >> 1), o.column + 8 * (b & 1), 4 * (b & 1), 4 * (b >> 1));
      }
      break;
    case JpegLayout::Tall:
      InverseColumns(d.rowBlocks[0], luma);
      ConvertBlock(d, f, o.row, o.column, 0, 0);
      InverseColumns(d.rowBlocks[1], luma);
      ConvertBlock(d, f, o.row + 8, o.column, 0, 4);
      break;
    case JpegLayout::General:
      break;
  }
}

// shapes has one entry per row block and must describe what rowBlocks holds now; FastKernel
// therefore finishes its pending blocks before calling this.
void OutputMcuFactored(const JpegDecoder& d, const JpegFrame& f, McuOrigin o,
                       const RowShape* shapes) {
  OutputMcuBy<Sse2Route>(d, f, o, shapes);
}

#if LUMIO_X86_SIMD
void OutputMcuSsse3(const JpegDecoder& d, const JpegFrame& f, McuOrigin o,
                    const RowShape* shapes) {
  OutputMcuBy<Ssse3Route>(d, f, o, shapes);
}
#endif

FactoredOutput FactoredOutputFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  // Levels are compared from the highest down, because a CPU with AVX2 would pass the SSSE3 test
  // as well. Every choice has the same signature, so the caller can keep the pointer for the whole
  // piece.
  if (level >= CpuLevel::Avx2) return OutputMcuAvx2;
  if (level >= CpuLevel::Ssse3) return OutputMcuSsse3;
#else
  static_cast<void>(level);
#endif
  return OutputMcuFactored;
}

}  // namespace lumio
