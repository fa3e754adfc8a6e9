// The second configuration dialog ("More..."): the settings beyond the first dialog's, edited in
// the same record; the first dialog's OK saves them with the rest.
#pragma once

#include <windows.h>

#include "settings/settings.h"

namespace lumio {

// Runs the dialog modally over owner; OK takes its controls into settings (1), Cancel leaves the
// record as it was (0).
INT_PTR RunMoreDialog(HINSTANCE instance, HWND owner, Settings& settings);

// The dialog procedure of IDD_MORE. WM_INITDIALOG carries the Settings* it edits.
INT_PTR CALLBACK MoreDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lumio
