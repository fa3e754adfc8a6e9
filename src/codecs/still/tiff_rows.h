// The destination of decoded TIFF strips: the data bytes of the picture's rows, top row first.
// Rows are stored bottom-up, so the first row written is the last one in memory. Writes past
// the last row are dropped; the decoders stop once Full() answers true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codecs/still/tiff.h"

namespace lumio {

class TiffRowWriter {
 public:
  TiffRowWriter(uint8_t* pixels, uint32_t stride, uint32_t rowBytes, int32_t height)
      : stride_(stride), rowBytes_(rowBytes), height_(height), rowsLeft_(height),
        end_(pixels + (height > 0 ? static_cast<size_t>(height) * stride : 0)) {
    if (rowsLeft_ > 0) row_ = pixels + static_cast<size_t>(rowsLeft_ - 1) * stride_;
  }

  bool Full() const { return rowsLeft_ <= 0; }
  // Rows completed so far, counted from the top.
  int32_t RowsDone() const { return height_ - (rowsLeft_ > 0 ? rowsLeft_ : 0); }
  // Start of the current row and the bytes of it not yet written (valid while not Full()).
  uint8_t* Row() const { return row_; }
  uint8_t* Cursor() const { return row_ + column_; }
  size_t RowSpace() const { return rowBytes_ - column_; }
  // Just past the top row's stride, the highest address of the rows: rows written earlier
  // lie between the cursor and here.
  const uint8_t* End() const { return end_; }

  // Marks n bytes at the cursor as written (n <= RowSpace()), moving on at the row's end.
  void Advance(size_t n) {
    column_ += static_cast<uint32_t>(n);
    if (column_ == rowBytes_) NextRow();
  }
  void NextRow() {
    column_ = 0;
    if (--rowsLeft_ > 0) row_ -= stride_;
  }

  void Write(const uint8_t* bytes, size_t n) {
    while (n > 0 && !Full()) {
      const size_t part = n < RowSpace() ? n : RowSpace();
      std::memcpy(Cursor(), bytes, part);
      bytes += part;
      n -= part;
      Advance(part);
    }
  }
  void Fill(uint8_t value, size_t n) {
    while (n > 0 && !Full()) {
      const size_t part = n < RowSpace() ? n : RowSpace();
      std::memset(Cursor(), value, part);
      n -= part;
      Advance(part);
    }
  }

 private:
  uint32_t stride_;
  uint32_t rowBytes_;
  int32_t height_;
  int32_t rowsLeft_;
  const uint8_t* end_;
  uint8_t* row_ = nullptr;
  uint32_t column_ = 0;
};

// Strip decoders. Each answers false when decoding of the whole picture ends (the data ran out
// or is damaged); the caller also stops when the rows are full.
bool DecodePackBitsStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows);
bool DecodeLzwStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows);
// Into the scratch block of scratchBytes (then into the rows), or, with scratch null, straight
// into the rows, which must then be one contiguous run (a single row).
bool DecodeDeflateStrip(const uint8_t* strip, size_t size, uint8_t* scratch, size_t scratchBytes,
                        TiffRowWriter& rows);
// Rows of width pixels at one bit per pixel, each starting on a fresh byte.
bool DecodeCcittRleStrip(const uint8_t* strip, size_t size, uint32_t width, TiffRowWriter& rows);

// Undoes horizontal differencing in the first bytes of a row of samplesPerPixel samples of
// bits (8 or 16, in the file's byte order) each.
void UndoHorizontalDifferencing(uint8_t* row, size_t bytes, uint32_t samplesPerPixel,
                                uint32_t bits, bool bigEndian);

// Writes the decoded picture's row (out) for one stored row of width pixels of a staged
// layout (TiffSamples::Staged()).
void ConvertStagedRow(const uint8_t* stored, uint8_t* out, int32_t width, const TiffSamples& s);

}  // namespace lumio
