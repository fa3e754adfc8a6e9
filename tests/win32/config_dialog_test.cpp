// The configuration dialog driven through its controls under the real Win32 dialog manager:
// each check box and edit changed alone, then OK, changes exactly its own key in Lumio.ini.
#include "settings/win32/config_dialog.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <map>
#include <string>

#include "dialog_rows.h"
#include "platform/win32/win32_platform.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

constexpr int kConfigureDialog = 2003;
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kPickPath1 = 3027;
constexpr int kPath1Edit = 3001;
constexpr int kCount1Edit = 3002;
constexpr int kPickedPath = 3029;
constexpr int kFolderTree = 3031;

// Every control that edits a setting, with the key it must change.
constexpr Row kRows[] = {
    {3001, Control::Edit, "path1", "C:\\Pictures"},
    {3000, Control::Edit, "path2", "D:\\Photos"},
    {3002, Control::Edit, "count1", "17"},
    {3003, Control::Edit, "count2", "18"},
    {3004, Control::Edit, "count3", "19"},
    {3008, Control::Edit, "stretch", "4"},
    {3010, Control::Edit, "level", "20"},
    {3017, Control::Edit, "interval", "9"},
    {3019, Control::CheckBox, "sub1", nullptr},
    {3020, Control::CheckBox, "sub2", nullptr},
    {3021, Control::CheckBox, "sub3", nullptr},
    {3009, Control::CheckBox, "full", nullptr},
    {3033, Control::CheckBox, "shrink", nullptr},
    {3013, Control::CheckBox, "trim", nullptr},
    {3022, Control::CheckBox, "slide", nullptr},
    {3014, Control::CheckBox, "repeat", nullptr},
    {3018, Control::CheckBox, "continued", nullptr},
    {3024, Control::CheckBox, "mouse", nullptr},
    {3037, Control::CheckBox, "ddraw", nullptr},
    {3023, Control::CheckBox, "name", nullptr},
    {3005, Control::CheckBox, "bmp", nullptr},
    {3006, Control::CheckBox, "jpg", nullptr},
    {3034, Control::CheckBox, "gif", nullptr},
    {3032, Control::CheckBox, "pcd", nullptr},
    {3036, Control::CheckBox, "tif", nullptr},
    {3038, Control::CheckBox, "mag", nullptr},
    {3007, Control::CheckBox, "pct", nullptr},
    {3025, Control::CheckBox, "dir", nullptr},
    {3035, Control::CheckBox, "cst", nullptr},
    {3015, Control::CheckBox, "avi", nullptr},
    {3012, Control::CheckBox, "mov", nullptr},
    {3039, Control::CheckBox, "amp", nullptr},
    {3040, Control::CheckBox, "b", nullptr},
    {3041, Control::CheckBox, "dib", nullptr},
    {3042, Control::CheckBox, "glt", nullptr},
    {3043, Control::CheckBox, "rle", nullptr},
    {3044, Control::CheckBox, "ibm", nullptr},
};

// Opens the dialog over the settings folder, lets change act on it, and presses OK.
template <typename Change>
void RunDialog(Win32Platform& platform, Change change) {
  Settings settings;
  ConfigDialogTarget target{GetModuleHandleW(nullptr), platform, settings};
  // A modeless dialog returns control at once, so change can act on it here. It is handed the
  // address of target, a local, and so has to be destroyed before this function returns. A failed
  // assertion below leaves only RunDialog; the calling test goes on.
  HWND dialog = CreateDialogParamW(target.instance, MAKEINTRESOURCEW(kConfigureDialog), nullptr,
                                   ScreenSaverConfigureDialog, reinterpret_cast<LPARAM>(&target));
  ASSERT_NE(dialog, nullptr);
  change(dialog);
  // SendMessageW returns only after the dialog procedure has handled the press, so the caller can
  // read the file right after RunDialog.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kOk, BN_CLICKED), 0);
  DestroyWindow(dialog);
}

TEST(ConfigDialog, EachControlChangesExactlyItsOwnKey) {
  test::TempFolder folder;
  Win32Platform platform(folder.Native());
  const std::string file = folder.Native() + "\\Lumio.ini";
  // OK with nothing changed gives the baseline, so a later difference comes from the control that
  // was touched.
  RunDialog(platform, [](HWND) {});
  const std::string baseline = test::ReadFileBytes(file);
  const auto before = KeysOf(baseline);
  ASSERT_EQ(before.count("stretch"), 1u) << baseline;

  for (const Row& row : kRows) {
    // Without this reset the new path1 would still be in the file for the next row, and changed
    // would read "path1 path2 ".
    folder.Write("Lumio.ini", baseline);
    RunDialog(platform, [&](HWND dialog) {
      if (row.kind == Control::Edit) {
        SetDlgItemTextA(dialog, row.id, row.typed);
      } else {
        // Toggling from the current state means the table need not know which boxes start checked.
        const bool checked = IsDlgButtonChecked(dialog, row.id) == BST_CHECKED;
        CheckDlgButton(dialog, row.id, checked ? BST_UNCHECKED : BST_CHECKED);
      }
    });
    const auto after = KeysOf(test::ReadFileBytes(file));
    // Collects new or altered keys, each followed by a space, so a second changed key also fails
    // the comparison below.
    std::string changed;
    for (const auto& [key, value] : after) {
      const auto old = before.find(key);
      if (old == before.end() || old->second != value) changed += key + " ";
    }
    EXPECT_EQ(changed, std::string(row.key) + " ") << "control " << row.id;
    if (row.kind == Control::Edit) {
      EXPECT_EQ(after.at(row.key), row.typed) << row.key;
    }
  }
}

