// Baseline streams written by hand, block by block, for tests whose expected bytes are worked
// out from the decoding arithmetic itself. One DC table gives every difference category a
// 4-bit code (the category itself); one AC table gives every run/size symbol an 8-bit code
// (its place in the symbol list); all components use table 0 of each kind.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "jpeg_test_support.h"

namespace lumio::test {

// Non-zero coefficients of one block: zig-zag index and quantised value (DC as its value, not
// its difference).
using HandBlock = std::vector<std::pair<int, int>>;

struct HandComponent {
  uint8_t factors = 0x11;  // horizontal factor in the high four bits
  uint8_t table = 0;       // quantisation table
};

struct HandStream {
  int32_t width = 8;
  int32_t height = 8;
  std::vector<HandComponent> components = {HandComponent{}};
  // Quantisation tables 0.., each 64 values in zig-zag order; sixteenBit writes them as Pq = 1.
  std::vector<std::vector<uint16_t>> tables = {std::vector<uint16_t>(64, 1)};
  bool sixteenBit = false;
  // Blocks in stream order: for each MCU, each component's blocks in turn.
  std::vector<HandBlock> blocks;
  // A DRI segment with this interval when not 0, and restart markers after these MCUs
  // (wherever the interval would put them or not).
  uint16_t restartInterval = 0;
  std::vector<size_t> restartsAfter;
};

class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      current_ = static_cast<uint8_t>((current_ << 1) | ((value >> i) & 1));
      if (++count_ == 8) Flush();
    }
  }
  // The current byte filled with 1-bits, then a marker.
  void Marker(uint8_t code) {
    while (count_ != 0) Put(1, 1);
    bytes_.insert(bytes_.end(), {0xFF, code});
  }
  // The last byte filled with 1-bits.
  Bytes Finish() {
    while (count_ != 0) Put(1, 1);
    return bytes_;
  }

 private:
  void Flush() {
    bytes_.push_back(current_);
    if (current_ == 0xFF) bytes_.push_back(0x00);
    current_ = 0;
    count_ = 0;
  }
  Bytes bytes_;
  uint8_t current_ = 0;
  int count_ = 0;
};

// The AC symbols in list order: end of block, 16 zeros, then run r and size s (1 to 10).
inline std::vector<uint8_t> HandAcSymbols() {
  std::vector<uint8_t> symbols = {0x00, 0xF0};
  for (int r = 0; r < 16; ++r) {
    for (int s = 1; s <= 10; ++s) symbols.push_back(static_cast<uint8_t>(r << 4 | s));
  }
  return symbols;
}

inline int Category(int value) {
  int s = 0;
  for (int a = std::abs(value); a != 0; a >>= 1) ++s;
  return s;
}

// The value's extra bits: v itself when positive, v - 1 in s bits when negative.
inline uint32_t ExtraBits(int value, int s) {
  return static_cast<uint32_t>(value >= 0 ? value : value + (1 << s) - 1);
}

inline void PutBlock(BitWriter& out, const HandBlock& block, int& predictor,
                     const std::vector<uint8_t>& acSymbols) {
  int coefficients[64] = {};
  for (const auto& [k, v] : block) coefficients[k] = v;
  const int difference = coefficients[0] - predictor;
  predictor = coefficients[0];
  const int s = Category(difference);
  out.Put(static_cast<uint32_t>(s), 4);
  if (s > 0) out.Put(ExtraBits(difference, s), s);
  auto code = [&](uint8_t symbol) {
    for (size_t i = 0; i < acSymbols.size(); ++i) {
      if (acSymbols[i] == symbol) return static_cast<uint32_t>(i);
    }
    std::abort();
  };
  int run = 0;
  for (int k = 1; k < 64; ++k) {
    if (coefficients[k] == 0) {
      ++run;
      continue;
    }
    for (; run >= 16; run -= 16) out.Put(code(0xF0), 8);
    const int size = Category(coefficients[k]);
    out.Put(code(static_cast<uint8_t>(run << 4 | size)), 8);
    out.Put(ExtraBits(coefficients[k], size), size);
    run = 0;
  }
  if (run > 0) out.Put(code(0x00), 8);
}

inline Bytes WriteHandStream(const HandStream& h) {
  Bytes out = {0xFF, 0xD8};
  Bytes dqt;
  for (size_t t = 0; t < h.tables.size(); ++t) {
    dqt.push_back(static_cast<uint8_t>((h.sixteenBit ? 0x10 : 0x00) | t));
    for (uint16_t q : h.tables[t]) {
      if (h.sixteenBit) dqt.push_back(static_cast<uint8_t>(q >> 8));
      dqt.push_back(static_cast<uint8_t>(q));
    }
  }
  out = Concat(out, Segment(0xDB, dqt));
  Bytes sof = {8, uint8_t(h.height >> 8), uint8_t(h.height), uint8_t(h.width >> 8),
               uint8_t(h.width), uint8_t(h.components.size())};
  for (size_t c = 0; c < h.components.size(); ++c) {
    sof.insert(sof.end(), {uint8_t(c + 1), h.components[c].factors, h.components[c].table});
  }
  out = Concat(out, Segment(0xC0, sof));
  Bytes dc = {0x00};
  for (int length = 1; length <= 16; ++length) dc.push_back(length == 4 ? 12 : 0);
  for (int s = 0; s < 12; ++s) dc.push_back(static_cast<uint8_t>(s));
  const std::vector<uint8_t> acSymbols = HandAcSymbols();
  Bytes ac = {0x10};
  for (int length = 1; length <= 16; ++length) {
    ac.push_back(length == 8 ? static_cast<uint8_t>(acSymbols.size()) : 0);
  }
  ac.insert(ac.end(), acSymbols.begin(), acSymbols.end());
  out = Concat(out, Segment(0xC4, Concat(dc, ac)));
  if (h.restartInterval != 0) {
    out = Concat(out, Segment(0xDD, {uint8_t(h.restartInterval >> 8), uint8_t(h.restartInterval)}));
  }
  Bytes sos = {uint8_t(h.components.size())};
  for (size_t c = 0; c < h.components.size(); ++c) sos.insert(sos.end(), {uint8_t(c + 1), 0x00});
  sos.insert(sos.end(), {0, 63, 0});
  out = Concat(out, Segment(0xDA, sos));

  // Blocks per MCU of each component, for the predictors.
  std::vector<int> owners;
  for (size_t c = 0; c < h.components.size(); ++c) {
    const int count = h.components.size() == 1
                          ? 1
                          : (h.components[c].factors >> 4) * (h.components[c].factors & 15);
    owners.insert(owners.end(), count, static_cast<int>(c));
  }
  BitWriter bits;
  std::vector<int> predictors(h.components.size(), 0);
  uint8_t restarts = 0;
  for (size_t b = 0; b < h.blocks.size(); ++b) {
    PutBlock(bits, h.blocks[b], predictors[owners[b % owners.size()]], acSymbols);
    const size_t mcu = b / owners.size();
    if ((b + 1) % owners.size() == 0 &&
        std::find(h.restartsAfter.begin(), h.restartsAfter.end(), mcu) != h.restartsAfter.end()) {
      bits.Marker(static_cast<uint8_t>(0xD0 + restarts++ % 8));
      for (int& p : predictors) p = 0;
    }
  }
  out = Concat(out, bits.Finish());
  return Concat(out, {0xFF, 0xD9});
}

}  // namespace lumio::test
