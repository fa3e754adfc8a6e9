#include "settings/win32/config_dialog.h"

#include <string>

#include "resource_ids.h"
#include "platform/win32/wide_text.h"
#include "settings/win32/about_dialog.h"
#include "settings/win32/dialog_text.h"
#include "settings/win32/folder_picker.h"
#include "settings/win32/more_dialog.h"

namespace lumio {
namespace {

constexpr char kSettingsDialogTitle[] = "Lumio";

// A control shown from and read back into one integer setting.
struct BoundSetting {
  int control;
  int Settings::*field;
};

constexpr BoundSetting kNumberEdits[] = {
    {IDC_COUNT1, &Settings::count1}, {IDC_COUNT2, &Settings::count2},
    {IDC_COUNT3, &Settings::count3}, {IDC_STRETCH, &Settings::stretch},
    {IDC_LEVEL, &Settings::level},   {IDC_INTERVAL, &Settings::interval},
};

constexpr BoundSetting kCheckBoxes[] = {
    {IDC_SUB1, &Settings::sub1},        {IDC_SUB2, &Settings::sub2},
    {IDC_SUB3, &Settings::sub3},        {IDC_FULL, &Settings::full},
    {IDC_SHRINK, &Settings::shrink},    {IDC_TRIM, &Settings::trim},
    {IDC_SLIDE, &Settings::slide},      {IDC_REPEAT, &Settings::repeat},
    {IDC_CONTINUED, &Settings::continued}, {IDC_MOUSE, &Settings::mouse},
    {IDC_DDRAW, &Settings::ddraw},
};

// The check box of each type switch, bound by the switch's key.
struct BoundTypeSwitch {
  int control;
  size_t typeSwitch;  // index of Settings::typeSwitches
};

constexpr BoundTypeSwitch kTypeSwitchBoxes[] = {
    {IDC_BMP, TypeSwitchIndex("bmp")}, {IDC_JPG, TypeSwitchIndex("jpg")},
    {IDC_GIF, TypeSwitchIndex("gif")}, {IDC_PCD, TypeSwitchIndex("pcd")},
    {IDC_TIF, TypeSwitchIndex("tif")}, {IDC_MAG, TypeSwitchIndex("mag")},
    {IDC_PCT, TypeSwitchIndex("pct")}, {IDC_DIR, TypeSwitchIndex("dir")},
    {IDC_CST, TypeSwitchIndex("cst")}, {IDC_AVI, TypeSwitchIndex("avi")},
    {IDC_MOV, TypeSwitchIndex("mov")}, {IDC_AMP, TypeSwitchIndex("amp")},
    {IDC_B, TypeSwitchIndex("b")},     {IDC_DIB, TypeSwitchIndex("dib")},
    {IDC_GLT, TypeSwitchIndex("glt")}, {IDC_RLE, TypeSwitchIndex("rle")},
    {IDC_IBM, TypeSwitchIndex("ibm")},
};

void ShowCheck(HWND dialog, int control, int value) {
  CheckDlgButton(dialog, control, value == 1 ? BST_CHECKED : BST_UNCHECKED);
}

int ReadCheck(HWND dialog, int control) {
  return IsDlgButtonChecked(dialog, control) == BST_CHECKED ? 1 : 0;
}

// The caption box says whether "name" is on; a checked box keeps the form the More dialog
// chose (1 or 2).
int ReadNameBox(HWND dialog, int name) {
  return ReadCheck(dialog, IDC_NAME) == 0 ? 0 : name != 0 ? name : 1;
}

std::string ReadEditText(HWND dialog, int control) {
  return DialogText(dialog, control, kPathBufferSize);
}

// A field that does not hold a signed number reads as 0.
int ReadEditNumber(HWND dialog, int control) {
  BOOL isNumber = FALSE;
  const auto value = static_cast<int>(GetDlgItemInt(dialog, control, &isNumber, TRUE));
  // An emptied level field gives 0 here, which ClampSettings then raises to 1; an emptied interval
  // stays 0, its lowest value.
  return isNumber ? value : 0;
}

// The picker writes the chosen folder straight into the record; its count starts over.
void PickSearchPath(HWND dialog, ConfigDialogTarget& target, std::string& path, int& count,
                    int pathEdit, int countEdit) {
  if (PickFolder(target.instance, dialog, path) != 1) return;
  SetDialogText(dialog, pathEdit, path);
  count = 0;
  SetDlgItemInt(dialog, countEdit, 0, TRUE);
}

// A save the system refused (a folder that cannot be written) would otherwise lose the
// settings without a word.
void ReportFailedSave(HWND dialog, ConfigDialogTarget& target) {
  const std::wstring text = ResourceText(target.instance, IDS_SAVE_FAILED) + L"\n" +
                            WideFromUtf8(target.platform.ProfileSavePath(kSettingsFile));
  MessageBoxW(dialog, text.c_str(), WideFromUtf8(kSettingsDialogTitle).c_str(),
              MB_OK | MB_ICONWARNING);
}

}  // namespace

void FillDialog(HWND dialog, ConfigDialogTarget& target) {
  Settings& s = target.settings;
  LoadSettings(target.platform, s);
  SetDialogText(dialog, IDC_PATH3, s.windowsDirectory);
  SetDialogText(dialog, IDC_PATH2, s.path2);
  SetDialogText(dialog, IDC_PATH1, s.path1);
  SetDialogText(dialog, IDC_LAST_FILE, s.last);
  for (const BoundSetting& edit : kNumberEdits) {
    SetDlgItemInt(dialog, edit.control, static_cast<UINT>(s.*edit.field), TRUE);
  }
  for (const BoundSetting& box : kCheckBoxes) ShowCheck(dialog, box.control, s.*box.field);
  ShowCheck(dialog, IDC_NAME, s.name != 0 ? 1 : 0);
  for (const BoundTypeSwitch& box : kTypeSwitchBoxes) {
    ShowCheck(dialog, box.control, s.typeSwitches[box.typeSwitch]);
  }
}

void ReadDialog(HWND dialog, ConfigDialogTarget& target) {
  Settings& s = target.settings;
  s.path2 = ReadEditText(dialog, IDC_PATH2);
  s.path1 = ReadEditText(dialog, IDC_PATH1);
  for (const BoundSetting& edit : kNumberEdits) {
    s.*edit.field = ReadEditNumber(dialog, edit.control);
  }
  for (const BoundSetting& box : kCheckBoxes) s.*box.field = ReadCheck(dialog, box.control);
  s.name = ReadNameBox(dialog, s.name);
  for (const BoundTypeSwitch& box : kTypeSwitchBoxes) {
    s.typeSwitches[box.typeSwitch] = ReadCheck(dialog, box.control);
  }
  ClampSettings(s);
  if (!SaveSettings(target.platform, s)) ReportFailedSave(dialog, target);
}

INT_PTR RunConfigureDialog(ConfigDialogTarget& target, HWND owner) {
  // Unicode dialogs show the templates' texts ("①", the Japanese labels) and paths in any
  // script whatever the ANSI code page. The system picks the template of the user's interface
  // language: Japanese, or English for every other language.
  return DialogBoxParamW(target.instance, MAKEINTRESOURCEW(IDD_CONFIGURE), owner,
                         ScreenSaverConfigureDialog, reinterpret_cast<LPARAM>(&target));
}

}  // namespace lumio

extern "C" INT_PTR CALLBACK ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  using namespace lumio;
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    if (lParam != 0) FillDialog(dialog, *reinterpret_cast<ConfigDialogTarget*>(lParam));
    return TRUE;
  }
  auto* target = reinterpret_cast<ConfigDialogTarget*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message != WM_COMMAND || target == nullptr) return FALSE;
  Settings& s = target->settings;
  switch (LOWORD(wParam)) {
    case IDOK:
      ReadDialog(dialog, *target);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case IDC_ABOUT:
      RunAboutDialog(target->instance, dialog);
      return TRUE;
    case IDC_MORE:
      s.name = ReadNameBox(dialog, s.name);  // the More dialog shows the caption box's state
      RunMoreDialog(target->instance, dialog, s);
      return TRUE;
    case IDC_PICK_PATH1:
      PickSearchPath(dialog, *target, s.path1, s.count1, IDC_PATH1, IDC_COUNT1);
      return TRUE;
    case IDC_PICK_PATH2:
      PickSearchPath(dialog, *target, s.path2, s.count2, IDC_PATH2, IDC_COUNT2);
      return TRUE;
    default:
      return FALSE;
  }
}
