#include "settings/win32/dialog_text.h"

#include "platform/win32/wide_text.h"

namespace lumio {

void SetDialogText(HWND dialog, int control, std::string_view text) {
  SetDlgItemTextW(dialog, control, WideFromUtf8(text).c_str());
}

std::string DialogText(HWND dialog, int control, size_t capacity) {
  std::wstring text(capacity, L'\0');
  const UINT n = GetDlgItemTextW(dialog, control, text.data(), static_cast<int>(capacity));
  return Utf8FromWide(std::wstring_view(text.data(), n));
}

}  // namespace lumio
