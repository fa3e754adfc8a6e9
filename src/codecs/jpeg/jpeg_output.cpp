#include "codecs/jpeg/jpeg_output.h"

#include <algorithm>

#include "codecs/jpeg/jpeg_transform.h"

namespace lumio {
namespace {

constexpr int32_t kBlueFromCb = 58058;
constexpr int32_t kBlueFromCr = -39;
constexpr int32_t kGreenFromCb = -11275;
constexpr int32_t kGreenFromCr = -23393;
constexpr int32_t kRedFromCr = 45941;
constexpr int32_t kWhite = 1 << 28;

uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }

uint8_t* PixelAddress(const JpegFrame& f, int32_t row, int32_t column) {
  return f.pixels + 3 * static_cast<size_t>(column) +
         static_cast<size_t>(f.stride) * static_cast<size_t>(f.height - 1 - row);
}

// ---- literal form ----

void StoreChannel(uint8_t* out, int32_t value) {
  if (value <= 0) return;
  *out = value >= kWhite ? uint8_t{255} : static_cast<uint8_t>(value >> 20);
}

void ConvertBlock(JpegDecoder& d, const JpegFrame& f, int32_t row, int32_t column, int cx,
                  int cy) {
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
        chromaColumn = cx + j / 2;
      }
      if (f.layout == JpegLayout::Quad) chromaRow = cy + i / 2;
      const int32_t cb = blue[8 * chromaColumn + chromaRow] >> 15;
      const int32_t cr = red[8 * chromaColumn + chromaRow] >> 15;
      uint8_t* out = PixelAddress(f, row + i, column + j);
      StoreChannel(out + 0, S(y + U(kBlueFromCb) * U(cb) + U(kBlueFromCr) * U(cr)));
      StoreChannel(out + 1, S(y + U(kGreenFromCb) * U(cb) + U(kGreenFromCr) * U(cr)));
      StoreChannel(out + 2, S(y + U(kRedFromCr) * U(cr)));
    }
  }
}

// ---- factored form ----

// Writing 0 for values of 0 or less equals leaving the cleared byte alone: every pixel of a
// piece is written at most once.
uint8_t Clamp(uint32_t value) {
  return static_cast<uint8_t>(std::clamp(S(value), 0, kWhite - 1) >> 20);
}

void SamplesOf(const int32_t* rows, bool flat, int32_t* samples) {
  if (flat) {
    const int32_t value = S(U(rows[0]) * 8);
    for (int i = 0; i < 64; ++i) samples[i] = value;
  } else {
    InverseColumnsFactored(rows, samples);
  }
}

// The chroma contribution to blue, green and red of each chroma sample.
struct ChromaTerms {
  uint32_t blue[64];
  uint32_t green[64];
  uint32_t red[64];
};

void MakeChromaTerms(const int32_t* cbSamples, const int32_t* crSamples, ChromaTerms& t) {
  for (int i = 0; i < 64; ++i) {
    const uint32_t cb = U(cbSamples[i] >> 15);
    const uint32_t cr = U(crSamples[i] >> 15);
    t.blue[i] = U(kBlueFromCb) * cb + U(kBlueFromCr) * cr;
    t.green[i] = U(kGreenFromCb) * cb + U(kGreenFromCr) * cr;
    t.red[i] = U(kRedFromCr) * cr;
  }
}

// One 8 x 8 luminance block with chroma at (cx + j >> ShiftX, cy + i >> ShiftY).
template <int ShiftX, int ShiftY>
void ConvertColour(const JpegFrame& f, const int32_t* luma, const ChromaTerms& t, int32_t row,
                   int32_t column, int cx, int cy) {
  const int32_t cols = std::min(f.width - column, 8);
  const int32_t rows = std::min(f.height - row, 8);
  if (cols <= 0 || rows <= 0) return;
  for (int32_t i = 0; i < rows; ++i) {
    uint8_t* out = PixelAddress(f, row + i, column);
    const int chromaRow = 8 * (cy + (i >> ShiftY)) + cx;
    const int32_t* lumaRow = luma + 8 * i;
    for (int32_t j = 0; j < cols; ++j) {
      const int c = chromaRow + (j >> ShiftX);
      const uint32_t y = U(lumaRow[j]) + U(kLevelShift);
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
    for (int32_t j = 0; j < cols; ++j) {
      const uint8_t v = Clamp(U(luma[8 * i + j]) + U(kLevelShift));
      out[3 * j + 0] = v;
      out[3 * j + 1] = v;
      out[3 * j + 2] = v;
    }
  }
}

}  // namespace

void OutputMcu(JpegDecoder& d, const JpegFrame& f, McuOrigin o) {
  int32_t* blue = d.sampleBlocks[0];
  int32_t* luma = d.sampleBlocks[1];
  int32_t* red = d.sampleBlocks[2];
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
        ConvertBlock(d, f, o.row + 8 * (b >> 1), o.column + 8 * (b & 1), 4 * (b & 1),
                     4 * (b >> 1));
      }
      break;
  }
}

void OutputMcuFactored(const JpegDecoder& d, const JpegFrame& f, McuOrigin o, const bool* flat) {
  alignas(32) int32_t luma[64];
  if (f.layout == JpegLayout::Grey) {
    SamplesOf(d.rowBlocks[0], flat[0], luma);
    ConvertGrey(f, luma, o.row, o.column);
    return;
  }
  alignas(32) int32_t blue[64];
  alignas(32) int32_t red[64];
  SamplesOf(d.rowBlocks[kBlueSlot], flat[kBlueSlot], blue);
  SamplesOf(d.rowBlocks[kRedSlot], flat[kRedSlot], red);
  ChromaTerms terms;
  MakeChromaTerms(blue, red, terms);
  switch (f.layout) {
    case JpegLayout::Grey:
    case JpegLayout::Full:
      SamplesOf(d.rowBlocks[0], flat[0], luma);
      ConvertColour<0, 0>(f, luma, terms, o.row, o.column, 0, 0);
      break;
    case JpegLayout::Wide:
      for (int b = 0; b < 2; ++b) {
        SamplesOf(d.rowBlocks[b], flat[b], luma);
        ConvertColour<1, 0>(f, luma, terms, o.row, o.column + 8 * b, 4 * b, 0);
      }
      break;
    case JpegLayout::Quad:
      for (int b = 0; b < 4; ++b) {
        SamplesOf(d.rowBlocks[b], flat[b], luma);
        ConvertColour<1, 1>(f, luma, terms, o.row + 8 * (b >> 1), o.column + 8 * (b & 1),
                            4 * (b & 1), 4 * (b >> 1));
      }
      break;
  }
}

}  // namespace lumio
