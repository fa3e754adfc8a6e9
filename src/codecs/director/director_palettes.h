// The built-in palettes of Director bitmap members, chosen by depth and palette id. Members of
// movie files and of cast files differ in one choice: an 8-bit member with an id the table
// does not list gets the colour cube in a movie and the grey ramp in a cast.
#pragma once

#include <cstdint>
#include <span>

namespace lumio {

enum class MemberSource { Movie, Cast };

// Built-in palette ids with a table of their own.
inline constexpr int32_t kPaletteCube = 0;
inline constexpr int32_t kPaletteHues = -1;
inline constexpr int32_t kPaletteGrey = -2;
inline constexpr int32_t kPaletteSoft = -3;
inline constexpr int32_t kPaletteStrong = -4;
inline constexpr int32_t kPaletteMixed = -5;
inline constexpr int32_t kPalettePastel = -6;
inline constexpr int32_t kPaletteSystemAlt = -100;
inline constexpr int32_t kPaletteSystem = -101;

// Fills rgb (0xRRGGBB values) with the palette of a depth-1, 2, 4 or 8 member: 2, 4, 16 or 256
// entries; rgb must hold them.
void BuiltInPalette(int32_t depth, int32_t paletteId, MemberSource source,
                    std::span<uint32_t> rgb);

}  // namespace lumio
