/*
 * Measures and rasterises one line of UTF-8 text with FreeType, borrowing glyphs from other
 * installed fonts where the caption font has none. Measure and Render both walk the text by code
 * point and get each glyph through LoadGlyph, which asks FaceFor for a face; FaceFor turns to
 * FindFallback at the first sight of a missing character. Two maps keep the outcome:
 * fallbackFaces_ owns the opened faces, while faceOf_ only points to them. A non-null face_ marks
 * the font as usable, and Measure and Render check it before anything else.
 */
#include "platform/framebuffer/caption_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/unicode_text.h"

namespace lumio {
namespace {

// 26.6 fixed point to whole pixels, rounding up.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// Glyph index 0 is FreeType's answer for a character the face does not map.
bool HasGlyph(FT_Face face, char32_t codePoint) { return FT_Get_Char_Index(face, codePoint) != 0; }

// The fonts of config for sans-serif text holding codePoint, best first. The caller destroys
// the set.
FcFontSet* FontsFor(FcConfig* config, char32_t codePoint) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codePoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to be made before FcFontSort, which expects a pattern already
  // completed by the configuration and the defaults.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  // The pattern holds its own reference to the character set, so both can be released here while
  // the returned set lives on.
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return fonts;
}

}  // namespace

CaptionFont::CaptionFont(const std::string& fontPath, int pixelsPerEm, bool fallback)
    : pixelsPerEm_(pixelsPerEm), fallback_(fallback) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  if (FT_New_Face(library_, fontPath.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    return;
  }
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
    // The face is given up when it cannot be sized, so Loaded() reports false for this failure as
    // well.
    FT_Done_Face(face_);
    face_ = nullptr;
    return;
  }
  // Metrics are in 1/64 pixel: 653 becomes (653 + 63) >> 6 = 11. The descender is negative below
  // the baseline, hence the sign change before it is rounded up and added.
  ascent_ = CeilPixels(face_->size->metrics.ascender);
  height_ = ascent_ + CeilPixels(-face_->size->metrics.descender);
}

CaptionFont::~CaptionFont() {
  // Faces go before the library that made them. Those in faceOf_ are not released separately,
  // since they are the same pointers.
  for (const auto& [file, face] : fallbackFaces_) {
    if (face != nullptr) FT_Done_Face(face);
  }
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
  if (fontConfig_ != nullptr) FcConfigDestroy(fontConfig_);
}

FT_Face CaptionFont::FindFallback(char32_t codePoint) {
  // A configuration of its own, loaded at the first missing glyph and given back with the font
  // (fontconfig's shared one lives until the process ends).
  if (fontConfig_ == nullptr) fontConfig_ = FcInitLoadConfigAndFonts();
  if (fontConfig_ == nullptr) return nullptr;
  FcFontSet* fonts = FontsFor(fontConfig_, codePoint);
  if (fonts == nullptr) return nullptr;
  FT_Face found = nullptr;
  for (int i = 0; i < fonts->nfont && found == nullptr; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool scalable = FcFalse;
    // The sorted list ranks fonts by closeness and also holds ones without the character, so each
    // candidate's coverage is tested before its file is opened.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch ||
        FcCharSetHasChar(chars, codePoint) != FcTrue ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
      continue;
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const std::string key = reinterpret_cast<const char*>(file) + std::string(":") +
                            std::to_string(index);
    // The null entry goes in before the file is opened, so a font that cannot be opened or sized
    // is remembered and not tried again for the next character.
    auto [entry, added] = fallbackFaces_.try_emplace(key, nullptr);
    if (added) {
      FT_Face face = nullptr;
      if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) == 0) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm_)) == 0) {
          entry->second = face;
        } else {
          FT_Done_Face(face);
        }
      }
    }
    // The opened face is asked again, because its own character map decides what can be drawn.
    if (entry->second != nullptr && HasGlyph(entry->second, codePoint)) found = entry->second;
  }
  // file and chars point into this set, so it must outlive the loop; the map key is a copy.
  FcFontSetDestroy(fonts);
  return found;
}

FT_Face CaptionFont::FaceFor(char32_t codePoint) {
  if (HasGlyph(face_, codePoint) || !fallback_) return face_;
  auto [entry, added] = faceOf_.try_emplace(codePoint, nullptr);
  // A null answer is stored too, so a character that no font has costs one search and not one per
  // drawing.
  if (added) entry->second = FindFallback(codePoint);
  return entry->second;
}

FT_Face CaptionFont::LoadGlyph(char32_t codePoint, bool render) {
  // A character no font has takes the caption font's missing-glyph box, as before.
  FT_Face face = FaceFor(codePoint);
  if (face == nullptr) face = face_;
  const auto flags = static_cast<FT_Int32>(FT_LOAD_TARGET_NORMAL | (render ? FT_LOAD_RENDER : 0));
  return FT_Load_Char(face, codePoint, flags) == 0 ? face : nullptr;
}

TextSize CaptionFont::Measure(std::string_view text) {
  if (!Loaded()) return {};
  int width = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (const FT_Face face = LoadGlyph(NextCodePoint(text, pos), false)) {
      // Each advance is rounded up on its own, exactly as Render moves its pen, so the measured
      // width is where the pen ends. A glyph that fails to load adds nothing in either.
      width += CeilPixels(face->glyph->advance.x);
    }
  }
  return {width, height_};
}

void CaptionFont::Render(std::string_view text,
                         const std::function<void(int, int, uint8_t)>& ink) {
  if (!Loaded()) return;
  int penX = 0;
  for (size_t pos = 0; pos < text.size();) {
    const FT_Face face = LoadGlyph(NextCodePoint(text, pos), true);
    if (face == nullptr) continue;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Every face on the caption font's baseline.
      const int left = penX + glyph->bitmap_left;
      // bitmap_top counts upwards from the baseline, rows count downwards: with ascent 11 and
      // bitmap_top 8 the glyph starts at row 3. A fallback glyph taller than the ascent gives a
      // negative row, so ink must expect positions outside the box.
      const int top = ascent_ - glyph->bitmap_top;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        // The row is made signed because FreeType's pitch may be negative.
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
          if (line[column] != 0) {
            ink(left + static_cast<int>(column), top + static_cast<int>(row), line[column]);
          }
        }
      }
    }
    penX += CeilPixels(glyph->advance.x);
  }
}

}  // namespace lumio
