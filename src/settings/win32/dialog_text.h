// The dialogs' texts: UTF-8 inside, wide at the controls, so paths in any script are shown and
// read back whatever the ANSI code page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace lumio {

void SetDialogText(HWND dialog, int control, std::string_view text);

// The control's text, at most capacity - 1 characters.
std::string DialogText(HWND dialog, int control, size_t capacity);

// String resource id in the user's interface language (English when there is none in it).
std::wstring ResourceText(HINSTANCE instance, int id);

}  // namespace lumio
