/*
 * Turns the code counts and symbols of a DHT segment into three forms, each derived from the one
 * before: length ranges with a symbol list, a lookahead from leading bits to a symbol, and a
 * lookahead from the same bits to a finished coefficient. A change to the length tables therefore
 * has to be followed by both rebuilds, in that order. The parser does this for each table it
 * defines, and BuildAllLookahead does it for the whole record.
 */
#include "codecs/jpeg/jpeg_huffman.h"

#include "base/byte_reader.h"

namespace lumio {
namespace {

// A smallest code of 0xFFFF above a largest of 0 makes the range empty, and lets the first code of
// a length lower both minimums in DefineTable.
void ClearTable(JpegCodeLength* lengths, JpegCode* symbols, int capacity) {
  for (int i = 0; i < capacity; ++i) symbols[i] = {0, 0};
  for (int k = 0; k < 16; ++k) lengths[k] = {0, 0, 0xFFFF, 0xFFFF};
}

// Canonical codes: lengths 1 to 16 in turn, consecutive codes within a length, one more bit
// after each length. Symbols beyond the table's capacity get codes but are not stored.
void DefineTable(JpegCodeLength* lengths, JpegCode* symbols, int capacity, bool keepLowNibble,
                 const uint8_t* counts, const uint8_t* values) {
  ClearTable(lengths, symbols, capacity);
  uint16_t code = 0;
  int index = 0;
  for (int k = 0; k < 16; ++k) {
    JpegCodeLength& e = lengths[k];
    for (int n = 0; n < counts[k]; ++n) {
      if (e.firstIndex > index) e.firstIndex = static_cast<uint16_t>(index);
      if (e.smallestCode > code) e.smallestCode = code;
      // Once a 16-bit code exists, its length claims everything from its smallest code up, so
      // matching ends there even on bits that have no symbol.
      e.largestCode = k == 15 ? uint16_t{0xFFFF} : code;
      e.endIndex = static_cast<uint16_t>(index + 1);
      if (index < capacity) {
        const uint8_t v = values[index];
        symbols[index] = {code, static_cast<uint16_t>(keepLowNibble ? (v & 15) : v)};
      }
      ++code;
      ++index;
    }
    // If 00 is the only two-bit code, the next code 01 becomes 010, the first of three bits.
    code = static_cast<uint16_t>(code << 1);
  }
}

// Entry p of the lookahead answers what bit-by-bit matching does with the bits of p: the first
// length whose entry claims the code read so far ends the match.
void BuildLookahead(const HuffmanTableView& t, uint16_t* lookahead) {
  constexpr int kBits = kJpegLookaheadBits;
  for (int p = 0; p < (1 << kBits); ++p) lookahead[p] = 0;
  for (int k = 0; k < kBits; ++k) {
    const JpegCodeLength& e = t.lengths[k];
    const uint32_t top = (1u << (k + 1)) - 1;
    // Overfull counts can push codes past what k + 1 bits can hold; no bit pattern reaches those,
    // and indexing with them would leave the lookahead.
    if (e.smallestCode > e.largestCode || e.smallestCode > top) continue;
    const uint32_t last = e.largestCode < top ? e.largestCode : top;
    const int spread = kBits - (k + 1);
    for (uint32_t code = e.smallestCode; code <= last; ++code) {
      const int symbol = SymbolOfCode(t, k, code);
      const uint16_t entry = static_cast<uint16_t>(
          ((k + 1) << 8) | (symbol == kNoSymbol ? kLookNone : static_cast<uint16_t>(symbol)));
      // The three-bit code 101 has spread 7 and fills entries 640 to 767, one for each value of
      // the bits after it.
      for (uint32_t p = code << spread; p < ((code + 1) << spread); ++p) {
        // Lengths run from short to long, so an entry already set belongs to a shorter match and
        // must stay.
        if (lookahead[p] == 0) lookahead[p] = entry;
      }
    }
  }
}

void BuildCoefficients(const uint16_t* lookahead, int32_t* coefficients) {
  constexpr int kBits = kJpegLookaheadBits;
  for (int p = 0; p < (1 << kBits); ++p) {
    coefficients[p] = 0;
    const uint16_t entry = lookahead[p];
    const int symbol = LookSymbol(entry);
    // An unmatched entry of 0 would read as symbol 0, so it needs its own test.
    if (entry == 0 || symbol == kNoSymbol) continue;
    const int codeBits = LookLength(entry);
    const int size = symbol & 15;
    if (codeBits + size > kBits) continue;
    // Symbols without a magnitude (end of block, runs) carry the value 0.
    int32_t value = 0;
    if (size > 0) {
      value = (p >> (kBits - codeBits - size)) & ((1 << size) - 1);
      // A leading 0 bit marks a negative value: with size 2, bits 10 stay 2, while 01 becomes 1 -
      // 3 = -2.
      if ((value >> (size - 1)) == 0) value -= (1 << size) - 1;
    }
    coefficients[p] = static_cast<int32_t>(static_cast<uint32_t>(value) << 16) | (symbol << 8) |
                      (codeBits << 4) | (codeBits + size);
  }
}

void BuildDcTable(JpegDecoder& d, int table) {
  BuildLookahead(DcTable(d, table), d.dcLookahead[table]);
  BuildCoefficients(d.dcLookahead[table], d.dcCoefficients[table]);
}

void BuildAcTable(JpegDecoder& d, int table) {
  BuildLookahead(AcTable(d, table), d.acLookahead[table]);
  BuildCoefficients(d.acLookahead[table], d.acCoefficients[table]);
}

}  // namespace

void ParseHuffmanTables(JpegDecoder& d, const uint8_t* data, const uint8_t* dataEnd,
                        uint32_t segmentLength) {
  const ByteReader in = ByteReader::Between(data, dataEnd);
  // A length below 2 gives 0 instead of wrapping; the loop still tries one table, since its
  // condition comes last.
  const size_t limit = segmentLength >= 2 ? segmentLength - 2 : 0;
  size_t offset = 0;
  do {
    if (!in.Holds(offset, 17)) return;
    const uint8_t kind = data[offset];
    const int tc = kind >> 4;
    const int th = kind & 15;
    if (tc > 1 || th > 3) return;
    const uint8_t* counts = data + offset + 1;
    size_t total = 0;
    for (int k = 0; k < 16; ++k) total += counts[k];
    // Tables are replaced only after their symbols are known to lie within the data; a failure
    // here keeps the tables defined earlier in the segment.
    if (!in.Holds(offset + 17, total)) return;
    if (tc == 0) {
      d.tableFlags |= kJpegDefinedDcTable;
      DefineTable(d.dcLengths[th], d.dcSymbols[th], kJpegDcSymbols, true, counts, counts + 16);
      BuildDcTable(d, th);
    } else {
      d.tableFlags |= kJpegDefinedAcTable;
      DefineTable(d.acLengths[th], d.acSymbols[th], kJpegAcSymbols, false, counts, counts + 16);
      BuildAcTable(d, th);
    }
    offset += 17 + total;
  } while (offset < limit && offset < in.Size());
}

// Needed even for tables no segment defined: zeroed length entries claim the one-bit code 0
// without a symbol, whereas a zeroed lookahead would report no match.
void BuildAllLookahead(JpegDecoder& d) {
  for (int t = 0; t < kJpegTables; ++t) {
    BuildDcTable(d, t);
    BuildAcTable(d, t);
  }
}

}  // namespace lumio
