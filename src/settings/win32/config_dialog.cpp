#include "settings/win32/config_dialog.h"

#include <string>

#include "resource_ids.h"
#include "platform/win32/wide_text.h"
#include "settings/win32/about_dialog.h"
#include "settings/win32/dialog_text.h"
#include "settings/win32/folder_picker.h"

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
    {IDC_DDRAW, &Settings::ddraw},      {IDC_NAME, &Settings::name},
    {IDC_BMP, &Settings::bmp},          {IDC_JPG, &Settings::jpg},
    {IDC_GIF, &Settings::gif},          {IDC_PCD, &Settings::pcd},
    {IDC_TIF, &Settings::tif},          {IDC_MAG, &Settings::mag},
    {IDC_PCT, &Settings::pct},          {IDC_DIR, &Settings::dir},
    {IDC_CST, &Settings::cst},          {IDC_AVI, &Settings::avi},
    {IDC_MOV, &Settings::mov},          {IDC_AMP, &Settings::amp},
    {IDC_B, &Settings::b},              {IDC_DIB, &Settings::dib},
    {IDC_GLT, &Settings::glt},          {IDC_RLE, &Settings::rle},
    {IDC_IBM, &Settings::ibm},
};

std::string ReadEditText(HWND dialog, int control) {
  return DialogText(dialog, control, kPathBufferSize);
}

// A field that does not hold a signed number reads as 0.
int ReadEditNumber(HWND dialog, int control) {
  BOOL isNumber = FALSE;
  const auto value = static_cast<int>(GetDlgItemInt(dialog, control, &isNumber, TRUE));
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
void ReportFailedSave(HWND dialog, Platform& platform) {
  const std::string text =
      "The settings could not be saved to\n" + platform.ProfileSavePath(kSettingsFile) + ".";
  MessageBoxW(dialog, WideFromUtf8(text).c_str(), WideFromUtf8(kSettingsDialogTitle).c_str(),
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
  for (const BoundSetting& box : kCheckBoxes) {
    CheckDlgButton(dialog, box.control, s.*box.field == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
}

void ReadDialog(HWND dialog, ConfigDialogTarget& target) {
  Settings& s = target.settings;
  s.path2 = ReadEditText(dialog, IDC_PATH2);
  s.path1 = ReadEditText(dialog, IDC_PATH1);
  for (const BoundSetting& edit : kNumberEdits) {
    s.*edit.field = ReadEditNumber(dialog, edit.control);
  }
  for (const BoundSetting& box : kCheckBoxes) {
    s.*box.field = IsDlgButtonChecked(dialog, box.control) == BST_CHECKED ? 1 : 0;
  }
  ClampSettings(s);
  if (!SaveSettings(target.platform, s)) ReportFailedSave(dialog, target.platform);
}

INT_PTR RunConfigureDialog(ConfigDialogTarget& target, HWND owner) {
  // Unicode dialogs show the templates' texts ("①", the Japanese labels) and paths in any
  // script whatever the ANSI code page.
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
