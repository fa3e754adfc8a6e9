// The second configuration dialog driven through its controls: each control changed alone,
// More's OK, then the first dialog's OK, changes exactly its own key in Lumio.ini; More's
// Cancel, or the first dialog's Cancel, changes nothing.
#include "settings/win32/more_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dialog_rows.h"
#include "platform/win32/win32_platform.h"
#include "settings/win32/config_dialog.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

constexpr int kConfigureDialog = 2003;
constexpr int kMoreDialog = 2004;

// Every control of the More dialog, with the key it must change.
constexpr Row kRows[] = {
    {3100, Control::CheckBox, "png", nullptr},
    {3101, Control::CheckBox, "exif", nullptr},
    {3102, Control::CheckBox, "smooth", nullptr},
    {3103, Control::Edit, "monitors", "2"},
    {3104, Control::CheckBox, "order", nullptr},
    {3105, Control::CheckBox, "keys", nullptr},
    {3106, Control::CheckBox, "skipfailed", nullptr},
    {3107, Control::Edit, "exclude", "@eaDir;thumb*"},
    {3108, Control::CheckBox, "name", nullptr},  // 0 to 2: the date caption
    {3109, Control::CheckBox, "backdrop", nullptr},
    {3110, Control::Edit, "fade", "750"},
    {3111, Control::CheckBox, "motion", nullptr},
};

void Press(HWND dialog, int button) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

void Flip(HWND dialog, const Row& row) {
  if (row.kind == Control::Edit) {
    SetDlgItemTextA(dialog, row.id, row.typed);
  } else {
    const bool checked = IsDlgButtonChecked(dialog, row.id) == BST_CHECKED;
    CheckDlgButton(dialog, row.id, checked ? BST_UNCHECKED : BST_CHECKED);
  }
}

// Opens the first dialog over the settings folder, then the More dialog on the record the first
// one edits; change acts on the More dialog, which is closed by moreButton, the first dialog by
// mainButton.
template <typename Change>
void RunDialogs(Win32Platform& platform, Change change, int moreButton, int mainButton) {
  Settings settings;
  ConfigDialogTarget target{GetModuleHandleW(nullptr), platform, settings};
  HWND main = CreateDialogParamW(target.instance, MAKEINTRESOURCEW(kConfigureDialog), nullptr,
                                 ScreenSaverConfigureDialog, reinterpret_cast<LPARAM>(&target));
  ASSERT_NE(main, nullptr);
  HWND more = CreateDialogParamW(target.instance, MAKEINTRESOURCEW(kMoreDialog), main,
                                 MoreDialogProc, reinterpret_cast<LPARAM>(&settings));
  ASSERT_NE(more, nullptr);
  change(more);
  Press(more, moreButton);
  DestroyWindow(more);
  Press(main, mainButton);
  DestroyWindow(main);
}

class MoreDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    RunDialogs(platform, [](HWND) {}, IDOK, IDOK);
    baseline = test::ReadFileBytes(file);
  }
  // The keys whose values differ from the baseline's, each followed by a space.
  std::string ChangedKeys() const {
    const auto before = KeysOf(baseline);
    std::string changed;
    for (const auto& [key, value] : KeysOf(test::ReadFileBytes(file))) {
      const auto old = before.find(key);
      if (old == before.end() || old->second != value) changed += key + " ";
    }
    return changed;
  }

  test::TempFolder folder;
  Win32Platform platform{folder.Native()};
  std::string file = folder.Native() + "\\Lumio.ini";
  std::string baseline;
};

TEST_F(MoreDialog, ShowsTheDefaults) {
  EXPECT_EQ(KeysOf(baseline).at("png"), "1");
  EXPECT_EQ(KeysOf(baseline).at("exif"), "1");
  EXPECT_EQ(KeysOf(baseline).at("smooth"), "0");
  EXPECT_EQ(KeysOf(baseline).at("monitors"), "0");
  EXPECT_EQ(KeysOf(baseline).at("name"), "0");
}

// The date caption is a form of the first dialog's caption box: checking it turns that box on,
// unchecking it keeps the caption with the last-file text, and the first dialog's box keeps it.
TEST_F(MoreDialog, TheDateCaptionIsAFormOfTheCaptionBox) {
  const auto check = [](HWND more) { CheckDlgButton(more, 3108, BST_CHECKED); };
  const auto uncheck = [](HWND more) { CheckDlgButton(more, 3108, BST_UNCHECKED); };
  RunDialogs(platform, check, IDOK, IDOK);
  EXPECT_EQ(KeysOf(test::ReadFileBytes(file)).at("name"), "2");
  RunDialogs(platform, [](HWND) {}, IDOK, IDOK);
  EXPECT_EQ(KeysOf(test::ReadFileBytes(file)).at("name"), "2");
  RunDialogs(platform, uncheck, IDOK, IDOK);
  EXPECT_EQ(KeysOf(test::ReadFileBytes(file)).at("name"), "1");
}

TEST_F(MoreDialog, EachControlChangesExactlyItsOwnKeyWhenBothDialogsSayOk) {
  for (const Row& row : kRows) {
    folder.Write("Lumio.ini", baseline);
    RunDialogs(platform, [&](HWND more) { Flip(more, row); }, IDOK, IDOK);
    EXPECT_EQ(ChangedKeys(), std::string(row.key) + " ") << "control " << row.id;
    if (row.kind == Control::Edit) {
      EXPECT_EQ(KeysOf(test::ReadFileBytes(file)).at(row.key), row.typed) << row.key;
    }
  }
}

TEST_F(MoreDialog, EitherCancelKeepsTheFile) {
  const auto flipAll = [](HWND more) {
    for (const Row& row : kRows) Flip(more, row);
  };
  for (const auto& [moreButton, mainButton] : {std::pair{IDCANCEL, IDOK},
                                              std::pair{IDOK, IDCANCEL}}) {
    folder.Write("Lumio.ini", baseline);
    RunDialogs(platform, flipAll, moreButton, mainButton);
    EXPECT_EQ(ChangedKeys(), "") << "More " << moreButton << ", main " << mainButton;
  }
}

// The dialog shows the record it is given, not the file: a second opening shows the first's
// changes before anything is saved.
TEST_F(MoreDialog, ReopeningShowsTheRecordsValues) {
  Settings settings;
  settings.smooth = 1;
  settings.exif = 0;
  HWND more = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMoreDialog),
                                 nullptr, MoreDialogProc, reinterpret_cast<LPARAM>(&settings));
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(more, 3102), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(more, 3101), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(more, 3100), BST_CHECKED);
  DestroyWindow(more);
}

}  // namespace
}  // namespace lumio
