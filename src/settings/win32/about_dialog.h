// The About dialog: the module's icon, name and version.
#pragma once

#include <windows.h>

namespace lumio {

// Runs the About dialog modally over owner until OK or Cancel.
void RunAboutDialog(HINSTANCE instance, HWND owner);

}  // namespace lumio
