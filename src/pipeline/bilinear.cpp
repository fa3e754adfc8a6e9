// Corner-aligned bilinear resampling. Output (x, y) maps to source X = (w - 1) * x over
// nx = tw - 1 and Y = (h - 1) * y over ny = th - 1; each colour byte is
//   ((ny - yr)(nx - xr) P00 + (ny - yr) xr P10 + yr (nx - xr) P01 + yr xr P11) div (nx * ny).
// The sum is formed as the vertical blend of the two source rows, weighted across, which is
// the same integer before the one truncating division.
#include <vector>

#include "pipeline/scaled_picture.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

// Truncating division by a fixed divisor through a multiply and a shift when every numerator
// stays below 2^31: with l = ceil(log2 d), s = 31 + l and m = ceil(2^s / d), (v * m) >> s is
// v div d for all v < 2^31, and v * m fits 64 bits. Larger numerators divide plainly.
class FixedDivisor {
 public:
  FixedDivisor(uint64_t divisor, uint64_t largestNumerator) : divisor_(divisor) {
    if (largestNumerator >= (1ull << 31)) return;
    int log2Ceiling = 0;
    while ((1ull << log2Ceiling) < divisor) ++log2Ceiling;
    shift_ = 31 + log2Ceiling;
    multiplier_ = ((1ull << shift_) + divisor - 1) / divisor;
  }
  uint64_t Divide(uint64_t v) const { return shift_ ? (v * multiplier_) >> shift_ : v / divisor_; }

 private:
  uint64_t divisor_;
  uint64_t multiplier_ = 0;
  int shift_ = 0;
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

}  // namespace

uint8_t* ResampleBilinear(BufferSlots& slots, const uint8_t* picture, int w, int h, int tw,
                          int th) {
  uint8_t* out = StartScaledPicture(slots, picture, tw, th);
  if (!out || tw <= 0 || th <= 0 || w <= 0 || h <= 0) return out;
  // A one-pixel axis has no span; mapping it with span 1 puts every position at source 0.
  const uint32_t nx = tw > 1 ? static_cast<uint32_t>(tw - 1) : 1;
  const uint32_t ny = th > 1 ? static_cast<uint32_t>(th - 1) : 1;
  const uint64_t divisor = uint64_t{nx} * ny;
  const FixedDivisor divide(divisor, 255 * divisor);

  const uint8_t* source = picture + kWorkingPixelOffset;
  const size_t sourceStride = WorkingStride(w);
  const size_t stride = WorkingStride(tw);
  const std::vector<AxisSample> columns = MapAxis(w, tw, nx, 3);
  const std::vector<AxisSample> rows = MapAxis(h, th, ny, sourceStride);
  std::vector<uint32_t> blended(3 * static_cast<size_t>(w));

  for (int y = 0; y < th; ++y) {
    const AxisSample& row = rows[y];
    const uint8_t* lower = source + row.first;
    const uint8_t* upper = source + row.second;
    const uint32_t upperWeight = row.weight;
    const uint32_t lowerWeight = ny - upperWeight;
    for (size_t k = 0; k < blended.size(); ++k)
      blended[k] = lowerWeight * lower[k] + upperWeight * upper[k];

    uint8_t* o = out + kWorkingPixelOffset + static_cast<size_t>(y) * stride;
    for (int x = 0; x < tw; ++x) {
      const AxisSample& column = columns[x];
      const uint64_t rightWeight = column.weight;
      const uint64_t leftWeight = nx - rightWeight;
      for (int c = 0; c < 3; ++c) {
        const uint64_t sum =
            leftWeight * blended[column.first + c] + rightWeight * blended[column.second + c];
        o[3 * x + c] = static_cast<uint8_t>(divide.Divide(sum));
      }
    }
    for (size_t k = 3 * static_cast<size_t>(tw); k < stride; ++k) o[k] = 0;
  }
  return out;
}

}  // namespace lumio
