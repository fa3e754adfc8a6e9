/*
 * Converts between UTF-8 and UTF-16, and measures or cuts UTF-8 text in UTF-16 units. Reading
 * UTF-8 goes through one strict decoder, which moves the position on even at a bad byte, so the
 * loops over it end. Conversion hands undecodable runs to the caller's legacy converter, while
 * counting and cutting take each such byte as one unit.
 */
#include "platform/unicode_text.h"

#include <cstdint>

namespace lumio {
namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

size_t Utf16Units(char32_t code) { return code >= 0x10000 ? 2 : 1; }

void AppendUtf16(char32_t code, std::u16string& out) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  // Twenty bits remain, split ten and ten: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

// pos must be below text.size(). Success moves it past the whole sequence, failure by one byte, so
// the next call retries at the following byte.
std::optional<char32_t> DecodeUtf8At(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only values past
  // U+10FFFF, so they get 0 like stray continuation bytes.
  const size_t extra = lead >= 0xF0 && lead <= 0xF4   ? 3
                       : lead >= 0xE0 && lead <= 0xEF ? 2
                       : lead >= 0xC2 && lead <= 0xDF ? 1
                                                      : 0;
  if (extra == 0 || pos + extra >= text.size()) {
    ++pos;
    return std::nullopt;
  }
  // Keeps the lead's 5, 4 or 3 payload bits: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
  char32_t code = lead & (0x3F >> extra);
  for (size_t i = 1; i <= extra; ++i) {
    const uint8_t next = byte(pos + i);
    if (!IsContinuation(next)) {
      ++pos;
      return std::nullopt;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // Shortest forms only, and nothing above U+10FFFF.
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return code;
}

char32_t NextCodePoint(std::string_view text, size_t& pos) {
  const size_t start = pos;
  if (const auto code = DecodeUtf8At(text, pos)) return *code;
  // A byte that does not decode counts as its own value, below 0x100, hence one UTF-16 unit.
  return static_cast<uint8_t>(text[start]);
}

void Latin1ToUtf16(std::string_view bytes, std::u16string& out) {
  for (const char c : bytes) out.push_back(static_cast<uint8_t>(c));
}

std::u16string Utf16FromUtf8(std::string_view text, const LegacyBytesToUtf16& legacy) {
  std::u16string out;
  out.reserve(text.size());
  size_t legacyStart = std::string_view::npos;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const auto code = DecodeUtf8At(text, pos);
    if (!code) {
      if (legacyStart == std::string_view::npos) legacyStart = start;
      continue;
    }
    // ASCII stays in a legacy run: in a double-byte code page it may be a trail byte (the
    // 0x5C of Shift-JIS 表), and every code page reads ASCII as itself.
    if (*code < 0x80 && legacyStart != std::string_view::npos) continue;
    // A decoded non-ASCII character ends the run, whose bytes must go out first to keep the text
    // in order.
    if (legacyStart != std::string_view::npos) {
      legacy(text.substr(legacyStart, start - legacyStart), out);
      legacyStart = std::string_view::npos;
    }
    AppendUtf16(*code, out);
  }
  if (legacyStart != std::string_view::npos) legacy(text.substr(legacyStart), out);
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    // An unpaired surrogate skips this step and is encoded alone as three bytes.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    AppendUtf8(code, out);
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t pos = 0; pos < text.size();) units += Utf16Units(NextCodePoint(text, pos));
  return units;
}

void CutToUtf16Length(std::string& text, size_t units) {
  size_t used = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    used += Utf16Units(NextCodePoint(text, pos));
    // Cuts before the character that would pass the limit, so a surrogate pair is never split:
    // with one unit left, U+1F600 is dropped whole.
    if (used > units) {
      text.resize(start);
      return;
    }
  }
}

}  // namespace lumio