// Paths in any script are shown from the settings and read back from the edits unchanged,
// through the wide controls whatever the ANSI code page.
TEST(ConfigDialog, PathsInAnyScriptAreShownAndReadBackUnchanged) {
  test::TempFolder folder;
  Win32Platform platform(folder.Native());
  const std::string stored = "Z:\\\xE5\x86\x99\xE7\x9C\x9F \xCE\xA9 \xF0\x9F\x8C\x9E";  // 写真 Ω 🌞
  ASSERT_TRUE(platform.WriteProfileText("Screen Saver.Lumio", "path1", stored, "Lumio.ini"));
  const std::wstring typed = L"C:\\Москва \u00E9t\u00E9 \u65E5";
  std::wstring shown(300, L'\0');
  RunDialog(platform, [&](HWND dialog) {
    shown.resize(GetDlgItemTextW(dialog, 3001, shown.data(), static_cast<int>(shown.size())));
    SetDlgItemTextW(dialog, 3000, typed.c_str());
  });
  EXPECT_EQ(shown, L"Z:\\\u5199\u771F \u03A9 \U0001F31E");
  EXPECT_EQ(platform.ReadProfileText("Screen Saver.Lumio", "path1", "", "Lumio.ini", 260), stored);
  EXPECT_EQ(platform.ReadProfileText("Screen Saver.Lumio", "path2", "", "Lumio.ini", 260),
            "C:\\\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xC3\xA9t\xC3\xA9 \xE6\x97\xA5");
}

// Values typed out of range are kept within their ranges when OK saves them.
TEST(ConfigDialog, TypedValuesAreClampedWhenSaved) {
  test::TempFolder folder;
  Win32Platform platform(folder.Native());
  const std::string file = folder.Native() + "\\Lumio.ini";
  const Row rows[] = {{3008, Control::Edit, "stretch", "9"},
                      {3017, Control::Edit, "interval", "abc"},
                      {3002, Control::Edit, "count1", "-3"}};
  const char* stored[] = {"5", "0", "0"};
  for (size_t i = 0; i < std::size(rows); ++i) {
    folder.Write("Lumio.ini", "[Screen Saver.Lumio]\r\nstretch=1\r\ninterval=3\r\ncount1=5\r\n");
    RunDialog(platform, [&](HWND dialog) { SetDlgItemTextA(dialog, rows[i].id, rows[i].typed); });
    EXPECT_EQ(KeysOf(test::ReadFileBytes(file)).at(rows[i].key), stored[i]) << rows[i].typed;
  }
}

// Drives the folder picker from inside its modal loop: a thread timer finds the picker among
// the thread's windows, selects the first folder of its tree that has a file-system path and
// presses OK or Cancel.
struct PickerDriver {
  int button = kOk;
  std::string shownPath;  // what the picker showed for the selected folder
  bool found = false;
};
PickerDriver g_picker;

BOOL CALLBACK DrivePickerWindow(HWND window, LPARAM) {
  HWND tree = GetDlgItem(window, kFolderTree);
  if (tree == nullptr) return TRUE;
  g_picker.found = true;
  auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (; item != nullptr && g_picker.shownPath.empty();
       item = reinterpret_cast<HTREEITEM>(
           SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    char path[MAX_PATH] = {};
    GetDlgItemTextA(window, kPickedPath, path, MAX_PATH);
    g_picker.shownPath = path;
  }
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(g_picker.button, BN_CLICKED), 0);
  return FALSE;
}

// Fires until the picker is there (its modal loop dispatches the timer).
void CALLBACK OnPickerTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  if (g_picker.found) return;
  EnumThreadWindows(GetCurrentThreadId(), DrivePickerWindow, 0);
  if (g_picker.found) KillTimer(nullptr, timer);
}

// Choosing a folder puts its path into path1 and starts count1 over; Cancel keeps both.
TEST(ConfigDialog, ThePickerSetsPath1AndStartsItsCountOver) {
  test::TempFolder folder;
  Win32Platform platform(folder.Native());
  const std::string file = folder.Native() + "\\Lumio.ini";
  for (const int button : {kCancel, kOk}) {
    SCOPED_TRACE(button == kOk ? "OK" : "Cancel");
    folder.Write("Lumio.ini",
                 "[Screen Saver.Lumio]\r\npath1=C:\\Pictures\r\ncount1=5\r\ncount2=6\r\n");
    g_picker = PickerDriver{};
    g_picker.button = button;
    std::string pathShown, countShown;
    RunDialog(platform, [&](HWND dialog) {
      SetTimer(nullptr, 0, 100, OnPickerTimer);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPickPath1, BN_CLICKED), 0);
      char text[MAX_PATH] = {};
      GetDlgItemTextA(dialog, kPath1Edit, text, MAX_PATH);
      pathShown = text;
      GetDlgItemTextA(dialog, kCount1Edit, text, MAX_PATH);
      countShown = text;
    });
    ASSERT_TRUE(g_picker.found);
    const auto keys = KeysOf(test::ReadFileBytes(file));
    EXPECT_EQ(keys.at("count2"), "6");
    if (button == kCancel) {
      EXPECT_EQ(pathShown, "C:\\Pictures");
      EXPECT_EQ(countShown, "5");
      EXPECT_EQ(keys.at("path1"), "C:\\Pictures");
      EXPECT_EQ(keys.at("count1"), "5");
      continue;
    }
    ASSERT_FALSE(g_picker.shownPath.empty());
    std::string expected = g_picker.shownPath;
    if (expected.back() == '\\') expected.pop_back();
    EXPECT_EQ(pathShown, expected);
    EXPECT_EQ(countShown, "0");
    EXPECT_EQ(keys.at("path1"), expected);
    EXPECT_EQ(keys.at("count1"), "0");
  }
}

}  // namespace
}  // namespace lumio
