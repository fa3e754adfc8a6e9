// The two ways of turning entropy-coded data into row blocks and row blocks into pixels. The
// scan loops are written once against this pair; the reference kernel follows the defining
// arithmetic step by step, the fast one gives the same bytes by the factored routes.
#pragma once

#include <cstdint>

#include "base/cpu_features.h"
#include "codecs/jpeg/jpeg_bit_reader.h"
#include "codecs/jpeg/jpeg_blocks.h"
#include "codecs/jpeg/jpeg_frame.h"
#include "codecs/jpeg/jpeg_output.h"
#include "codecs/jpeg/jpeg_probe.h"
#include "codecs/jpeg/jpeg_transform.h"

namespace lumio {

class ReferenceKernel {
 public:
  static constexpr bool kWritesWholeMcus = false;
  explicit ReferenceKernel(JpegDecoder& d) : d_(d), reader_(d) {}
  LiteralBitReader& Reader() { return reader_; }
  void Finish() { reader_.Finish(); }

  bool DecodeSequential(int slot, int component) {
    RowSink sink{d_.rowBlocks[slot]};
    return DecodeSequentialBlock(reader_, d_, TablesOfComponent(d_, component),
                                 d_.dcPredictors[component], sink);
  }
  void RowsFromCoefficients(int slot, const int16_t* coefficients, const uint16_t* q) {
    InverseRowsDense(q, coefficients, d_.rowBlocks[slot]);
  }
  void Output(const JpegFrame& f, McuOrigin o) { OutputMcu(d_, f, o); }
  bool Probe(const HuffmanTableView& t) {
    LiteralState s = reader_.State();
    if (!ProbeNextScan(d_, s, t)) return false;
    reader_.SetState(s);
    return true;
  }

 private:
  struct RowSink {
    int32_t* rows;
    void Clear() {
      for (int i = 0; i < 64; ++i) rows[i] = 0;
    }
    void Dc(uint32_t d) {
      for (int x = 0; x < 8; ++x) rows[x] = static_cast<int32_t>(d * 16384u);
    }
    void Ac(int k, uint32_t d) { AddCoefficientToRows(rows, k, d); }
  };

  JpegDecoder& d_;
  LiteralBitReader reader_;
};

class FastKernel {
 public:
  static constexpr bool kWritesWholeMcus = true;
  // The vector routes are chosen once per piece, by the CPU check.
  explicit FastKernel(JpegDecoder& d)
      : d_(d),
        reader_(d),
        rows_(FactoredRowsFor(ActiveCpuLevel())),
        output_(FactoredOutputFor(ActiveCpuLevel())) {
    for (int c = 0; c < 3; ++c) tables_[c] = TablesOfComponent(d, c);
  }
  FastBitReader& Reader() { return reader_; }
  // Leaves the reader state and complete row blocks in the record, as the reference does.
  void Finish() {
    FinishPending();
    reader_.Finish();
    for (int slot = 0; slot < kJpegMcuBlocks; ++slot) {
      if (!shapes_[slot].flat) continue;
      int32_t* rows = d_.rowBlocks[slot];
      for (int i = 1; i < 64; ++i) rows[i] = i < 8 ? rows[0] : 0;
    }
  }

  // Only for scans starting at DC: the block is built from its coefficients alone. Only the
  // first scan of a sequential piece is decoded, so its tables stay those of the start.
  bool DecodeSequential(int slot, int component) {
    CoefficientSink& sink = sinks_[slot];
    SinkCursor cursor{sink.natural, sink.present, sink.wide};
    const bool interrupted = DecodeSequentialBlock(reader_, d_, tables_[component],
                                                   d_.dcPredictors[component], cursor);
    sink.present = cursor.present;
    sink.wide = cursor.wide;
    pending_ |= 1u << slot;
    return interrupted;
  }
  void RowsFromCoefficients(int slot, const int16_t* coefficients, const uint16_t* q) {
    CoefficientSink& sink = sinks_[slot];
    SinkCursor cursor{sink.natural, 0, false};
    cursor.Clear();
    cursor.Dc(static_cast<uint32_t>(coefficients[0]) * q[0]);
    for (uint64_t m = NonZeroCoefficients(coefficients) & ~uint64_t{1}; m != 0; m &= m - 1) {
      const int k = std::countr_zero(m);
      cursor.Ac(k, static_cast<uint32_t>(coefficients[k]) * q[k]);
    }
    sink.present = cursor.present;
    sink.wide = cursor.wide;
    pending_ |= 1u << slot;
  }
  void Output(const JpegFrame& f, McuOrigin o) {
    FinishPending();
    output_(d_, f, o, shapes_);
  }
  bool Probe(const HuffmanTableView& t) {
    if (reader_.NoMarkerInNextTwoBytes()) return false;
    LiteralState s = reader_.State();
    if (NoMarkerAhead(d_, s) || !ProbeNextScan(d_, s, t)) return false;
    reader_.SetState(s);
    return true;
  }

 private:
  // Dequantised coefficients in natural order and which of them may be non-zero (bit n for
  // natural position n).
  struct CoefficientSink {
    alignas(32) uint32_t natural[64] = {};
    uint64_t present = 0;
    bool wide = false;  // some coefficient needs more than 16 signed bits
  };

  // A block's coefficients are written through a cursor that lives in registers while the
  // block is decoded and is stored to its sink once at the end: kept in the sink, its flags
  // were reloaded and stored around every coefficient.
  struct SinkCursor {
    uint32_t* natural;
    uint64_t present;
    bool wide;
    void Clear() {
      present = 1;
      wide = false;
    }
    static bool Wide(uint32_t d) { return d + 0x8000u > 0xFFFFu; }
    void Dc(uint32_t d) {
      natural[0] = d;
      wide = Wide(d);
    }
    void Ac(int k, uint32_t d) {
      const int n = kZigZagToNatural[k];
      natural[n] = d;
      wide |= Wide(d);
      present |= uint64_t{1} << n;
    }
  };

  // The first pass of the blocks of the MCU, once all of them are decoded: by then the
  // coefficient stores of the earlier blocks have long reached the cache, so the wide loads of
  // the pass do not wait for them.
  void FinishPending() {
    for (unsigned m = pending_; m != 0; m &= m - 1) FinishSlot(std::countr_zero(m));
    pending_ = 0;
  }

  void FinishSlot(int slot) {
    CoefficientSink& sink = sinks_[slot];
    int32_t* rows = d_.rowBlocks[slot];
    if (sink.present == 1) {
      shapes_[slot] = {1, true};
      rows[0] = static_cast<int32_t>(sink.natural[0] * 16384u);
      sink.natural[0] = 0;
      return;
    }
    shapes_[slot] = {rows_(sink.natural, sink.present, !sink.wide, rows), false};
  }

  JpegDecoder& d_;
  FastBitReader reader_;
  FactoredRows rows_;
  FactoredOutput output_;
  BlockTables tables_[3];
  CoefficientSink sinks_[kJpegMcuBlocks];  // per row block
  unsigned pending_ = 0;      // row blocks decoded but not yet through the first pass
  RowShape shapes_[kJpegMcuBlocks];
};

}  // namespace lumio
