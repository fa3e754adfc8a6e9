/*
 * Two tables pair control ids with accessors into Settings, and the show and read functions walk
 * them, so a value goes out and comes back through the same row. WM_INITDIALOG stores the Settings
 * pointer in the dialog's DWLP_USER slot and fills the controls; later messages fetch it from
 * there. The record is written only on OK, and nothing here saves it to disk.
 */
#include "settings/win32/more_dialog.h"

#include <string>

#include "platform/win32/wide_text.h"
#include "resource_ids.h"

namespace lumio {
namespace {

enum class ControlKind { CheckBox, NumberEdit };

// One control of the dialog and the setting it shows; adding a setting is one row here and one
// control in more_dialog.rc.
struct MoreControl {
  int control;
  ControlKind kind;
  // An accessor instead of a member pointer, because the png switch is an element of the
  // typeSwitches array, which an int Settings::* cannot name.
  int& (*setting)(Settings&);
};

constexpr MoreControl kMoreControls[] = {
    {IDC_MORE_PNG, ControlKind::CheckBox,
     [](Settings& s) -> int& { return s.typeSwitches[TypeSwitchIndex("png")]; }},
    {IDC_MORE_EXIF, ControlKind::CheckBox, [](Settings& s) -> int& { return s.exif; }},
    {IDC_MORE_SMOOTH, ControlKind::CheckBox, [](Settings& s) -> int& { return s.smooth; }},
    {IDC_MORE_MONITORS, ControlKind::NumberEdit, [](Settings& s) -> int& { return s.monitors; }},
    {IDC_MORE_ORDER, ControlKind::CheckBox, [](Settings& s) -> int& { return s.order; }},
    {IDC_MORE_KEYS, ControlKind::CheckBox, [](Settings& s) -> int& { return s.keys; }},
    {IDC_MORE_SKIPFAILED, ControlKind::CheckBox,
     [](Settings& s) -> int& { return s.skipfailed; }},
};

// The text fields of the dialog and the texts they show, cut to the setting's buffer.
struct MoreText {
  int control;
  std::string& (*setting)(Settings&);
};

constexpr MoreText kMoreTexts[] = {
    {IDC_MORE_EXCLUDE, [](Settings& s) -> std::string& { return s.exclude; }},
};

void ShowTexts(HWND dialog, Settings& s) {
  for (const MoreText& t : kMoreTexts) {
    SetDlgItemTextW(dialog, t.control, WideFromUtf8(t.setting(s)).c_str());
    // This limit counts UTF-16 units and holds for what the user enters, not for text set by the
    // program, so ReadTexts still checks the size.
    SendDlgItemMessageW(dialog, t.control, EM_LIMITTEXT, kPathBufferSize - 1, 0);
  }
}

void ReadTexts(HWND dialog, Settings& s) {
  for (const MoreText& t : kMoreTexts) {
    wchar_t text[kPathBufferSize] = {};
    GetDlgItemTextW(dialog, t.control, text, static_cast<int>(kPathBufferSize));
    std::string value = Utf8FromWide(text);
    // The size here is in UTF-8 bytes: 100 kana are 100 units in the edit but 300 bytes in value,
    // so text within the edit's limit can still be too long.
    if (value.size() >= kPathBufferSize) value.resize(kPathBufferSize - 1);
    t.setting(s) = std::move(value);
  }
}

void ShowControls(HWND dialog, Settings& s) {
  for (const MoreControl& c : kMoreControls) {
    const int value = c.setting(s);
    if (c.kind == ControlKind::CheckBox) {
      // Only 1 shows as checked; a stored 2 would show unchecked and be read back as 0 on OK.
      CheckDlgButton(dialog, c.control, value == 1 ? BST_CHECKED : BST_UNCHECKED);
    } else {
      SetDlgItemInt(dialog, c.control, static_cast<UINT>(value), TRUE);
    }
  }
}

// A number field that does not hold a signed number reads as 0; the first dialog's OK clamps
// every value before saving.
void ReadControls(HWND dialog, Settings& s) {
  for (const MoreControl& c : kMoreControls) {
    if (c.kind == ControlKind::CheckBox) {
      c.setting(s) = IsDlgButtonChecked(dialog, c.control) == BST_CHECKED ? 1 : 0;
    } else {
      BOOL isNumber = FALSE;
      // TRUE allows a minus sign, and the cast turns the returned UINT back into the signed value:
      // "-1" arrives as 0xFFFFFFFF and becomes -1.
      const auto value = static_cast<int>(GetDlgItemInt(dialog, c.control, &isNumber, TRUE));
      c.setting(s) = isNumber ? value : 0;
    }
  }
}

}  // namespace

INT_PTR CALLBACK MoreDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    if (lParam != 0) {
      ShowControls(dialog, *reinterpret_cast<Settings*>(lParam));
      ShowTexts(dialog, *reinterpret_cast<Settings*>(lParam));
    }
    return TRUE;
  }
  auto* settings = reinterpret_cast<Settings*>(GetWindowLongPtrW(dialog, DWLP_USER));
  // The slot reads as zero until WM_INITDIALOG has stored a pointer, so a command arriving earlier
  // is left unhandled.
  if (message != WM_COMMAND || settings == nullptr) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      ReadControls(dialog, *settings);
      ReadTexts(dialog, *settings);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// The dialog is modal, so settings needs to live only until this call returns. Besides 1 and 0,
// DialogBoxParamW answers -1 when the dialog cannot be created.
INT_PTR RunMoreDialog(HINSTANCE instance, HWND owner, Settings& settings) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MORE), owner, MoreDialogProc,
                         reinterpret_cast<LPARAM>(&settings));
}

}  // namespace lumio
