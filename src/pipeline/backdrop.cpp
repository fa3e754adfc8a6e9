#include "pipeline/backdrop.h"

#include <algorithm>
#include <cstring>

#include "base/picture.h"

namespace lumio {
namespace {

constexpr int kSamplesPerAxis = 4;

// A small blue-green-red image, rows packed.
struct SmallImage {
  uint8_t* pixels;
  int width, height;
  uint8_t* At(int x, int y) const { return pixels + (static_cast<size_t>(y) * width + x) * 3; }
};

struct Crop {
  int64_t x, y, width, height;
};

// The centred part of a w x h picture with the aspect of sw x sh.
Crop CentreCrop(int64_t w, int64_t h, int64_t sw, int64_t sh) {
  if (w * sh > h * sw) {
    const int64_t width = std::max<int64_t>(1, h * sw / sh);
    return {(w - width) / 2, 0, width, h};
  }
  const int64_t height = std::max<int64_t>(1, w * sh / sw);
  return {0, (h - height) / 2, w, height};
}

// Source position of sample k (0..3) of small pixel i of n across a span of the given length.
int64_t SamplePosition(int64_t start, int64_t length, int i, int k, int n) {
  return start +
         (2 * (int64_t{i} * kSamplesPerAxis + k) + 1) * length / (2 * int64_t{kSamplesPerAxis} * n);
}

void Reduce(const PictureHeader& source, const Crop& crop, const SmallImage& small) {
  int64_t columns[kBackdropSmallSide * kSamplesPerAxis];
  for (int i = 0; i < small.width; ++i) {
    for (int k = 0; k < kSamplesPerAxis; ++k) {
      columns[i * kSamplesPerAxis + k] = SamplePosition(crop.x, crop.width, i, k, small.width) * 3;
    }
  }
  for (int j = 0; j < small.height; ++j) {
    const uint8_t* rows[kSamplesPerAxis];
    for (int k = 0; k < kSamplesPerAxis; ++k) {
      rows[k] = source.RowFromTop(
          static_cast<int32_t>(SamplePosition(crop.y, crop.height, j, k, small.height)));
    }
    for (int i = 0; i < small.width; ++i) {
      uint32_t sum[3] = {0, 0, 0};
      for (const uint8_t* row : rows) {
        for (int k = 0; k < kSamplesPerAxis; ++k) {
          const uint8_t* p = row + columns[i * kSamplesPerAxis + k];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      constexpr uint32_t kSamples = kSamplesPerAxis * kSamplesPerAxis;
      for (int c = 0; c < 3; ++c)
        small.At(i, j)[c] = static_cast<uint8_t>((sum[c] + kSamples / 2) / kSamples);
    }
  }
}

// One box blur of count pixels spaced step bytes apart, from `from` into `to`.
void BoxLine(const uint8_t* from, uint8_t* to, int count, size_t step) {
  constexpr int r = kBackdropBlurRadius;
  constexpr uint32_t kWindow = 2 * r + 1;
  const auto at = [&](int i, int c) { return from[std::clamp(i, 0, count - 1) * step + c]; };
  for (int c = 0; c < 3; ++c) {
    uint32_t sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i, c);
    for (int i = 0; i < count; ++i) {
      to[i * step + c] = static_cast<uint8_t>((sum + kWindow / 2) / kWindow);
      sum += at(i + r + 1, c);
      sum -= at(i - r, c);
    }
  }
}

// Blurs image in place, using scratch (same size) between passes.
void Blur(const SmallImage& image, const SmallImage& scratch) {
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  for (int pass = 0; pass < kBackdropBlurPasses; ++pass) {
    for (int y = 0; y < image.height; ++y)
      BoxLine(image.At(0, y), scratch.At(0, y), image.width, 3);
    for (int x = 0; x < image.width; ++x) {
      BoxLine(scratch.At(x, 0), image.At(x, 0), image.height, rowBytes);
    }
  }
}

void Darken(const SmallImage& image) {
  const size_t bytes = static_cast<size_t>(image.width) * image.height * 3;
  for (size_t i = 0; i < bytes; ++i) {
    image.pixels[i] = static_cast<uint8_t>(image.pixels[i] * kBackdropDarken >> 8);
  }
}

}  // namespace

uint8_t* MakeBackdrop(BufferSlots& slots, const uint8_t* workingImage, int screenWidth,
                      int screenHeight) {
  if (workingImage == nullptr || screenWidth <= 0 || screenHeight <= 0 ||
      screenWidth > kTargetLimit || screenHeight > kTargetLimit) {
    return nullptr;
  }
  const PictureHeader source(const_cast<uint8_t*>(workingImage));
  if (source.Width() <= 0 || source.Height() <= 0) return nullptr;
  const auto layout = PlanPicture(screenWidth, screenHeight, 24);
  if (!layout) return nullptr;

  // The small copy has the screen's aspect, its longer side kBackdropSmallSide.
  const int64_t longSide = std::max(screenWidth, screenHeight);
  const int64_t shortSide = std::min(screenWidth, screenHeight);
  const auto smallShortSide = static_cast<int>(
      std::max<int64_t>(1, (kBackdropSmallSide * shortSide + longSide / 2) / longSide));
  const bool wide = screenWidth >= screenHeight;
  const int smallWidth = wide ? kBackdropSmallSide : smallShortSide;
  const int smallHeight = wide ? smallShortSide : kBackdropSmallSide;
  const size_t smallBytes = static_cast<size_t>(smallWidth) * smallHeight * 3;
  // Behind the pixels, from the next 4-byte boundary: the resampler's scratch, then the small
  // copy and its blur scratch.
  const size_t resampleAt = (size_t{layout->totalBytes} + 3) & ~size_t{3};
  const size_t smallAt = resampleAt + ViewResampleScratchBytes(screenWidth);
  uint8_t* block = slots.GetSlot(SlotId::Backdrop, smallAt + 2 * smallBytes);
  if (block == nullptr) return nullptr;

  WritePictureHeaders(block, *layout, screenWidth, screenHeight, 24);
  const SmallImage small{block + smallAt, smallWidth, smallHeight};
  const SmallImage scratch{block + smallAt + smallBytes, smallWidth, smallHeight};
  Reduce(source, CentreCrop(source.Width(), source.Height(), screenWidth, screenHeight), small);
  Blur(small, scratch);
  Darken(small);
  const PictureHeader out(block);
  // Row padding is zeroed so the block's bytes are all defined.
  for (int y = 0; y < screenHeight; ++y) {
    std::memset(out.RowFromTop(y) + size_t{3} * screenWidth, 0,
                layout->stride - size_t{3} * screenWidth);
  }
  // Centre-aligned: the whole small copy as the view.
  ResampleView(
      {small.pixels, ptrdiff_t{smallWidth} * 3, smallWidth, smallHeight},
      {0, 0, smallWidth * kViewUnit, smallHeight * kViewUnit},
      {out.RowFromTop(0), -static_cast<ptrdiff_t>(layout->stride), screenWidth, screenHeight},
      block + resampleAt);
  return block;
}

}  // namespace lumio
