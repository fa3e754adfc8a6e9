// A TrueType font rasterised with FreeType, for the captions of the software display: text is
// measured and drawn the way GDI's text extent and text output do, one line in a box whose
// height is the font's ascent plus descent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/display.h"

// FreeType's handle types, declared here so its headers stay inside caption_font.cpp.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace lumio {

// Debian's fonts-dejavu-core.
inline constexpr char kDefaultCaptionFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels per em; the line is then 14 pixels high, close to the Windows dialog font.
inline constexpr int kDefaultCaptionPixels = 11;

class CaptionFont {
 public:
  CaptionFont(const std::string& fontPath, int pixelsPerEm);
  ~CaptionFont();
  CaptionFont(const CaptionFont&) = delete;
  CaptionFont& operator=(const CaptionFont&) = delete;

  // False when the font file could not be opened; then every text measures 0 x 0.
  bool Loaded() const { return face_ != nullptr; }

  // Sum of the glyph advances by the line height. Text is UTF-8; a byte that does not start a
  // valid sequence stands for the Latin-1 character of its value.
  TextSize Measure(std::string_view text);

  // Calls ink(x, y, coverage) for every pixel a glyph touches, relative to the top-left corner
  // of the text's box; coverage 255 is solid ink.
  void Render(std::string_view text, const std::function<void(int, int, uint8_t)>& ink);

 private:
  // Loads the hinted glyph of codePoint into the face's slot; false when it has none.
  bool LoadGlyph(char32_t codePoint, bool render);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int ascent_ = 0;
  int height_ = 0;
};

// The code point starting at text[pos], advancing pos past it.
char32_t NextCodePoint(std::string_view text, size_t& pos);

}  // namespace lumio
