// The two bit readers of the entropy-coded data. Both load bytes the same way: a 0xFF byte
// is data and the byte after it (the stuffed 0x00 of valid data) is passed over unexamined.
// Past the end of the data both supply zero bits and mark the decoder as exhausted, which
// ends the piece after the current block.
//
// LiteralBitReader keeps its state in the decoder record and reads a bit at a time.
// FastBitReader keeps up to 64 bits in a register and resolves Huffman codes through the
// lookahead tables; at block ends it answers the position the literal reader would have, so
// marker handling and everything after it come out the same.
#pragma once

#include <bit>
#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_huffman.h"

namespace lumio {

// The reader state the marker test and the scan probe work on: position is the next byte not
// yet loaded, bitMask the next unread bit of currentByte (0 when it is used up).
struct LiteralState {
  const uint8_t* position;
  uint8_t currentByte;
  uint8_t bitMask;
};

enum class BlockEnd { Continue, Fence, Restart, Stop };

// The marker test after every block, on the first byte not yet loaded; unreadCount and
// unreadBits are the bits of the current byte not yet used (low bits of unreadBits).
//
// A restart marker clears the end-of-band run and the predictors; the caller drops the rest of
// the current byte and moves past the marker. Blocks may take only a few bits, so the marker
// can already be the next byte while the interval's last blocks still lie in the current one:
// the unread bits are taken as the padding that ends an interval only when there are none,
// when the block ends its interval, or, outside refinement scans, when they are all 1-bits (no
// block of a first scan is coded in 1-bits alone). Otherwise the following blocks are decoded
// from them first (Fence), and the marker is taken at a later block end.
//
// Any marker other than RSTn, DHT, DRI and SOS ends the data: at once when the current byte is
// used up, otherwise the blocks still coded in its unread bits are decoded first (Fence).
//
// Fence: the reader may use the current byte's bits but loads nothing from the marker on; the
// caller re-reads its state.
inline BlockEnd ExamineBlockEnd(JpegDecoder& d, const uint8_t* position, int unreadCount,
                                uint32_t unreadBits) {
  const bool marker = d.end - position >= 2 && position[0] == 0xFF && position[1] != 0x00;
  const uint8_t code = marker ? position[1] : 0;
  const bool restart = code >= 0xD0 && code <= 0xD7;
  // Bits wanted beyond a fence at a restart marker: the interval ends there all the same.
  const bool pastRestartFence = restart && d.exhausted && position == d.scanEnd;
  if (d.exhausted && !pastRestartFence) {
    d.stop = 1;
    return BlockEnd::Stop;
  }
  if (!marker) return BlockEnd::Continue;
  if (restart) {
    const bool padding = pastRestartFence || unreadCount == 0 || d.intervalEnds ||
                         (d.approximationHigh == 0 && unreadBits == (1u << unreadCount) - 1);
    if (!padding) {
      if (d.scanEnd == position) return BlockEnd::Continue;
      d.scanEnd = position;
      return BlockEnd::Fence;
    }
    d.exhausted = false;
    d.scanEnd = d.end;
    d.endOfBandRun = 0;
    for (int16_t& p : d.dcPredictors) p = 0;
    return BlockEnd::Restart;
  }
  if (code == 0xC4 || code == 0xDA || code == 0xDD) return BlockEnd::Continue;
  if (unreadCount > 0) {
    if (d.scanEnd == position) return BlockEnd::Continue;
    d.scanEnd = position;
    return BlockEnd::Fence;
  }
  d.stop = 1;
  return BlockEnd::Stop;
}

// One AC step of a sequential block: the symbol (or kNoSymbol) and, when the symbol has a
// magnitude and its zero run stays within room more positions, the extended value.
struct AcStep {
  int symbol;
  int32_t value;
};

class LiteralBitReader {
 public:
  explicit LiteralBitReader(JpegDecoder& d) : d_(&d) {}

  int ReadBit() {
    if (d_->bitMask == 0) {
      d_->bitMask = 0x80;
      LoadByte();
    }
    const int bit = (d_->currentByte & d_->bitMask) != 0;
    d_->bitMask = static_cast<uint8_t>(d_->bitMask >> 1);
    return bit;
  }

  int32_t ReceiveExtend(int n) {
    int unread = std::bit_width(d_->bitMask);
    uint32_t value = d_->currentByte;
    while (unread < n) {
      LoadByte();
      value = value * 256 + d_->currentByte;
      unread += 8;
    }
    unread -= n;
    d_->bitMask = static_cast<uint8_t>((1u << unread) >> 1);
    value = (value >> unread) & ((1u << n) - 1);
    if ((value & (1u << (n - 1))) == 0) value -= (1u << n) - 1;
    return static_cast<int32_t>(value);
  }

