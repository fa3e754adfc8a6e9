// The configuration dialog: every user-facing setting, the two folder pickers and About.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "settings/settings.h"

namespace lumio {

// What the dialog works on, handed to it as the creation parameter of the dialog box.
struct ConfigDialogTarget {
  HINSTANCE instance;  // holds the dialog templates
  Platform& platform;
  Settings& settings;  // edited in place; saved only when OK is pressed
};

// Runs dialog 2003 modally over owner (null for none); answers 1 for OK, 0 for Cancel.
INT_PTR RunConfigureDialog(ConfigDialogTarget& target, HWND owner);

// Loads the settings and shows them in the dialog's controls.
void FillDialog(HWND dialog, ConfigDialogTarget& target);
// Takes every control back into its setting, then clamps and saves the settings; a failed save
// is reported in a message box over the dialog that names the file.
void ReadDialog(HWND dialog, ConfigDialogTarget& target);

}  // namespace lumio

// The dialog procedure of dialog 2003, exported under this name. WM_INITDIALOG carries a
// ConfigDialogTarget* as its parameter.
extern "C" __declspec(dllexport) INT_PTR CALLBACK
    ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
