// Captions in any script on GDI: the parts of a text that the device context's font has no
// glyphs for are drawn in another of the system's fonts that has them.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace lumio {

// Characters [begin, end) of a text, drawn in font (null: the device context's own).
struct TextRun {
  size_t begin = 0;
  size_t end = 0;
  HFONT font = nullptr;
  // Non-zero: the run is one character above the BMP, drawn as this glyph of the font (GDI maps
  // text to glyphs one UTF-16 unit at a time, so such a character is looked up here).
  WORD glyph = 0;
};

// The text's runs. A text the device context's font draws whole is one run in that font, so
// such captions are drawn exactly as before. A character no font has stays in the DC's font.
std::vector<TextRun> SplitByFont(HDC dc, std::wstring_view text);

}  // namespace lumio
