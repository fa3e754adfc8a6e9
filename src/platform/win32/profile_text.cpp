/*
 * Turns profile values into the text written to an ANSI profile file, and back. Writing tries the
 * plain wide form first and falls back to an all-ASCII marked form; reading looks only at the
 * mark, so it needs no knowledge of which code page was in use at the write.
 */
#include "platform/win32/profile_text.h"

#include <windows.h>

#include <cstdint>

#include "platform/win32/wide_text.h"

namespace lumio {
namespace {

// Whether the ANSI code page holds text exactly: it converts there and back unchanged.
bool AnsiHolds(const std::wstring& text) {
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  BOOL lossy = FALSE;
  // Code pages such as UTF-7 take no default-character query.
  const UINT codePage = GetACP();
  BOOL* const lossyFlag = codePage == CP_UTF7 || codePage == CP_UTF8 ? nullptr : &lossy;
  // Without WC_NO_BEST_FIT_CHARS a look-alike letter could stand in for a missing one.
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                        nullptr, 0, nullptr, lossyFlag);
  // A failed conversion counts as not held, which sends ProfileFormOf to the marked form.
  if (bytes <= 0 || lossy) return false;
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), bytes,
                      nullptr, nullptr);
  // The extra unit lets a longer result show up as a differing count.
  std::wstring back(text.size() + 1, L'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(),
                                        static_cast<int>(back.size()));
  return units == size && back.compare(0, text.size(), text) == 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string MarkedUtf8(std::string_view value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string marked(kUtf8Mark);
  for (const char c : value) {
    // Unsigned, because a negative char would fail the 0x80 test and index kHex out of range.
    const auto byte = static_cast<uint8_t>(c);
    // "é" (C3 A9) gives "utf8:%C3%A9"; "%" itself gives "%25", so decoding is unambiguous.
    if (byte >= 0x80 || c == '%') {
      marked += '%';
      marked += kHex[byte >> 4];
      marked += kHex[byte & 15];
    } else {
      marked += c;
    }
  }
  return marked;
}

std::string UnmarkUtf8(std::string_view marked) {
  std::string value;
  for (size_t i = 0; i < marked.size(); ++i) {
    // Both digits must lie inside the text: a trailing "%4" is copied as it stands.
    const int high = marked[i] == '%' && i + 2 < marked.size() ? HexValue(marked[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(marked[i + 2]) : -1;
    if (low >= 0) {
      value += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      value += marked[i];
    }
  }
  return value;
}

std::wstring ProfileFormOf(std::string_view value) {
  const std::wstring wide = WideFromUtf8(value);
  // A value that itself starts with the mark is marked too, or reading would decode it: "utf8:a"
  // is stored as "utf8:utf8:a".
  if (!value.starts_with(kUtf8Mark) && AnsiHolds(wide)) return wide;
  return WideFromUtf8(MarkedUtf8(value));
}

std::string ValueOfProfileForm(std::wstring_view stored) {
  const std::string text = Utf8FromWide(stored);
  if (!std::string_view(text).starts_with(kUtf8Mark)) return text;
  return UnmarkUtf8(std::string_view(text).substr(kUtf8Mark.size()));
}

}  // namespace lumio
