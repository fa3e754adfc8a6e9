// Enlargement by a fixed ratio p/q. Output position j of an axis of N positions takes, for
// j < N - 1, ((p - r) * V[i] + r * V[i + 1]) div p with i = (j * q) div p and r = (j * q) mod p,
// and the last source value at j = N - 1. The horizontal pass runs on the source rows, the
// vertical pass on the rows the horizontal pass produced.
//
// Each ratio is its own instantiation, so the divisions are by constants. The vector kernels of
// each CPU level are chosen once per picture (enlarge_route.h).
#include <cstring>

#include "base/cpu_features.h"
#include "pipeline/enlarge_route.h"
#include "pipeline/scaled_picture.h"
#include "base/simd_target.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

// Output pictures from this size on have their vertical blends written past the cache.
constexpr size_t kStreamingBytes = size_t{8} << 20;

// The widest kernels the processor has; none below SSSE3.
EnlargeKernels KernelsFor(CpuLevel level, ZoomRatio ratio) {
  if (level >= CpuLevel::Avx512) return Avx512EnlargeKernels(ratio);
  if (level >= CpuLevel::Avx2) return Avx2EnlargeKernels(ratio);
  if (level >= CpuLevel::Ssse3) return Ssse3EnlargeKernels(ratio);
  return {};
}

// The blend of two rows by the route chosen for the picture. streaming: the rows made are
// written past the cache where the route can, for rows that are not read again.
template <int P>
class RowBlender {
 public:
  RowBlender(const EnlargeKernels& kernels, bool streaming) {
    const BlendRows chosen = streaming ? kernels.blendStreaming : kernels.blend;
    if (chosen) blend_ = chosen;
  }
  void operator()(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out, size_t n) const {
    blend_(a, b, r, out, n);
  }

 private:
  BlendRows blend_ = BlendRowsPlain<P>;
};

// The horizontal pass of a row. Output pixel j = g * P + k (k < P) of every group but the
// last pixel blends source pixels g * Q + c and g * Q + c + 1, with c = (k * Q) div P, at weight
// r = (k * Q) mod P; each weight belongs to one c. So the source row is split into its Q phases
// (pixels c, c + Q, c + 2Q, ...), each weight's blend is made over whole phases in one pass that
// the compiler turns into vector code, and each output pixel is then a copy from the table of
// its weight (weight 0 being phase 0 itself).
class RowEnlarger {
 public:
  RowEnlarger(ZoomRatio ratio, int w, int ow, uint8_t* tables)
      : p_(ratio.numerator),
        w_(w),
        ow_(ow),
        tables_(tables),
        stride_(TableStride(w, ratio.denominator)) {}

  // Scratch for P + Q - 1 tables: phase 0, the blends at weights 1 .. P - 1, phases 1 .. Q - 1.
  static size_t ScratchBytes(ZoomRatio ratio, int w) {
    return static_cast<size_t>(ratio.numerator + ratio.denominator - 1) *
           TableStride(w, ratio.denominator);
  }

  // By the shuffle kernel when there is one, else through the tables.
  template <int P, int Q>
  void Enlarge(const uint8_t* source, uint8_t* out, const RowBlender<P>& blend,
               RowKernel kernel) const {
    if (kernel) {
      kernel(source, out, ow_);
      std::memcpy(out + 3 * size_t(ow_ - 1), source + 3 * size_t(w_ - 1), 3);
      return;
    }
    SplitPhases<Q>(source);
    for (int k = 1; k < P; ++k) {
      const int c = k * Q / P, r = k * Q % P;
      // Pixels g * Q + c whose right neighbour exists.
      const int count = w_ - 2 - c >= 0 ? (w_ - 2 - c) / Q + 1 : 0;
      const uint8_t* right = c + 1 < Q ? Phase(c + 1) : Phase(0) + 3;
      blend(Phase(c), right, static_cast<unsigned>(r), Table(r), 3 * size_t(count));
    }
    // Output pixel k of group g is pixel g of the table of its weight. Four-byte copies: the
    // fourth byte lands on the next pixel, which is written after it.
    const uint8_t* tableOf[P];
    for (int k = 0; k < P; ++k) tableOf[k] = Table(k * Q % P);
    const int groups = (ow_ - 1) / P;  // whole groups before the last pixel
    uint8_t* to = out;
    for (int g = 0; g < groups; ++g, to += 3 * P) {
      for (int k = 0; k < P; ++k) std::memcpy(to + 3 * k, tableOf[k] + 3 * size_t(g), 4);
    }
    for (int j = groups * P; j < ow_ - 1; ++j)
      std::memcpy(out + 3 * size_t(j), tableOf[j % P] + 3 * size_t(j / P), 3);
    std::memcpy(out + 3 * size_t(ow_ - 1), source + 3 * size_t(w_ - 1), 3);
  }

