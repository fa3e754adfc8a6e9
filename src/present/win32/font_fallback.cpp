#include "present/win32/font_fallback.h"

#include <map>
#include <string>

namespace lumio {
namespace {

// Faces Windows itself falls back to for captions and dialogs, tried first, in this order;
// then every other font of the system in the order the system lists them.
constexpr const wchar_t* kPreferredFaces[] = {
    L"Segoe UI",       L"Tahoma",          L"Microsoft Sans Serif", L"Meiryo UI",
    L"MS UI Gothic",   L"Yu Gothic UI",    L"Microsoft YaHei UI",   L"Malgun Gothic",
    L"Segoe UI Symbol", L"Segoe UI Emoji",
};

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Units of the character at text[i]: a surrogate pair is one character.
size_t CharacterUnits(std::wstring_view text, size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// Whether the selected font has a glyph for every unit of character; unknown (a bitmap font
// may not answer) gives ifUnknown.
bool HasGlyphs(HDC dc, std::wstring_view character, bool ifUnknown) {
  WORD glyphs[2] = {};
  const int count = static_cast<int>(character.size());
  if (GetGlyphIndicesW(dc, character.data(), count, glyphs, GGI_MARK_NONEXISTING_GLYPHS) ==
      GDI_ERROR) {
    return ifUnknown;
  }
  for (int i = 0; i < count; ++i) {
    if (glyphs[i] == 0xFFFF) return false;
  }
  return true;
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) {
  const std::wstring face = font->lfFaceName;
  auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(list);
  // Vertical faces ("@...") and bitmap fonts are no fallback for a horizontal caption.
  if ((type & RASTER_FONTTYPE) != 0 || face.empty() || face[0] == L'@') return 1;
  for (const std::wstring& known : faces) {
    if (known == face) return 1;
  }
  faces.push_back(face);
  return 1;
}

// The faces to try, preferred ones first; listed once per process.
const std::vector<std::wstring>& FallbackFaces(HDC dc) {
  static const std::vector<std::wstring> faces = [dc] {
    std::vector<std::wstring> installed;
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&installed), 0);
    std::vector<std::wstring> ordered;
    for (const wchar_t* face : kPreferredFaces) {
      for (const std::wstring& known : installed) {
        if (known == face) ordered.push_back(known);
      }
    }
    for (const std::wstring& known : installed) {
      bool preferred = false;
      for (const wchar_t* face : kPreferredFaces) preferred |= known == face;
      if (!preferred) ordered.push_back(known);
    }
    return ordered;
  }();
  return faces;
}

// Fonts of each face at a cell height, made once and kept for the life of the process (a few
// faces at the one caption size).
HFONT FaceFont(const std::wstring& face, LONG cellHeight) {
  static std::map<std::pair<std::wstring, LONG>, HFONT> fonts;
  HFONT& font = fonts[{face, cellHeight}];
  if (font == nullptr) {
    LOGFONTW wanted{};
    wanted.lfHeight = cellHeight;  // positive: the cell height, as the DC's own font's
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfQuality = DEFAULT_QUALITY;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    font = CreateFontIndirectW(&wanted);
  }
  return font;
}

// The first fallback font with glyphs for character; null when none has them.
HFONT FallbackFor(HDC dc, std::wstring_view character, LONG cellHeight) {
  static std::map<std::pair<std::wstring, LONG>, HFONT> chosen;
  const auto key = std::make_pair(std::wstring(character), cellHeight);
  if (const auto found = chosen.find(key); found != chosen.end()) return found->second;
  HFONT answer = nullptr;
  const HGDIOBJ own = GetCurrentObject(dc, OBJ_FONT);
  for (const std::wstring& face : FallbackFaces(dc)) {
    HFONT font = FaceFont(face, cellHeight);
    if (font == nullptr) continue;
    SelectObject(dc, font);
    const bool has = HasGlyphs(dc, character, false);
    if (has) {
      answer = font;
      break;
    }
  }
  SelectObject(dc, own);
  chosen[key] = answer;
  return answer;
}

}  // namespace

std::vector<TextRun> SplitByFont(HDC dc, std::wstring_view text) {
  std::vector<TextRun> runs;
  TEXTMETRICW metrics{};
  const bool measured = GetTextMetricsW(dc, &metrics) != 0;
  for (size_t i = 0; i < text.size();) {
    const size_t units = CharacterUnits(text, i);
    const std::wstring_view character = text.substr(i, units);
    HFONT font = nullptr;
    if (measured && !HasGlyphs(dc, character, true)) font = FallbackFor(dc, character, metrics.tmHeight);
    if (!runs.empty() && runs.back().font == font) {
      runs.back().end = i + units;
    } else {
      runs.push_back({i, i + units, font});
    }
    i += units;
  }
  return runs;
}

}  // namespace lumio
