// Identifiers of the module's resources, shared by the resource scripts and the code.
#pragma once

#define IDI_LUMIO 100

#define IDS_DESCRIPTION 1        // "LumioScreenSaver"
#define IDS_INI_FILE 1001        // "Lumio.ini"
#define IDS_APP_NAME 1002        // "ScreenSaver"
#define IDS_INI_SECTION 1007     // "Screen Saver.Lumio"
#define IDS_NO_HELP_MEMORY 1008  // "Insufficient memory for help application."
#define IDS_HELP_FILE 1009       // "Lumio.hlp"

// Messages of the dialogs, in each language of the dialogs. String tables are kept in blocks of
// sixteen ids, and a language's block hides the whole block of another language: these ids stay
// clear of the blocks of the English-only strings above.
#define IDS_SAVE_FAILED 2100  // followed by the settings file's path

// Dialogs.
#define IDD_ABOUT 100
#define IDD_PICK_FOLDER 101
#define IDD_CONFIGURE 2003
#define IDD_MORE 2004

// Configuration dialog: search paths, their counts and sub-folder switches.
#define IDC_PATH2 3000
#define IDC_PATH1 3001
#define IDC_COUNT1 3002
#define IDC_COUNT2 3003
#define IDC_COUNT3 3004
#define IDC_PATH3 3011
#define IDC_SUB1 3019
#define IDC_SUB2 3020
#define IDC_SUB3 3021
#define IDC_PICK_PATH1 3027
#define IDC_PICK_PATH2 3028
#define IDC_LAST_FILE 3016

// Configuration dialog: zoom, trimming and timing.
#define IDC_STRETCH 3008
#define IDC_FULL 3009
#define IDC_LEVEL 3010
#define IDC_TRIM 3013
#define IDC_INTERVAL 3017
#define IDC_SHRINK 3033

// Configuration dialog: show switches.
#define IDC_REPEAT 3014
#define IDC_CONTINUED 3018
#define IDC_SLIDE 3022
#define IDC_NAME 3023
#define IDC_MOUSE 3024
#define IDC_DDRAW 3037

// Configuration dialog: file types.
#define IDC_BMP 3005
#define IDC_JPG 3006
#define IDC_PCT 3007
#define IDC_MOV 3012
#define IDC_AVI 3015
#define IDC_DIR 3025
#define IDC_PCD 3032
#define IDC_GIF 3034
#define IDC_CST 3035
#define IDC_TIF 3036
#define IDC_MAG 3038
#define IDC_AMP 3039
#define IDC_B 3040
#define IDC_DIB 3041
#define IDC_GLT 3042
#define IDC_RLE 3043
#define IDC_IBM 3044

// Configuration dialog: buttons and the six frames.
#define IDC_ABOUT 3026
#define IDC_FRAME_PATHS 3045
#define IDC_FRAME_LAST 3046
#define IDC_FRAME_ZOOM 3047
#define IDC_FRAME_SHOW 3048
#define IDC_FRAME_TYPES 3049
#define IDC_FRAME_OPTION 3050

// Configuration dialog: the button that opens the second dialog.
#define IDC_MORE 3051

// The second configuration dialog ("More..."), one control a setting.
#define IDC_MORE_PNG 3100
#define IDC_MORE_EXIF 3101
#define IDC_MORE_SMOOTH 3102
#define IDC_MORE_MONITORS 3103
#define IDC_MORE_ORDER 3104
#define IDC_MORE_KEYS 3105
#define IDC_MORE_SKIPFAILED 3106
#define IDC_MORE_EXCLUDE 3107
#define IDC_MORE_DATE_CAPTION 3108
#define IDC_MORE_BACKDROP 3109
#define IDC_MORE_FADE 3110
#define IDC_MORE_MOTION 3111

// Folder picker.
#define IDC_PICKED_PATH 3029
#define IDC_FILE_LIST 3030
#define IDC_FOLDER_TREE 3031
