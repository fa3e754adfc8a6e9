// Corner-aligned bilinear resampling. Output (x, y) maps to source X = (w - 1) * x over
// nx = tw - 1 and Y = (h - 1) * y over ny = th - 1; each colour byte is
//   ((ny - yr)(nx - xr) P00 + (ny - yr) xr P10 + yr (nx - xr) P01 + yr xr P11) div (nx * ny).
// The sum is formed as the vertical blend of the two source rows, weighted across, which is
// the same integer before the one truncating division.
#include <cstring>
#include <vector>

#include "pipeline/scaled_picture.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

// Truncating division by a fixed divisor through a multiply and a shift, for numerators below
// 2^31: with l = ceil(log2 d), s = 31 + l and m = ceil(2^s / d), (v * m) >> s is v div d for
// all v < 2^31, and v * m fits 64 bits.
class ReciprocalDivisor {
 public:
  explicit ReciprocalDivisor(uint64_t divisor) {
    int log2Ceiling = 0;
    while ((1ull << log2Ceiling) < divisor) ++log2Ceiling;
    shift_ = 31 + log2Ceiling;
    multiplier_ = ((1ull << shift_) + divisor - 1) / divisor;
  }
  uint64_t operator()(uint64_t v) const { return (v * multiplier_) >> shift_; }

 private:
  uint64_t multiplier_;
  int shift_;
};

// Plain division, for sums that can reach 2^31 (targets beyond about 8 million pixels).
class PlainDivisor {
 public:
  explicit PlainDivisor(uint64_t divisor) : divisor_(divisor) {}
  uint64_t operator()(uint64_t v) const { return v / divisor_; }

 private:
  uint64_t divisor_;
};

// Where one output position reads along an axis: the byte offset (or row) of its left or
// lower source value, of its right or upper one (the same one when its weight is 0, so nothing
// outside the source is read), and the weight of the second.
struct AxisSample {
  size_t first;
  size_t second;
  uint32_t weight;
};

std::vector<AxisSample> MapAxis(int sourceSize, int targetSize, uint32_t span, size_t step) {
  std::vector<AxisSample> samples(static_cast<size_t>(targetSize));
  for (int j = 0; j < targetSize; ++j) {
    const uint64_t position = static_cast<uint64_t>(sourceSize - 1) * static_cast<uint64_t>(j);
    const uint64_t index = position / span;
    const uint32_t weight = static_cast<uint32_t>(position % span);
    samples[j] = {index * step, (index + (weight ? 1 : 0)) * step, weight};
  }
  return samples;
}

struct Resampling {
  const uint8_t* source;
  size_t sourceStride;
  int sourceWidth;
  uint8_t* pixels;
  size_t stride;
  int width;
  uint32_t nx;
  uint32_t ny;
  std::vector<AxisSample> columns;
  std::vector<AxisSample> rows;
};

template <typename Divide>
void ResampleRows(const Resampling& job, Divide divide) {
  std::vector<uint32_t> blended(3 * static_cast<size_t>(job.sourceWidth));
  const size_t rowBytes = 3 * static_cast<size_t>(job.width);
  for (size_t y = 0; y < job.rows.size(); ++y) {
    const AxisSample& row = job.rows[y];
    const uint8_t* lower = job.source + row.first;
    const uint8_t* upper = job.source + row.second;
    const uint32_t upperWeight = row.weight;
    const uint32_t lowerWeight = job.ny - upperWeight;
    for (size_t k = 0; k < blended.size(); ++k)
      blended[k] = lowerWeight * lower[k] + upperWeight * upper[k];

    uint8_t* o = job.pixels + y * job.stride;
    for (const AxisSample& column : job.columns) {
      const uint64_t rightWeight = column.weight;
      const uint64_t leftWeight = job.nx - rightWeight;
      const uint32_t* left = blended.data() + column.first;
      const uint32_t* right = blended.data() + column.second;
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<uint8_t>(divide(leftWeight * left[c] + rightWeight * right[c]));
      o += 3;
    }
    std::memset(job.pixels + y * job.stride + rowBytes, 0, job.stride - rowBytes);
  }
}

}  // namespace

uint8_t* ResampleBilinear(BufferSlots& slots, const uint8_t* picture, int w, int h, int tw,
                          int th) {
  uint8_t* out = StartScaledPicture(slots, picture, tw, th);
  if (!out || tw <= 0 || th <= 0 || w <= 0 || h <= 0) return out;
  // A one-pixel axis has no span; mapping it with span 1 puts every position at source 0.
  const uint32_t nx = tw > 1 ? static_cast<uint32_t>(tw - 1) : 1;
  const uint32_t ny = th > 1 ? static_cast<uint32_t>(th - 1) : 1;
  const size_t sourceStride = WorkingStride(w);
  const Resampling job{picture + kWorkingPixelOffset, sourceStride,  w,  out + kWorkingPixelOffset,
                       WorkingStride(tw),             tw,            nx, ny,
                       MapAxis(w, tw, nx, 3),         MapAxis(h, th, ny, sourceStride)};
  const uint64_t divisor = uint64_t{nx} * ny;
  if (255 * divisor < (1ull << 31)) {
    ResampleRows(job, ReciprocalDivisor(divisor));
  } else {
    ResampleRows(job, PlainDivisor(divisor));
  }
  return out;
}

}  // namespace lumio
