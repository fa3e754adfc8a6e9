// What the vector kernels of the fixed-ratio enlargement share, whatever their width: the
// divisors' reciprocals, the patterns of the horizontal pass's units, and the loops that walk a
// row or a vertical group unit by unit over a level's Units. A Units class (one per level, in
// enlarge_<level>.cpp) derives from UnitPatterns and has, with its level's target:
//   Write(k, period, out)        unit k of a period into out
//   Period(period, out)          every unit of a period, inlined
// and, for the group kernels, Vector, Make(v, k, period) (unit k into v), Load(v, from),
// Store(to, v), Blend(v, a, b, r), and GroupUnit and GroupPeriod: entry points with its target
// over GroupUnitBy and GroupPeriodBy below, which hold its vectors without the target and are
// inlined into them. Vectors cross those calls only by reference, which the calling convention
// of functions without the target allows.
#pragma once

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include "pipeline/enlarge_route.h"
#include "base/simd_target.h"

#if LUMIO_X86_SIMD

namespace lumio {

// v div P for every v up to 255 * P (the largest sum of a blend) as the high half of
// v * ceil(2^16 / P): the rounding error v * (ceil(2^16 / P) * P - 2^16) stays below 2^16 for
// every one of the twelve divisors, which the check below confirms.
template <int P>
constexpr uint16_t ReciprocalFor() {
  constexpr uint32_t m = ((1u << 16) + P - 1) / P;
  static_assert([] {
    for (uint32_t v = 0; v <= 255u * P; ++v)
      if ((v * m) >> 16 != v / P) return false;
    return true;
  }());
  return static_cast<uint16_t>(m);
}

// The horizontal pass in units of L lanes of 16 output bytes (one lane with SSSE3, two with
// AVX2, four with AVX-512). The 16 output bytes of a lane read at most 16 consecutive source
// bytes (every ratio's patterns are checked for it below), so one load holds them; one shuffle
// per eight output bytes pairs each byte's left and right source byte, one multiply-add applies
// the weight pairs and one multiply by the reciprocal divides. The patterns of the lanes (where
// the load starts, the shuffles, the weights) repeat once the output has advanced by whole
// groups (3P bytes) and whole units: every kUnits units, over which the source advances
// kSourceStep bytes.
template <int P, int Q, int L>
struct UnitPatterns {
  static constexpr int kUnitBytes = 16 * L;
  static constexpr int kUnits = 3 * P / std::gcd(kUnitBytes, 3 * P);
  static constexpr int kSourceStep = kUnitBytes / std::gcd(kUnitBytes, 3 * P) * 3 * Q;
  struct Unit {
    int32_t load[L];                        // each lane's first source byte, from the period's
    alignas(64) int8_t pairs[2][16 * L];    // [output bytes 0-7 or 8-15][lane * 16 + pair byte]
    alignas(64) int8_t weights[2][16 * L];  // the weight of each byte of those pairs
  };
  Unit units[kUnits];
  int sourceSpan = 0;  // the most source bytes one lane reads
};

template <int P, int Q, int L>
constexpr UnitPatterns<P, Q, L> MakeUnitPatterns() {
  UnitPatterns<P, Q, L> patterns{};
  for (int lane = 0; lane < L * patterns.kUnits; ++lane) {
    auto& unit = patterns.units[lane / L];
    int left[16], right[16], weight[16];
    int load = 1 << 30;
    for (int t = 0; t < 16; ++t) {
      const int byte = 16 * lane + t, k = byte / 3, channel = byte % 3;
      const int c = k * Q / P, r = k * Q % P;
      left[t] = 3 * c + channel;
      right[t] = r ? left[t] + 3 : left[t];
      weight[t] = r;
      load = std::min(load, left[t]);
    }
    unit.load[lane % L] = load;
    for (int t = 0; t < 16; ++t) {
      const int at = 16 * (lane % L) + 2 * (t % 8);
      unit.pairs[t / 8][at] = static_cast<int8_t>(left[t] - load);
      unit.pairs[t / 8][at + 1] = static_cast<int8_t>(right[t] - load);
      unit.weights[t / 8][at] = static_cast<int8_t>(P - weight[t]);
      unit.weights[t / 8][at + 1] = static_cast<int8_t>(weight[t]);
      patterns.sourceSpan = std::max(patterns.sourceSpan, right[t] - load + 1);
    }
  }
  return patterns;
}

// A group's rows at its own ratio, copied from GroupRows once per group: stores of bytes may
// alias anything but a local.
template <int P, int Q>
struct GroupRowsOf {
  const uint8_t* source[Q + 1];
  uint8_t* out[P + 1];
};

// Unit k of a period whose source bytes start at `from` in each source row and whose output
// starts at `to` in each output row, for every output row of the group.
template <class Units, int P, int Q>
inline void GroupUnitBy(int k, const GroupRowsOf<P, Q>& rows, size_t from, size_t to) {
  const size_t at = to + size_t(Units::kUnitBytes) * size_t(k);
  typename Units::Vector row[Q + 1], blended;
  Units::Load(row[0], rows.out[0] + at);
  for (int i = 1; i <= Q; ++i) Units::Make(row[i], k, rows.source[i] + from);
  for (int j = 1; j < P; ++j) {
    const int i = j * Q / P;
    Units::Blend(blended, row[i], row[i + 1], unsigned(j * Q % P));
    Units::Store(rows.out[j] + at, blended);
  }
  Units::Store(rows.out[P] + at, row[Q]);
}

// Every unit of a period, so that each unit's patterns are constants once inlined.
template <class Units, int P, int Q, size_t... K>
inline void GroupUnitsBy(const GroupRowsOf<P, Q>& rows, size_t from, size_t to,
                         std::index_sequence<K...>) {
  const GroupRowsOf<P, Q> local = rows;
  (GroupUnitBy<Units>(int(K), local, from, to), ...);
}

template <class Units, int P, int Q>
inline void GroupPeriodBy(const GroupRowsOf<P, Q>& rows, size_t from, size_t to) {
  GroupUnitsBy<Units>(rows, from, to, std::make_index_sequence<Units::kUnits>());
}


// Writes the row's output bytes before its last pixel, 3 * (ow - 1) of them: whole periods,
// then single units, the last one through a buffer so that nothing after those bytes changes.
// The source row must be readable for kLoadSlack bytes after its pixels.
template <int P, int Q, template <int, int> class Kernel>
void EnlargeUnits(const uint8_t* source, uint8_t* out, int ow) {
  using Units = Kernel<P, Q>;
  static_assert(Units::kPatterns.sourceSpan <= 16);
  constexpr int kPeriodBytes = Units::kUnitBytes * Units::kUnits;
  const uint8_t* const outEnd = out + 3 * size_t(ow - 1);
  const uint8_t* period = source;
  uint8_t* to = out;
  for (; outEnd - to >= kPeriodBytes; period += Units::kSourceStep) {
    Units::Period(period, to);
    to += kPeriodBytes;
  }
  for (int k = 0; to < outEnd; ++k) {
    if (outEnd - to >= Units::kUnitBytes) {
      Units::Write(k, period, to);
    } else {
      uint8_t last[Units::kUnitBytes];
      Units::Write(k, period, last);
      std::memcpy(to, last, size_t(outEnd - to));
    }
    to += Units::kUnitBytes;
  }
}

// Makes the output rows g * P + 1 .. g * P + P of a vertical group (see GroupRows) across
// their whole width: whole periods and units straight from registers, then the bytes left (part
// of a unit and the last pixel) through small buffers with the plain blend. Source rows
// 1 .. Q must be readable for kLoadSlack bytes after their pixels.
template <int P, int Q, template <int, int> class Kernel>
void EnlargeGroup(const GroupRows& group, int w, int ow) {
  using Units = Kernel<P, Q>;
  GroupRowsOf<P, Q> rows;
  std::memcpy(rows.source, group.source, sizeof rows.source);  // constant sizes: a few moves
  std::memcpy(rows.out, group.out, sizeof rows.out);
  constexpr size_t kPeriodBytes = size_t(Units::kUnitBytes) * Units::kUnits;
  const size_t bytes = 3 * size_t(ow - 1);  // before the last pixel
  size_t from = 0, to = 0;
  for (; bytes - to >= kPeriodBytes; from += Units::kSourceStep, to += kPeriodBytes)
    Units::GroupPeriod(rows, from, to);
  int k = 0;
  for (; bytes - to - size_t(Units::kUnitBytes) * size_t(k) >= size_t(Units::kUnitBytes); ++k)
    Units::GroupUnit(k, rows, from, to);
  to += size_t(Units::kUnitBytes) * size_t(k);
  const size_t tail = bytes - to + 3;
  uint8_t row[Q + 1][Units::kUnitBytes + 3];
  std::memcpy(row[0], rows.out[0] + to, tail);
  for (int i = 1; i <= Q; ++i) {
    if (tail > 3) Units::Write(k, rows.source[i] + from, row[i]);
    std::memcpy(row[i] + tail - 3, rows.source[i] + 3 * size_t(w - 1), 3);
  }
  for (int j = 1; j < P; ++j) {
    const int i = j * Q / P;
    BlendRowsPlain<P>(row[i], row[i + 1], unsigned(j * Q % P), rows.out[j] + to, tail);
  }
  std::memcpy(rows.out[P] + to, row[Q], tail);
}

}  // namespace lumio

#endif
