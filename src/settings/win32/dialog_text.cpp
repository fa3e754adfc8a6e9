/*
 * Moves text between UTF-8 strings and the wide Win32 control calls, and copies string resources
 * out of a module; no state is kept between calls.
 */
#include "settings/win32/dialog_text.h"

#include "platform/win32/wide_text.h"

namespace lumio {

void SetDialogText(HWND dialog, int control, std::string_view text) {
  SetDlgItemTextW(dialog, control, WideFromUtf8(text).c_str());
}

std::string DialogText(HWND dialog, int control, size_t capacity) {
  std::wstring text(capacity, L'\0');
  // n leaves out the terminator, so the view below drops the buffer's unused tail; an empty
  // control gives n = 0 and an empty string.
  const UINT n = GetDlgItemTextW(dialog, control, text.data(), static_cast<int>(capacity));
  return Utf8FromWide(std::wstring_view(text.data(), n));
}

std::wstring ResourceText(HINSTANCE instance, int id) {
  // A zero capacity asks for the resource's own text, which is not terminated.
  const wchar_t* text = nullptr;
  const int length =
      LoadStringW(instance, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

}  // namespace lumio