 private:
  // Pixels of one phase and a spare, plus room for the fourth byte of a four-byte copy.
  static size_t TableStride(int w, int q) { return 3 * (size_t(w) / size_t(q) + 2) + 4; }

  // Table of weight r (r = 0: phase 0).
  uint8_t* Table(int r) const { return tables_ + size_t(r) * stride_; }
  // Phase c: phase 0 is table 0, the others follow the blend tables.
  uint8_t* Phase(int c) const { return Table(c == 0 ? 0 : p_ - 1 + c); }

  template <int Q>
  void SplitPhases(const uint8_t* source) const {
    if (Q == 1) {
      std::memcpy(tables_, source, 3 * size_t(w_));
      return;
    }
    uint8_t* phases[Q];
    for (int c = 0; c < Q; ++c) phases[c] = Phase(c);
    // Whole groups first, where every pixel has a right neighbour to spare a fourth byte.
    const int groups = (w_ - 1) / Q;
    const uint8_t* from = source;
    for (int g = 0; g < groups; ++g, from += 3 * Q) {
      for (int c = 0; c < Q; ++c) std::memcpy(phases[c] + 3 * size_t(g), from + 3 * c, 4);
    }
    for (int x = groups * Q; x < w_; ++x)
      std::memcpy(phases[x % Q] + 3 * size_t(x / Q), source + 3 * size_t(x), 3);
  }

  int p_;
  int w_;
  int ow_;
  uint8_t* tables_;
  size_t stride_;
};

