/*
 * Wraps the UTF-8/UTF-16 converters for wstring callers and supplies the ANSI code page as the
 * reader of bytes that are not UTF-8.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include "platform/unicode_text.h"

namespace lumio {
namespace {

// The pointer casts between wchar_t and char16_t below rely on equal unit sizes.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

void AnsiToUtf16(std::string_view bytes, std::u16string& out) {
  const int size = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  // Bytes the code page cannot convert still yield one character each.
  if (units <= 0) return Latin1ToUtf16(bytes, out);
  // Appends: out already holds the text converted before this run.
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(units));
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(&out[at]), units);
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  const std::u16string wide = Utf16FromUtf8(text, AnsiToUtf16);
  return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

std::string Utf8FromWide(std::wstring_view text) {
  return Utf8FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

}  // namespace lumio