  // Bit by bit: after each bit, the entry of that length decides, and its list range is
  // searched in order.
  int DecodeHuffman(const HuffmanTableView& t) {
    uint32_t code = 0;
    for (int k = 0; k < 16; ++k) {
      code |= static_cast<uint32_t>(ReadBit());
      if (LengthClaims(t, k, code)) {
        const JpegCodeLength& e = t.lengths[k];
        const int end = e.endIndex < t.capacity ? e.endIndex : t.capacity;
        for (int i = e.firstIndex; i < end; ++i) {
          if (t.symbols[i].code == code) return t.symbols[i].symbol;
        }
        return kNoSymbol;
      }
      code = (code << 1) & 0xFFFF;
    }
    return kNoSymbol;
  }

  // The DC difference of a block: 0 for a code without symbol or the symbol 0.
  int32_t DecodeDc(const HuffmanTableView& t) {
    const int symbol = DecodeHuffman(t);
    return symbol > 0 ? ReceiveExtend(symbol) : 0;
  }
  AcStep DecodeAc(const HuffmanTableView& t, int room) {
    const int symbol = DecodeHuffman(t);
    if (symbol <= 0 || (symbol & 15) == 0 || (symbol >> 4) > room) return {symbol, 0};
    return {symbol, ReceiveExtend(symbol & 15)};
  }

  // True when the block ended the run of blocks (restart marker or stop).
  bool CheckBlockEnd() {
    const int unread = std::bit_width(d_->bitMask);
    const BlockEnd result = ExamineBlockEnd(*d_, d_->position, unread,
                                            d_->currentByte & ((1u << unread) - 1));
    if (result == BlockEnd::Restart) {
      d_->bitMask = 0;
      d_->position += 2;
    }
    return result == BlockEnd::Restart || result == BlockEnd::Stop;
  }

  LiteralState State() const { return {d_->position, d_->currentByte, d_->bitMask}; }
  void SetState(const LiteralState& s) {
    d_->position = s.position;
    d_->currentByte = s.currentByte;
    d_->bitMask = s.bitMask;
  }
  void Finish() {}

 private:
  void LoadByte() {
    if (d_->position >= d_->scanEnd) {
      d_->exhausted = true;
      d_->currentByte = 0;
      return;
    }
    d_->currentByte = *d_->position++;
    if (d_->currentByte == 0xFF && d_->position < d_->scanEnd) ++d_->position;
  }

  JpegDecoder* d_;
};

class FastBitReader {
 public:
  explicit FastBitReader(JpegDecoder& d) : d_(&d) {
    SetState(LiteralState{d.position, d.currentByte, d.bitMask});
  }

  int ReadBit() {
    Ensure();
    const int bit = static_cast<int>(bits_ >> 63);
    Skip(1);
    return bit;
  }

  int32_t ReceiveExtend(int n) {
    Ensure();
    return ExtendLoaded(n);
  }

  int DecodeHuffman(const HuffmanTableView& t) {
    Ensure();
    return DecodeLoaded(t);
  }

  // A code and its extra bits take at most 16 + 15 bits, so once the register holds the 32
  // bits Ensure leaves, a table miss decodes both without loading again.
  int32_t DecodeDc(const HuffmanTableView& t) {
    Ensure();
    const int32_t entry = t.coefficients[bits_ >> (64 - kJpegLookaheadBits)];
    if (entry == 0) {
      const int symbol = DecodeLoaded(t);
      return symbol > 0 ? ExtendLoaded(symbol) : 0;
    }
    Skip(CoefficientBits(entry));
    return CoefficientValue(entry);
  }

  AcStep DecodeAc(const HuffmanTableView& t, int room) {
    Ensure();
    const int32_t entry = t.coefficients[bits_ >> (64 - kJpegLookaheadBits)];
    if (entry == 0) {
      const int symbol = DecodeLoaded(t);
      if (symbol <= 0 || (symbol & 15) == 0 || (symbol >> 4) > room) return {symbol, 0};
      return {symbol, ExtendLoaded(symbol & 15)};
    }
    const int symbol = CoefficientSymbol(entry);
    if ((symbol >> 4) > room) {
      Skip(CoefficientCodeBits(entry));
      return {symbol, 0};
    }
    Skip(CoefficientBits(entry));
    return {symbol, CoefficientValue(entry)};
  }

  bool CheckBlockEnd() {
    const int real = count_ - padding_;
    // When the next byte to load is still in the register, a marker needs it to be 0xFF.
    if (real >= 8 && static_cast<uint8_t>((bits_ << (real & 7)) >> 56) != 0xFF) return false;
    if (real < 0) d_->exhausted = true;
    const uint8_t* position = LiteralPosition();
    const int unread = real > 0 ? real & 7 : 0;
    const uint32_t unreadBits = unread > 0 ? static_cast<uint32_t>(bits_ >> (64 - unread)) : 0;
    const BlockEnd result = ExamineBlockEnd(*d_, position, unread, unreadBits);
    if (result == BlockEnd::Restart) Restart(position + 2);
    if (result == BlockEnd::Fence) SetState(State());
    return result == BlockEnd::Restart || result == BlockEnd::Stop;
  }

