#include "present/win32/font_fallback.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// A big-endian number of the table; 0 past its end.
uint32_t BigEndian(const std::vector<uint8_t>& table, size_t at, size_t bytes) {
  if (at > table.size() || table.size() - at < bytes) return 0;
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = (value << 8) | table[at + i];
  return value;
}

// The glyph of a code point above the BMP in the selected font, from the font's own character
// map (its format 12 subtable); 0 when it has none.
WORD SupplementaryGlyph(HDC dc, char32_t code) {
  constexpr DWORD kCmap = 0x70616D63;  // "cmap", as GetFontData takes a tag
  const DWORD size = GetFontData(dc, kCmap, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return 0;
  std::vector<uint8_t> cmap(size);
  if (GetFontData(dc, kCmap, 0, cmap.data(), size) != size) return 0;
  const uint32_t tables = BigEndian(cmap, 2, 2);
  for (uint32_t t = 0; t < tables; ++t) {
    const size_t record = 4 + 8 * static_cast<size_t>(t);
    const uint32_t platform = BigEndian(cmap, record, 2);
    const uint32_t encoding = BigEndian(cmap, record + 2, 2);
    const size_t at = BigEndian(cmap, record + 4, 4);
    // Unicode full repertoire: Windows (3, 10) or Unicode (0, 4 and 0, 6).
    const bool full = (platform == 3 && encoding == 10) || (platform == 0 && encoding >= 4);
    if (!full || BigEndian(cmap, at, 2) != 12) continue;
    const uint32_t groups = BigEndian(cmap, at + 12, 4);
    for (uint32_t g = 0; g < groups; ++g) {
      const size_t group = at + 16 + 12 * static_cast<size_t>(g);
      if (group + 12 > cmap.size()) break;
      const uint32_t first = BigEndian(cmap, group, 4);
      const uint32_t last = BigEndian(cmap, group + 4, 4);
      if (code < first || code > last) continue;
      const uint32_t glyph = BigEndian(cmap, group + 8, 4) + (code - first);
      return glyph <= 0xFFFF ? static_cast<WORD>(glyph) : 0;
    }
  }
  return 0;
}

char32_t CodePointOf(std::wstring_view pair) {
  return 0x10000 + ((static_cast<char32_t>(pair[0]) - 0xD800) << 10) + (pair[1] - 0xDC00);
}

// Whether the selected font has character: its glyph (0 for a BMP character it has, which GDI
// maps itself), or nullopt; a BMP character the font cannot be asked about counts as had when
// ifUnknown.
std::optional<WORD> GlyphOf(HDC dc, std::wstring_view character, bool ifUnknown) {
  if (character.size() == 2) {
    const WORD glyph = SupplementaryGlyph(dc, CodePointOf(character));
    if (glyph != 0) return glyph;
    return std::nullopt;
  }
  if (HasGlyphs(dc, character, ifUnknown)) return WORD{0};
  return std::nullopt;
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

// The first fallback font with character, and its glyph as GlyphOf gives it; a null font when
// none has it.
std::pair<HFONT, WORD> FallbackFor(HDC dc, std::wstring_view character, LONG cellHeight) {
  static std::map<std::pair<std::wstring, LONG>, std::pair<HFONT, WORD>> chosen;
  const auto key = std::make_pair(std::wstring(character), cellHeight);
  if (const auto found = chosen.find(key); found != chosen.end()) return found->second;
  std::pair<HFONT, WORD> answer{nullptr, 0};
  const HGDIOBJ own = GetCurrentObject(dc, OBJ_FONT);
  for (const std::wstring& face : FallbackFaces(dc)) {
    HFONT font = FaceFont(face, cellHeight);
    if (font == nullptr) continue;
    SelectObject(dc, font);
    if (const auto glyph = GlyphOf(dc, character, false)) {
      answer = {font, *glyph};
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
    TextRun run{i, i + units, nullptr, 0};
    if (const auto glyph = GlyphOf(dc, character, true)) {
      run.glyph = *glyph;
    } else if (measured) {
      std::tie(run.font, run.glyph) = FallbackFor(dc, character, metrics.tmHeight);
    }
    if (!runs.empty() && runs.back().font == run.font && runs.back().glyph == 0 &&
        run.glyph == 0) {
      runs.back().end = run.end;
    } else {
      runs.push_back(run);
    }
    i += units;
  }
  return runs;
}

}  // namespace lumio
