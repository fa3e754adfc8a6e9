// Huffman tables: building them from a DHT segment, matching a code the way the length tables
// define it, and the lookahead tables that resolve the first bits of the data in one step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

inline constexpr int kNoSymbol = -1;

// One table of either kind, as views into the decoder record.
struct HuffmanTableView {
  const JpegCodeLength* lengths;  // 16 entries, code lengths 1 to 16
  const JpegCode* symbols;
  int capacity;  // 16 for DC tables, 256 for AC tables
  const uint16_t* lookahead;
  const int32_t* coefficients;
};

inline HuffmanTableView DcTable(const JpegDecoder& d, int table) {
  return {d.dcLengths[table], d.dcSymbols[table], kJpegDcSymbols, d.dcLookahead[table],
          d.dcCoefficients[table]};
}
inline HuffmanTableView AcTable(const JpegDecoder& d, int table) {
  return {d.acLengths[table], d.acSymbols[table], kJpegAcSymbols, d.acLookahead[table],
          d.acCoefficients[table]};
}
inline int TableIndex(uint8_t selector) { return selector > 3 ? kJpegEmptyTable : selector; }

// The length entry of lengthIndex (0 for one-bit codes) claims code.
inline bool LengthClaims(const HuffmanTableView& t, int lengthIndex, uint32_t code) {
  const JpegCodeLength& e = t.lengths[lengthIndex];
  return e.smallestCode <= code && code <= e.largestCode;
}

// The symbol of code in the list range of a length that claims it, or kNoSymbol. Codes of one
// length are consecutive, so the direct index answers almost always; the scan covers tables
// whose codes ran past their length.
inline int SymbolOfCode(const HuffmanTableView& t, int lengthIndex, uint32_t code) {
  const JpegCodeLength& e = t.lengths[lengthIndex];
  const int first = e.firstIndex;
  const int end = e.endIndex < t.capacity ? e.endIndex : t.capacity;
  const uint32_t direct = first + ((code - e.smallestCode) & 0xFFFF);
  if (direct < static_cast<uint32_t>(end) && t.symbols[direct].code == code) {
    return t.symbols[direct].symbol;
  }
  for (int i = first; i < end; ++i) {
    if (t.symbols[i].code == code) return t.symbols[i].symbol;
  }
  return kNoSymbol;
}

// Lookahead entries: 0 when the first kJpegLookaheadBits bits complete no code length;
// otherwise the code length in bits 8 to 11 and either the symbol in bits 0 to 7 or kLookNone.
inline constexpr uint16_t kLookNone = 0x1000;
inline int LookLength(uint16_t entry) { return (entry >> 8) & 15; }
inline int LookSymbol(uint16_t entry) { return (entry & kLookNone) ? kNoSymbol : entry & 0xFF; }

// Coefficient entries, for an AC symbol whose code and extra bits together fit in the
// lookahead bits: the length of both in bits 0 to 3, the code's length in bits 4 to 7, the
// symbol in bits 8 to 15, the extended value (0 for a symbol without magnitude) in bits 16 to
// 31. Every code has at least one bit, so an entry is never 0.
inline int CoefficientBits(int32_t entry) { return entry & 15; }
inline int CoefficientCodeBits(int32_t entry) { return (entry >> 4) & 15; }
inline int CoefficientSymbol(int32_t entry) { return (entry >> 8) & 0xFF; }
inline int32_t CoefficientValue(int32_t entry) { return entry >> 16; }

// Parses the tables of a DHT segment whose first table byte is at data[0], reading no further
// than dataEnd and no further than segmentLength - 2 bytes for the start of a table. Sets the
// table flags and rebuilds the lookahead of every table it defines.
void ParseHuffmanTables(JpegDecoder& decoder, const uint8_t* data, const uint8_t* dataEnd,
                        uint32_t segmentLength);

// Rebuilds every lookahead table from the length tables.
void BuildAllLookahead(JpegDecoder& decoder);

}  // namespace lumio
