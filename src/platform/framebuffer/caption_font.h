// A TrueType font rasterised with FreeType, for the captions of the software display: text is
// measured and drawn the way GDI's text extent and text output do, one line in a box whose
// height is the font's ascent plus descent. A character the font has no glyph for is drawn in
// the font fontconfig offers for it (a CJK or symbol font), at the same size on the same
// baseline, so captions in any script keep the caption font's box.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/display.h"

// FreeType's handle types, declared here so its headers stay inside caption_font.cpp.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct _FcConfig;  // fontconfig's, likewise

namespace lumio {

// Debian's fonts-dejavu-core.
inline constexpr char kDefaultCaptionFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels per em; the line is then 14 pixels high, close to the Windows dialog font.
inline constexpr int kDefaultCaptionPixels = 11;

class CaptionFont {
 public:
  // With fallback off only the font file's own glyphs are drawn.
  CaptionFont(const std::string& fontPath, int pixelsPerEm, bool fallback = true);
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
  // The face that has codePoint: the caption font's, else a fallback face; null when none.
  FT_FaceRec_* FaceFor(char32_t codePoint);
  // The first scalable font fontconfig lists for sans-serif text that has codePoint, opened at
  // the caption size; null when none has it.
  FT_FaceRec_* FindFallback(char32_t codePoint);
  // Loads the hinted glyph of codePoint into its face's slot; that face, or null.
  FT_FaceRec_* LoadGlyph(char32_t codePoint, bool render);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int pixelsPerEm_ = 0;
  bool fallback_ = true;
  int ascent_ = 0;
  int height_ = 0;
  std::map<std::string, FT_FaceRec_*> fallbackFaces_;  // by file and face index; null: unusable
  std::map<char32_t, FT_FaceRec_*> faceOf_;             // the face chosen for each code point
  _FcConfig* fontConfig_ = nullptr;                      // loaded at the first missing glyph
};

}  // namespace lumio
