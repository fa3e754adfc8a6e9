#include "codecs/still/photo_cd.h"

#include <cstddef>
#include <cstring>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "codecs/still/photo_cd_colour.h"
#include "codecs/still/photo_cd_rows.h"

namespace lumio {
namespace {

constexpr size_t kSignatureAt = 2048;
constexpr uint8_t kPcdMark[4] = {'P', 'C', 'D', '_'};
constexpr uint8_t kIpiMark[4] = {'I', 'P', 'I', 0};
constexpr size_t kAttributesAt = 4610;

constexpr int kWidth = kPhotoCdStoredWidth;
constexpr int kChromaWidth = kWidth / 2;
constexpr size_t kRowPairBytes = 2304;
constexpr int kRowPairs = kPhotoCdStoredHeight / 2;

// Full-width chroma of one plane of a row pair: even columns take the samples, odd columns the
// mean of their neighbours, and the last column repeats the last sample.
void UpsampleRow(const uint8_t* samples, uint8_t* full) {
  for (int k = 0; k < kChromaWidth; ++k) {
    const int next = samples[k + 1 < kChromaWidth ? k + 1 : k];
    full[2 * k] = samples[k];
    full[2 * k + 1] = static_cast<uint8_t>((samples[k] + next) / 2);
  }
}

// Where stored pixel (x, y) goes: origin + x * xStep + y * yStep bytes into the pixels, for a
// bottom-up picture whose displayed pixel (c, r) is at row height - 1 - r.
struct Placement {
  ptrdiff_t origin, xStep, yStep;
};

Placement PlacementFor(int rotation, ptrdiff_t stride) {
  constexpr int kLastX = kWidth - 1, kLastY = kPhotoCdStoredHeight - 1;
  switch (rotation) {
    case 1: return {0, stride, 3};                                  // (c, r) = (y, 767 - x)
    case 2: return {3 * kLastX, -3, stride};                        // (767 - x, 511 - y)
    case 3: return {kLastX * stride + 3 * kLastY, -stride, -3};     // (511 - y, x)
    default: return {kLastY * stride, 3, -stride};                  // (x, y)
  }
}

void ConvertRow(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2, uint8_t* out,
                ptrdiff_t xStep) {
  for (int x = 0; x < kWidth; ++x, out += xStep) {
    const Bgr p = PhotoYccToBgr(luma[x], c1[x], c2[x]);
    out[0] = p.blue;
    out[1] = p.green;
    out[2] = p.red;
  }
}

// The plain route: pixel by pixel into place.
void DecodePairsPlain(const uint8_t* data, const Placement& place, uint8_t* pixels) {
  // Upsampled chroma of this pair and of the pair below it (processed just before).
  uint8_t c1[2][kWidth], c2[2][kWidth];
  uint8_t lowerC1[kWidth], lowerC2[kWidth];
  int current = 0;
  for (int p = kRowPairs - 1; p >= 0; --p) {
    const uint8_t* pair = data + static_cast<size_t>(p) * kRowPairBytes;
    UpsampleRow(pair + 2 * kWidth, c1[current]);
    UpsampleRow(pair + 2 * kWidth + kChromaWidth, c2[current]);
    const int below = p == kRowPairs - 1 ? current : 1 - current;
    for (int x = 0; x < kWidth; ++x) {
      lowerC1[x] = static_cast<uint8_t>((c1[current][x] + c1[below][x]) / 2);
      lowerC2[x] = static_cast<uint8_t>((c2[current][x] + c2[below][x]) / 2);
    }
    const ptrdiff_t upper = place.origin + 2 * p * place.yStep;
    ConvertRow(pair, c1[current], c2[current], pixels + upper, place.xStep);
    ConvertRow(pair + kWidth, lowerC1, lowerC2, pixels + upper + place.yStep, place.xStep);
    current = 1 - current;
  }
}

#if LUMIO_X86_SIMD
using RowKernel = void (*)(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2,
                           uint8_t* bgr);

RowKernel VectorKernel() {
  const CpuLevel level = ActiveCpuLevel();
  if (level >= CpuLevel::Avx2) return ConvertRowAvx2;
  if (level >= CpuLevel::Ssse3) return ConvertRowSsse3;
  return nullptr;
}

// One stored row of the upright or half-turned picture to its place, whose stored column 0 is
// at `first`: converted straight into the row, the half turn from its samples reversed.
void PutRow(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2, int rotation,
            uint8_t* first, RowKernel convert) {
  if (rotation == 0) {
    convert(luma, c1, c2, first);
    return;
  }
  alignas(16) uint8_t backwards[3][kWidth];
  ReverseRowSsse3(luma, backwards[0]);
  ReverseRowSsse3(c1, backwards[1]);
  ReverseRowSsse3(c2, backwards[2]);
  convert(backwards[0], backwards[1], backwards[2], first - 3 * (kWidth - 1));
}

// Quarter turns make stored rows columns: sixteen stored rows, converted, are placed together,
// so each displayed row receives 48 adjacent bytes at a time.
constexpr int kTurnedRows = kPcdTurnedRows;
static_assert(kPhotoCdStoredHeight % kTurnedRows == 0 && kTurnedRows % 2 == 0);
using TurnedRows = uint8_t[kTurnedRows][kPcdTurnedRowBytes];

void PlaceTurnedRows(const TurnedRows& rows, int firstY, const Placement& place,
                     uint8_t* pixels) {
  const bool upwards = place.yStep < 0;  // the last stored row comes first in a displayed row
  const uint8_t* order[kTurnedRows];
  for (int j = 0; j < kTurnedRows; ++j) order[j] = rows[upwards ? kTurnedRows - 1 - j : j];
  const ptrdiff_t lowest = place.origin + (firstY + (upwards ? kTurnedRows - 1 : 0)) * place.yStep;
  PlaceTurnedRowsSsse3(order, pixels + lowest, place.xStep);
}

// The vector route: whole rows of chroma means and of pixels at a time.
void DecodePairsByRows(const uint8_t* data, int rotation, const Placement& place,
                       uint8_t* pixels, RowKernel convert) {
  alignas(16) uint8_t c1[2][kWidth], c2[2][kWidth];
  alignas(16) uint8_t lowerC1[kWidth], lowerC2[kWidth];
  alignas(16) TurnedRows turned;
  const bool quarterTurn = (rotation & 1) != 0;
  int current = 0;
  for (int p = kRowPairs - 1; p >= 0; --p) {
    const uint8_t* pair = data + static_cast<size_t>(p) * kRowPairBytes;
    UpsampleChromaSse2(pair + 2 * kWidth, c1[current]);
    UpsampleChromaSse2(pair + 2 * kWidth + kChromaWidth, c2[current]);
    const int below = p == kRowPairs - 1 ? current : 1 - current;
    AverageRowsSse2(c1[current], c1[below], lowerC1);
    AverageRowsSse2(c2[current], c2[below], lowerC2);
    if (quarterTurn) {
      const int slot = (2 * p) % kTurnedRows;
      convert(pair, c1[current], c2[current], turned[slot]);
      convert(pair + kWidth, lowerC1, lowerC2, turned[slot + 1]);
      if (slot == 0) PlaceTurnedRows(turned, 2 * p, place, pixels);
    } else {
      uint8_t* upper = pixels + place.origin + 2 * p * place.yStep;
      PutRow(pair, c1[current], c2[current], rotation, upper, convert);
      PutRow(pair + kWidth, lowerC1, lowerC2, rotation, upper + place.yStep, convert);
    }
    current = 1 - current;
  }
}
#endif

}  // namespace

int ProbePhotoCd(const uint8_t* first, size_t size, PhotoCdProbe& out) {
  if (size < kPhotoCdProbeSize || std::memcmp(first + kSignatureAt, kPcdMark, 4) != 0) {
    return kPhotoCdNoPcdMark;
  }
  if (std::memcmp(first + kSignatureAt + 4, kIpiMark, 4) != 0) return kPhotoCdNoIpiMark;
  out.rotation = first[kAttributesAt] & 3;
  const bool quarterTurn = (out.rotation & 1) != 0;
  out.width = quarterTurn ? kPhotoCdStoredHeight : kPhotoCdStoredWidth;
  out.height = quarterTurn ? kPhotoCdStoredWidth : kPhotoCdStoredHeight;
  return kPhotoCdRecognised;
}

uint8_t* DecodePhotoCdBase(BufferSlots& slots, const uint8_t* data, size_t size, int rotation,
                           int width, int height) {
  const bool quarterTurn = (rotation & 1) != 0;
  if (size < kPhotoCdBaseSize || rotation < 0 || rotation > 3 ||
      width != (quarterTurn ? kPhotoCdStoredHeight : kPhotoCdStoredWidth) ||
      height != (quarterTurn ? kPhotoCdStoredWidth : kPhotoCdStoredHeight)) {
    return nullptr;
  }
  const auto layout = PlanPicture(width, height, 24);
  uint8_t* picture = layout ? slots.GetSlot(SlotId::Picture, layout->totalBytes) : nullptr;
  if (picture == nullptr) return nullptr;
  WritePictureHeaders(picture, *layout, width, height, 24);

  const Placement place = PlacementFor(rotation, static_cast<ptrdiff_t>(layout->stride));
  uint8_t* pixels = picture + layout->pixelOffset;
#if LUMIO_X86_SIMD
  if (const RowKernel convert = VectorKernel()) {
    DecodePairsByRows(data, rotation, place, pixels, convert);
    return picture;
  }
#endif
  DecodePairsPlain(data, place, pixels);
  return picture;
}

}  // namespace lumio