  // The next two bytes to load are both in the register and neither is 0xFF: no marker can
  // be met before a code completes.
  bool NoMarkerInNextTwoBytes() const {
    const int real = count_ - padding_;
    if (real < 16 + (real & 7)) return false;
    const uint64_t next = bits_ << (real & 7);
    return (next >> 56) != 0xFF && ((next >> 48) & 0xFF) != 0xFF;
  }

  LiteralState State() const {
    const int real = count_ - padding_;
    if (real <= 0) return {pos_, 0, 0};
    const int partial = real & 7;
    return {LiteralPosition(), static_cast<uint8_t>(partial ? bits_ >> (64 - partial) : 0),
            static_cast<uint8_t>(partial ? 1u << (partial - 1) : 0)};
  }

  void SetState(const LiteralState& s) {
    Restart(s.position);
    const int partial = std::bit_width(s.bitMask);
    if (partial > 0) {
      bits_ = static_cast<uint64_t>(s.currentByte & ((1u << partial) - 1)) << (64 - partial);
      count_ = partial;
    }
  }

  // Leaves the literal reader's state in the decoder record.
  void Finish() {
    if (count_ < padding_) d_->exhausted = true;
    const LiteralState s = State();
    d_->position = s.position;
    d_->currentByte = s.currentByte;
    d_->bitMask = s.bitMask;
  }

 private:
  void Restart(const uint8_t* position) {
    end_ = d_->scanEnd;
    pos_ = position;
    bits_ = 0;
    count_ = 0;
    padding_ = 0;
    stuffed_ = 0;
  }

  void Ensure() {
    if (count_ < 32) Fill();
  }

  // With at least 16 bits in the register.
  int32_t ExtendLoaded(int n) {
    uint32_t value = static_cast<uint32_t>(bits_ >> (64 - n));
    Skip(n);
    if ((value >> (n - 1)) == 0) value -= (1u << n) - 1;
    return static_cast<int32_t>(value);
  }

  // With at least 16 bits in the register: one code, by the lookahead table or, for a code
  // longer than its bits, by the length entries' claims on the first 10 to 16 bits, all tested
  // on the bits in place (taking them one at a time made a chain of shifts).
  int DecodeLoaded(const HuffmanTableView& t) {
    const uint16_t entry = t.lookahead[bits_ >> (64 - kJpegLookaheadBits)];
    if (entry != 0) {
      Skip(LookLength(entry));
      return LookSymbol(entry);
    }
    const uint32_t first = static_cast<uint32_t>(bits_ >> 48);
    for (int k = kJpegLookaheadBits; k < 16; ++k) {
      const uint32_t code = first >> (15 - k);
      if (LengthClaims(t, k, code)) {
        Skip(k + 1);
        return SymbolOfCode(t, k, code);
      }
    }
    Skip(16);
    return kNoSymbol;
  }

  void Skip(int n) {
    bits_ <<= n;
    count_ -= n;
  }

  // Tops the register up to at least 57 bits: eight bytes at a time while none of them is 0xFF,
  // otherwise byte by byte.
  void Fill() {
    if (end_ - pos_ >= 8) {
      uint64_t word = 0;
      for (int i = 0; i < 8; ++i) word = (word << 8) | pos_[i];
      const uint64_t inverted = ~word;
      const bool hasFF =
          ((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0;
      if (!hasFF) {
        const int bytes = (64 - count_) >> 3;
        const int filled = count_ + 8 * bytes;
        const uint64_t keep = filled >= 64 ? ~0ull : ~(~0ull >> filled);
        bits_ |= (word >> count_) & keep;
        count_ = filled;
        pos_ += bytes;
        stuffed_ <<= bytes;
        return;
      }
    }
    while (count_ <= 56) {
      uint64_t byte = 0;
      if (pos_ < end_) {
        byte = *pos_++;
        stuffed_ <<= 1;
        if (byte == 0xFF && pos_ < end_) {
          ++pos_;
          stuffed_ |= 1;
        }
      } else {
        padding_ += 8;
      }
      bits_ |= byte << (56 - count_);
      count_ += 8;
    }
  }

  // The first byte the literal reader would not have loaded yet: before the whole bytes still
  // unread in the register, each of which took two bytes of data when it was a stuffed 0xFF.
  const uint8_t* LiteralPosition() const {
    const int real = count_ - padding_;
    if (real <= 0) return pos_;
    const int whole = real >> 3;
    const uint64_t mask = whole >= 64 ? ~0ull : (1ull << whole) - 1;
    return pos_ - whole - std::popcount(stuffed_ & mask);
  }

  JpegDecoder* d_;
  const uint8_t* pos_ = nullptr;
  // The decoder's scanEnd, which only a block end changes; every block end that changes it
  // restarts the reader.
  const uint8_t* end_ = nullptr;
  uint64_t bits_ = 0;
  int count_ = 0;         // valid bits at the top of bits_
  int padding_ = 0;       // of those, zero bits supplied past the end of the data
  uint64_t stuffed_ = 0;  // bit i: the i-th most recently loaded byte was a stuffed 0xFF
};

}  // namespace lumio
