/*
 * Decodes caption text one code point at a time and lays the glyphs out on a single line with
 * FreeType. Measure and Render walk the text with the same decoding, skipping and advance
 * rounding, so the measured width equals the distance the pen travels. Both reuse the face's one
 * glyph slot, which each load overwrites.
 */
#include "platform/framebuffer/caption_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace lumio {
namespace {

// 26.6 fixed point to whole pixels, rounding up.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  // The number of continuation bytes the lead asks for; 0xC0, 0xC1 and bytes above 0xF4 cannot
  // begin valid UTF-8 and get 0.
  const size_t extra = lead >= 0xF0 && lead <= 0xF4   ? 3
                       : lead >= 0xE0 && lead <= 0xEF ? 2
                       : lead >= 0xC2 && lead <= 0xDF ? 1
                                                      : 0;
  // ASCII, or a byte that cannot start a complete sequence here, stands for itself.
  if (extra == 0 || pos + extra >= text.size()) return byte(pos++);
  // Keeps the lead's payload bits. For E2 82 AC that is 2, and six more bits from each following
  // byte make 0x20AC.
  char32_t code = lead & (0x3F >> extra);
  for (size_t i = 1; i <= extra; ++i) {
    const uint8_t next = byte(pos + i);
    // Only the lead is consumed here, so the bytes after it are decoded again on their own.
    if ((next & 0xC0) != 0x80) return byte(pos++);
    code = (code << 6) | (next & 0x3F);
  }
  pos += extra + 1;
  return code;
}

CaptionFont::CaptionFont(const std::string& fontPath, int pixelsPerEm) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  if (FT_New_Face(library_, fontPath.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    return;
  }
  // A face without a usable size is released, so that Loaded() also covers this failure.
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
    FT_Done_Face(face_);
    face_ = nullptr;
    return;
  }
  ascent_ = CeilPixels(face_->size->metrics.ascender);
  // FreeType gives the descender as a negative value below the baseline, hence the sign change.
  height_ = ascent_ + CeilPixels(-face_->size->metrics.descender);
}

CaptionFont::~CaptionFont() {
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool CaptionFont::LoadGlyph(char32_t codePoint, bool render) {
  const auto flags = static_cast<FT_Int32>(FT_LOAD_TARGET_NORMAL | (render ? FT_LOAD_RENDER : 0));
  return FT_Load_Char(face_, codePoint, flags) == 0;
}

TextSize CaptionFont::Measure(std::string_view text) {
  if (!Loaded()) return {};
  int width = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (LoadGlyph(NextCodePoint(text, pos), false)) width += CeilPixels(face_->glyph->advance.x);
  }
  return {width, height_};
}

void CaptionFont::Render(std::string_view text,
                         const std::function<void(int, int, uint8_t)>& ink) {
  if (!Loaded()) return;
  int penX = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (!LoadGlyph(NextCodePoint(text, pos), true)) continue;
    const FT_GlyphSlot glyph = face_->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    // Other bitmap formats draw nothing, but the pen still advances.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const int left = penX + glyph->bitmap_left;
      // bitmap_top counts upwards from the baseline, while rows here count downwards from the top
      // of the box.
      const int top = ascent_ - glyph->bitmap_top;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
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
