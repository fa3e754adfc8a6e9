// Identifiers of the module's resources, shared by the resource scripts and the code.
#pragma once

#define IDI_LUMIO 100

#define IDS_DESCRIPTION 1        // "LumioScreenSaver"
#define IDS_INI_FILE 1001        // "Lumio.ini"
#define IDS_APP_NAME 1002        // "ScreenSaver"
#define IDS_INI_SECTION 1007     // "Screen Saver.Lumio"
#define IDS_NO_HELP_MEMORY 1008  // "Insufficient memory for help application."
#define IDS_HELP_FILE 1009       // "Lumio.hlp"
