// The two-pass fixed-point inverse DCT. Row blocks hold, per vertical frequency v, the
// transform along x scaled by 2^14 (entry 8v + x); the second pass gives samples scaled by
// 2^20 before the level shift. All sums wrap in 32 bits, so any grouping of the products
// gives the same values; the factored forms below are exact rearrangements of the literal
// ones.
#pragma once

#include <cstdint>

#include "base/cpu_features.h"

namespace lumio {

// Nearest integers to 2^14 * sqrt(2) * cos(k * pi / 16).
inline constexpr int32_t kC1 = 22725;
inline constexpr int32_t kC2 = 21407;
inline constexpr int32_t kC3 = 19266;
inline constexpr int32_t kC4 = 16384;
inline constexpr int32_t kC5 = 12873;
inline constexpr int32_t kC6 = 8867;
inline constexpr int32_t kC7 = 4520;

// Natural position (8 * row + column) of each zig-zag index.
extern const uint8_t kZigZagToNatural[64];
// kBasis[u][x]: the basis value of frequency u at position x.
inline constexpr int32_t kBasis[8][8] = {
    {kC4, kC4, kC4, kC4, kC4, kC4, kC4, kC4},     {kC1, kC3, kC5, kC7, -kC7, -kC5, -kC3, -kC1},
    {kC2, kC6, -kC6, -kC2, -kC2, -kC6, kC6, kC2}, {kC3, -kC7, -kC1, -kC5, kC5, kC1, kC7, -kC3},
    {kC4, -kC4, -kC4, kC4, kC4, -kC4, -kC4, kC4}, {kC5, -kC1, kC7, kC3, -kC3, -kC7, kC1, -kC5},
    {kC6, -kC2, kC2, -kC6, -kC6, kC2, -kC2, kC6}, {kC7, -kC5, kC3, -kC1, kC1, -kC3, kC5, -kC7}};

// Literal forms.
// Adds a dequantised coefficient at zig-zag index k to the row block, eight products.
void AddCoefficientToRows(int32_t* rows, int k, uint32_t dequantised);
// First pass over a whole block of stored coefficients (zig-zag order).
void InverseRowsDense(const uint16_t* quantisation, const int16_t* coefficients, int32_t* rows);
// Second pass; samples column by column (entry 8x + y).
void InverseColumns(const int32_t* rows, int32_t* samples);

// Factored forms.
// First pass of a block of dequantised coefficients in natural order, bit n of present telling
// whether coefficient n may be non-zero; rows without any become zero. narrow: every
// coefficient fits in 16 signed bits. The coefficients are left zero for the next block.
// Returns the mask of rows (bit v for row v) that may be non-zero.
uint8_t InverseRowsFactored(uint32_t* coefficients, uint64_t present, bool narrow, int32_t* rows);
// Second pass; samples row by row (entry 8y + x). Rows outside rowMask must be zero; their
// terms are left out.
void InverseColumnsFactored(const int32_t* rows, unsigned rowMask, int32_t* samples);
// The same passes in eight lanes (x86-64 with AVX2 only). The first may report rows as
// non-zero that are zero.
uint8_t InverseRowsAvx2(uint32_t* coefficients, uint64_t present, bool narrow, int32_t* rows);
void InverseColumnsAvx2(const int32_t* rows, unsigned rowMask, int32_t* samples);

// The first pass of the widest vectors the level allows.
using FactoredRows = uint8_t (*)(uint32_t*, uint64_t, bool, int32_t*);
FactoredRows FactoredRowsFor(CpuLevel level);

}  // namespace lumio
