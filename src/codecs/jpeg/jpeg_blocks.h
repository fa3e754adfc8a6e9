// Decoding one block of entropy-coded data, sequential or progressive, with either bit reader.
// Each returns true when the block end interrupted the run of blocks (restart marker, stop or
// the end of the data).
#pragma once

#include <bit>
#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_huffman.h"
#include "codecs/jpeg/jpeg_simd.h"

namespace lumio {

struct BlockTables {
  HuffmanTableView dc;
  HuffmanTableView ac;
  const uint16_t* quantisation;
};

inline BlockTables TablesOfComponent(const JpegDecoder& d, int component) {
  return {DcTable(d, TableIndex(d.tableSelectors[component].dc)),
          AcTable(d, TableIndex(d.tableSelectors[component].ac)),
          d.quantisationTables[TableIndex(d.quantisationSelectors[component])]};
}

// Coefficient indexes never pass 63, whatever the scan header says.
inline int SpectralEnd(const JpegDecoder& d) { return d.spectralEnd < 63 ? d.spectralEnd : 63; }

// Sequential block. FirstPass receives the dequantised coefficients: Clear() when the block
// starts from nothing (spectral start 0), Dc(d) for the DC term, Ac(k, d) for zig-zag index k.
// Codes that match no symbol leave the DC predictor alone and pass over one AC position.
// The reader is worked on as a local copy: stores to the pass cannot alias it, so its state
// stays in registers.
template <class Reader, class FirstPass>
bool DecodeSequentialBlock(Reader& source, const JpegDecoder& d, const BlockTables& t,
                           int16_t& predictor, FirstPass& pass) {
  Reader reader = source;
  if (d.spectralStart == 0) {
    pass.Clear();
    predictor = static_cast<int16_t>(predictor + reader.DecodeDc(t.dc));
    pass.Dc(static_cast<uint32_t>(predictor) * t.quantisation[0]);
  }
  const int end = SpectralEnd(d);
  int k = 1;
  while (k <= end) {
    const AcStep step = reader.DecodeAc(t.ac, end - k);
    if (step.symbol == kNoSymbol) {
      ++k;
      continue;
    }
    if (step.symbol == 0) break;
    k += step.symbol >> 4;
    if (k > end) break;
    if ((step.symbol & 15) != 0) {
      pass.Ac(k, static_cast<uint32_t>(step.value) * t.quantisation[k]);
    }
    ++k;
  }
  const bool interrupted = reader.CheckBlockEnd();
  source = reader;
  return interrupted;
}

template <class Reader>
void CorrectionBit(Reader& reader, int16_t* coefficients, int k, int bit) {
  if (reader.ReadBit() == 0) return;
  const int16_t c = coefficients[k];
  coefficients[k] = static_cast<int16_t>(c > 0 ? c + bit : c - bit);
}

// Bit k set: coefficients[k] of a block of 64 is not zero.
inline uint64_t NonZeroCoefficients(const int16_t* coefficients) {
  uint64_t mask = 0;
#if LUMIO_X86_SIMD
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 16) {
    auto zeros = [&](int at) {
      return _mm_cmpeq_epi16(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + at)), zero);
    };
    const int bits = _mm_movemask_epi8(_mm_packs_epi16(zeros(i), zeros(i + 8)));
    mask |= static_cast<uint64_t>(~bits & 0xFFFF) << i;
  }
#else
  for (int k = 0; k < 64; ++k) mask |= static_cast<uint64_t>(coefficients[k] != 0) << k;
#endif
  return mask;
}

// A correction never makes a coefficient zero, so the mask taken first stays right.
template <class Reader>
void CorrectRange(Reader& reader, int16_t* coefficients, int from, int to, int bit) {
  const uint64_t range = (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
  for (uint64_t m = NonZeroCoefficients(coefficients) & range; m != 0; m &= m - 1) {
    CorrectionBit(reader, coefficients, std::countr_zero(m), bit);
  }
}

// Progressive block of the current scan, coefficients in zig-zag order and not dequantised.
// Unlike the sequential block this one works on the caller's reader: too much of it is out of
// line for a copy to stay in registers, and copying the spilled copy back stalls each block.
template <class Reader>
bool DecodeProgressiveBlock(Reader& reader, JpegDecoder& d, const HuffmanTableView& dc,
                            const HuffmanTableView& ac, int16_t& predictor, int16_t* coefficients) {
  if (d.endOfBandRun > 0 && d.spectralStart > 0 && d.approximationHigh == 0) {
    // Inside an end-of-band run of a first AC scan the block reads nothing.
    --d.endOfBandRun;
    return reader.CheckBlockEnd();
  }
  const int end = SpectralEnd(d);
  const int bit = 1 << d.approximationLow;
  const bool refining = d.approximationHigh != 0;
  int first = d.spectralStart;
  if (first == 0) {
    if (refining) {
      if (reader.ReadBit()) coefficients[0] = static_cast<int16_t>(coefficients[0] + bit);
    } else {
      for (int k = 0; k < 64; ++k) coefficients[k] = 0;
      predictor = static_cast<int16_t>(predictor + reader.DecodeDc(dc) * bit);
      coefficients[0] = predictor;
    }
    first = 1;
  }
  // Refinement passes over zero coefficients, correcting the non-zero ones on the way; false
  // when the scan's band ends first.
  int k = first;
  auto skipZeros = [&](int zeros) {
    while (zeros > 0) {
      if (k > end) return false;
      if (coefficients[k] != 0) {
        CorrectionBit(reader, coefficients, k, bit);
      } else {
        --zeros;
      }
      ++k;
    }
    --k;
    return true;
  };
  if (end >= first) {
    if (d.endOfBandRun > 0) {
      if (refining) CorrectRange(reader, coefficients, first, end, bit);
    } else {
      while (k <= end) {
        // Every run fits in the room of 15: the value always comes with its code.
        const AcStep step = reader.DecodeAc(ac, 15);
        const int rs = step.symbol;
        if (rs == kNoSymbol) {
          ++k;
          continue;
        }
        const int run = rs >> 4;
        const int size = rs & 15;
        if (size == 0 && run == 15) {
          if (refining) {
            if (!skipZeros(16)) break;
          } else {
            k += 15;
          }
          if (k > end) break;
          ++k;
          continue;
        }
        if (size == 0) {
          int32_t length = 1 << run;
          for (int i = run - 1; i >= 0; --i) length += reader.ReadBit() << i;
          d.endOfBandRun = length;
          if (refining) CorrectRange(reader, coefficients, k, end, bit);
          break;
        }
        const int32_t value = step.value;
        if (refining) {
          if (!skipZeros(run + 1)) break;
        } else {
          k += run;
        }
        if (k > end) break;
        coefficients[k] = static_cast<int16_t>(value * bit);
        ++k;
      }
    }
  }
  if (d.endOfBandRun > 0) --d.endOfBandRun;
  return reader.CheckBlockEnd();
}

}  // namespace lumio