template <int P, int Q>
void Enlarge(const uint8_t* source, int w, int h, uint8_t* pixels, int ow, int oh,
             uint8_t* scratch) {
  const size_t sourceStride = WorkingStride(w);
  const size_t stride = WorkingStride(ow);
  const RowEnlarger across({P, Q}, w, ow, scratch + 2 * stride);
  uint8_t* const lastRows = scratch + 2 * stride + RowEnlarger::ScratchBytes({P, Q}, w);
  const EnlargeKernels kernels = KernelsFor(ActiveCpuLevel(), {P, Q});
  const RowKernel kernel = kernels.row;
  const size_t rowBytes = 3 * static_cast<size_t>(ow);
  // Rows made by the row-by-row vertical pass (the rows after the whole groups, and every row
  // where there is no group kernel) are not read again; in a large picture they are written
  // past the cache, which keeps the source rows and the horizontal results in it.
  const bool streaming = stride * static_cast<size_t>(oh) >= kStreamingBytes;
  const RowBlender<P> blend(kernels, streaming), tableBlend(kernels, false);
  auto outRow = [&](int j) { return pixels + static_cast<size_t>(j) * stride; };

  // Horizontal results of source rows that land on an output row whose final value they are
  // (every q-th row, and the last) are made in that row; the others in two scratch rows, which
  // suffice because each output row blends two consecutive source rows.
  auto horizontalRow = [&](int i) -> uint8_t* {
    if (i == h - 1) return outRow(oh - 1);
    if (i % Q == 0) return outRow(i / Q * P);
    return scratch + static_cast<size_t>(i % 2) * stride;
  };
  // The shuffle kernels load up to kLoadSlack bytes past a row's pixels: rows whose bytes after
  // them do not reach that far inside the picture are enlarged from a copy that has the room.
  auto sourceRow = [&](int i) {
    const uint8_t* row = source + static_cast<size_t>(i) * sourceStride;
    if (!kernel || static_cast<size_t>(i) * sourceStride + 3 * size_t(w) + kLoadSlack <=
                         static_cast<size_t>(h) * sourceStride)
      return row;
    std::memcpy(lastRows, row, 3 * size_t(w));
    return static_cast<const uint8_t*>(lastRows);
  };
  int made = 0;
  auto makeThrough = [&](int i) {
    for (; made <= i; ++made) {
      uint8_t* row = horizontalRow(made);
      across.Enlarge<P, Q>(sourceRow(made), row, tableBlend, kernel);
      std::memset(row + rowBytes, 0, stride - rowBytes);
    }
  };

  // Whole vertical groups whose source rows need no padded copy go in one pass each; the rows
  // after them row by row.
  int j = 0;
  // Ratio 2 (one blend a source row) measured faster in the separate passes.
  const GroupKernel group = P == 2 && Q == 1 ? nullptr : kernels.group;
  if (group) {
    makeThrough(0);
    for (int g = 0;; ++g) {
      const size_t last = size_t(g * Q + Q);  // the group's last source row
      if (last > size_t(h - 1) ||
          last * sourceStride + 3 * size_t(w) + kLoadSlack > size_t(h) * sourceStride)
        break;
      GroupRows rows{};
      for (int i = 1; i <= Q; ++i) rows.source[i] = source + size_t(g * Q + i) * sourceStride;
      for (int k = 0; k <= P; ++k) rows.out[k] = outRow(g * P + k);
      group(rows, w, ow);
      for (int k = 1; k <= P; ++k) std::memset(rows.out[k] + rowBytes, 0, stride - rowBytes);
      made = g * Q + Q + 1;
      j = g * P + P;
    }
  }
  for (; j < oh - 1; ++j) {
    const int t = j * Q;
    const int i = t / P;
    const unsigned r = static_cast<unsigned>(t % P);
    if (r == 0) {
      makeThrough(i);  // row j is where source row i's horizontal result lives
      continue;
    }
    makeThrough(i + 1);
    blend(horizontalRow(i), horizontalRow(i + 1), r, outRow(j), rowBytes);
    std::memset(outRow(j) + rowBytes, 0, stride - rowBytes);
  }
  makeThrough(h - 1);
#if LUMIO_X86_SIMD
  if (streaming) _mm_sfence();  // the streamed rows are in memory before the picture is used
#endif
}

using EnlargeFunction = void (*)(const uint8_t*, int, int, uint8_t*, int, int, uint8_t*);

template <int P, int Q>
struct EnlargeRoutine {
  static EnlargeFunction Get() { return Enlarge<P, Q>; }
};

}  // namespace

uint8_t* EnlargeByRatio(BufferSlots& slots, const uint8_t* picture, int w, int h, ZoomRatio ratio,
                        int ow, int oh) {
  const EnlargeFunction enlarge = ForRatio<EnlargeRoutine>(ratio);
  if (!enlarge || w <= 0 || h <= 0) return nullptr;
  if (EnlargedSize(w, ratio) != ow || EnlargedSize(h, ratio) != oh) return nullptr;
  const size_t stride = WorkingStride(ow);
  // Scratch behind the picture: two rows of horizontal results, the blend tables and a copy of
  // a source row with room after it.
  const size_t scratch =
      2 * stride + RowEnlarger::ScratchBytes(ratio, w) + 3 * size_t(w) + kLoadSlack;
  uint8_t* out = StartScaledPicture(slots, picture, ow, oh, scratch);
  if (!out) return nullptr;
  uint8_t* pixels = out + kWorkingPixelOffset;
  enlarge(picture + kWorkingPixelOffset, w, h, pixels, ow, oh,
          pixels + stride * static_cast<size_t>(oh));
  return out;
}

}  // namespace lumio
