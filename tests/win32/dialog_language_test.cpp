// The dialogs in English and in Japanese: the Japanese templates hold the original texts and
// fonts, the English ones need no Japanese font, both languages place every control alike, and
// the system picks the user's interface language (English for any language but Japanese).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "resource_ids.h"
#include "settings/win32/config_dialog.h"

namespace lumio {
namespace {

// Each test passes one of these two exact ids to FindResourceExW, so it names the language it
// wants whatever the user's interface language is.
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
// Three tests loop over this list: placement, Japanese-free English texts, and the dialogs as the
// system creates them. A dialog added here goes through all three.
constexpr int kDialogs[] = {IDD_CONFIGURE, IDD_ABOUT, IDD_PICK_FOLDER, IDD_MORE};
// Spelled as wide pointers because RT_DIALOG and RT_STRING are narrow ones in a build without
// UNICODE, and FindResourceExW takes wide names.
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);  // RT_DIALOG
const LPCWSTR kStringType = MAKEINTRESOURCEW(6);  // RT_STRING

// One control as the template stores it, position and size in dialog units. Labels carry the id
// -1, so the low word of id is 0xFFFF for them.
struct Item {
  DWORD style;
  short x, y, cx, cy;
  DWORD id;
  std::wstring kind;  // the class name, or "#<ordinal>" for the predefined classes
  std::wstring text;
};

// found turns true only after the whole template has been read without running out of data. The
// font fields keep their zero or empty values when the template has no font block.
struct Dialog {
  bool found = false;
  short cx = 0, cy = 0;
  std::wstring title;
  WORD pointSize = 0, weight = 0;
  BYTE charset = 0;
  std::wstring font;
  std::vector<Item> items;
};

// Reads an extended dialog template (the only form the resource scripts make), bounded by its
// resource's size.
class TemplateReader {
 public:
  // The reader keeps a pointer into the resource and copies nothing up front; the resource stays
  // mapped as long as its module is loaded.
  TemplateReader(const BYTE* data, size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  template <typename T>
  T Read() {
    T value{};
    // AlignTo4 and Skip move at_ without a check, so a position past the end is caught here by the
    // next read. With 100 bytes and at_ at 98, a DWORD fails (102 > 100) while a WORD still fits.
    // A failed read returns zero and leaves at_ alone; ok_ is never set back, so a caller can read
    // many fields and test once.
    if (at_ + sizeof(T) > size_) {
      ok_ = false;
      return value;
    }
    memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  std::wstring Text() {
    std::wstring text;
    // A failed read also yields 0, so the loop ends on truncated data as well as on the
    // terminator, which is consumed but not stored.
    for (wchar_t c = Read<wchar_t>(); ok_ && c != 0; c = Read<wchar_t>()) text += c;
    return text;
  }
  // A name or an ordinal (0xFFFF, then the number).
  std::wstring NameOrOrdinal() {
    const auto first = Read<WORD>();
    // A zero word is an absent name and takes just these two bytes. A failed read lands here too,
    // before at_ is stepped back below.
    if (first == 0) return {};
    if (first == 0xFFFF) return L"#" + std::to_wstring(Read<WORD>());
    // Any other first word is already the first character of a string, so step back and let Text
    // read it again.
    at_ -= sizeof(WORD);
    return Text();
  }
  // Rounds the offset up to a multiple of four, counted from the start of the template: 26 becomes
  // 28, and 28 stays.
  void AlignTo4() { at_ = (at_ + 3) & ~size_t{3}; }
  void Skip(size_t n) { at_ += n; }

 private:
  const BYTE* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Walks the template strictly in its stored order; fields the tests do not compare are still read,
// because dropping one would shift all that follow. A missing resource or one in the older form
// comes back with found false.
Dialog LoadTemplate(int id, LANGID language) {
  Dialog d;
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceExW(module, kDialogType, MAKEINTRESOURCEW(id), language);
  if (found == nullptr) return d;
  TemplateReader r(static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
                   SizeofResource(module, found));
  r.Read<WORD>();  // version
  // 0xFFFF in the second word marks the extended form. In the older form the high half of the
  // style sits here.
  if (r.Read<WORD>() != 0xFFFF) return d;
  r.Read<DWORD>();  // help id
  r.Read<DWORD>();  // extended style
  const auto style = r.Read<DWORD>();
  const auto count = r.Read<WORD>();
  r.Read<short>();
  r.Read<short>();
  d.cx = r.Read<short>();
  d.cy = r.Read<short>();
  r.NameOrOrdinal();  // menu
  r.NameOrOrdinal();  // class
  d.title = r.Text();
  // The font block exists only when this style bit is set; reading it without the bit would eat
  // the start of the first control.
  if ((style & DS_SETFONT) != 0) {
    d.pointSize = r.Read<WORD>();
    d.weight = r.Read<WORD>();
    r.Read<BYTE>();  // italic
    d.charset = r.Read<BYTE>();
    d.font = r.Text();
  }
  for (int i = 0; i < count && r.ok(); ++i) {
    // Controls start on four-byte boundaries, but the strings and creation data before them can
    // end between two.
    r.AlignTo4();
    Item item{};
    r.Read<DWORD>();  // help id
    r.Read<DWORD>();  // extended style
    item.style = r.Read<DWORD>();
    item.x = r.Read<short>();
    item.y = r.Read<short>();
    item.cx = r.Read<short>();
    item.cy = r.Read<short>();
    item.id = r.Read<DWORD>();
    item.kind = r.NameOrOrdinal();
    item.text = r.NameOrOrdinal();
    // The inner read gives the number of creation data bytes that follow, and Skip then passes
    // over them.
    r.Skip(r.Read<WORD>());  // creation data
    d.items.push_back(item);
  }
  d.found = r.ok();
  return d;
}

// Texts of the controls that have an id, by id.
std::map<DWORD, std::wstring> TextsById(const Dialog& d) {
  std::map<DWORD, std::wstring> texts;
  for (const Item& item : d.items) {
    // Comparing the low word alone treats -1 as "no id" whether it was stored as 0xFFFF or
    // 0xFFFFFFFF.
    if (static_cast<WORD>(item.id) != 0xFFFF) texts[item.id] = item.text;
  }
  return texts;
}

// Texts of the controls without an id, in template order. An icon counts as well, with its ordinal
// as "#" and a number, which is why the About test looks at index 1.
std::vector<std::wstring> LabelTexts(const Dialog& d) {
  std::vector<std::wstring> labels;
  for (const Item& item : d.items) {
    if (static_cast<WORD>(item.id) == 0xFFFF) labels.push_back(item.text);
  }
  return labels;
}

// String resource id of one language, read from its block of sixteen.
std::wstring StringOf(int id, LANGID language) {
  // Strings are stored in blocks of sixteen numbered from 1: id 100 would be entry 4 of block 7
  // (100 / 16 + 1, 100 % 16).
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceExW(module, kStringType, MAKEINTRESOURCEW(id / 16 + 1), language);
  if (found == nullptr) return {};
  const auto* units = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
  const WCHAR* end = units + SizeofResource(module, found) / sizeof(WCHAR);
  // An entry is a length followed by that many characters with no terminator, and an unused entry
  // is a lone 0. Stepping by 1 + length therefore passes both kinds.
  for (int i = 0; i < id % 16 && units < end; ++i) units += 1 + *units;
  if (units >= end || units + 1 + *units > end) return {};
  return std::wstring(units + 1, *units);
}

// Characters only a Japanese font has: kana, ideographs, full-width and half-width forms.
bool NeedsJapaneseFont(const std::wstring& text) {
  for (wchar_t c : text) {
    // The first range is the enclosed characters, so ① counts as Japanese here. Hangul and
    // surrogate halves fall between the last two ranges and do not count.
    if ((c >= 0x2460 && c <= 0x24FF) || (c >= 0x2E80 && c <= 0x9FFF) || c >= 0xF900) return true;
  }
  return false;
}

TEST(DialogLanguages, BothLanguagesPlaceEveryControlAlike) {
  for (int id : kDialogs) {
    const Dialog en = LoadTemplate(id, kEnglish);
    const Dialog ja = LoadTemplate(id, kJapanese);
    ASSERT_TRUE(en.found && ja.found) << "dialog " << id;
    EXPECT_EQ(en.cx, ja.cx) << id;
    EXPECT_EQ(en.cy, ja.cy) << id;
    // Must stop the test on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(en.items.size(), ja.items.size()) << id;
    for (size_t i = 0; i < en.items.size(); ++i) {
      const Item& e = en.items[i];
      const Item& j = ja.items[i];
      // Everything recorded for a control except its text must agree, as the text is what a
      // translation may change.
      EXPECT_TRUE(e.id == j.id && e.kind == j.kind && e.style == j.style && e.x == j.x &&
                  e.y == j.y && e.cx == j.cx && e.cy == j.cy)
          << "dialog " << id << ", control " << i << " (id " << e.id << ")";
    }
  }
}

TEST(DialogLanguages, JapaneseDialogsHoldTheOriginalTextsAndFonts) {
  const Dialog configure = LoadTemplate(IDD_CONFIGURE, kJapanese);
  EXPECT_EQ(configure.title, L"Lumio");
  EXPECT_EQ(configure.font, L"ＭＳ ゴシック");
  EXPECT_EQ(configure.pointSize, 8);
  EXPECT_EQ(configure.weight, FW_BOLD);
  EXPECT_EQ(configure.cx, 286);
  EXPECT_EQ(configure.cy, 171);
  const std::map<DWORD, std::wstring> controls = {
      {IDC_PICK_PATH1, L"①"}, {IDC_PICK_PATH2, L"②"},       {IDC_FULL, L"full"},
      {IDC_SHRINK, L"Shrink"}, {IDC_TRIM, L"Trim"},           {IDC_SLIDE, L"Slide Show"},
      {IDC_REPEAT, L"Repeat"}, {IDC_CONTINUED, L"Contined"},  {IDC_MOUSE, L"Mouse Off"},
      {IDC_DDRAW, L"DDraw"},   {IDC_NAME, L"Name"},           {IDC_BMP, L"bmp"},
      {IDC_JPG, L"jpg"},       {IDC_GIF, L"gif"},             {IDC_PCD, L"pcd"},
      {IDC_TIF, L"tif"},       {IDC_MAG, L"mag"},             {IDC_PCT, L"pct;pic"},
      {IDC_DIR, L"dir;dxr"},   {IDC_CST, L"cst;cxt"},         {IDC_AVI, L"avi(photo)"},
      {IDC_MOV, L"mov(photo)"}, {IDC_AMP, L"amp"},            {IDC_B, L"b"},
      {IDC_DIB, L"dib"},       {IDC_GLT, L"glt"},             {IDC_RLE, L"rle"},
      {IDC_IBM, L"ibm"},       {IDOK, L"OK"},                 {IDCANCEL, L"Cancel"},
      {IDC_ABOUT, L"About"},
  };
  const auto shown = TextsById(configure);
  for (const auto& [id, text] : controls) {
    // An absent id compares as "(missing)", so the failure names the control where at() would
    // throw.
    EXPECT_EQ(shown.count(id) ? shown.at(id) : L"(missing)", text) << "control " << id;
  }
  const std::vector<std::wstring> labels = {L"Search Folder Path", L"Sub", L"Count", L"③",
                                            L"Last File", L"x", L"Stretch", L"Interval (Sec)",
                                            L"option", L"(bmp)"};
  EXPECT_EQ(LabelTexts(configure), labels);

  const Dialog about = LoadTemplate(IDD_ABOUT, kJapanese);
  EXPECT_EQ(about.title, L"About Lumio");
  EXPECT_EQ(about.font, L"MS Sans Serif");
  EXPECT_EQ(about.weight, FW_BOLD);
  ASSERT_GE(LabelTexts(about).size(), 2u);
  EXPECT_EQ(LabelTexts(about)[1], L"Lumio Version 1.0");  // after the icon

  const Dialog picker = LoadTemplate(IDD_PICK_FOLDER, kJapanese);
  EXPECT_EQ(picker.title, L"ﾌｫﾙﾀﾞｰの選択");
  EXPECT_EQ(picker.font, L"ＭＳ Ｐゴシック");
  EXPECT_EQ(picker.pointSize, 8);
  EXPECT_EQ(picker.cx, 255);
  EXPECT_EQ(picker.cy, 235);
  EXPECT_EQ(LabelTexts(picker),
            (std::vector<std::wstring>{L"ﾌｫﾙﾀﾞｰの表示", L"ﾌｧｲﾙの表示", L"検索ﾌｫﾙﾀﾞｰ"}));
  EXPECT_EQ(TextsById(picker).at(IDOK), L"OK");
  EXPECT_EQ(TextsById(picker).at(IDCANCEL), L"Cancel");
}

// The complaint this answers: Japanese texts drawn as empty boxes where no Japanese font is.
TEST(DialogLanguages, EnglishDialogsAndMessagesNeedNoJapaneseFont) {
  for (int id : kDialogs) {
    const Dialog en = LoadTemplate(id, kEnglish);
    ASSERT_TRUE(en.found) << id;
    EXPECT_NE(en.charset, SHIFTJIS_CHARSET) << id;
    EXPECT_FALSE(NeedsJapaneseFont(en.font)) << id;
    EXPECT_FALSE(NeedsJapaneseFont(en.title)) << id;
    for (const Item& item : en.items) {
      EXPECT_FALSE(NeedsJapaneseFont(item.text)) << "dialog " << id << ", control " << item.id;
    }
  }
  EXPECT_EQ(LoadTemplate(IDD_PICK_FOLDER, kEnglish).title, L"Select a folder");
  const std::wstring english = StringOf(IDS_SAVE_FAILED, kEnglish);
  const std::wstring japanese = StringOf(IDS_SAVE_FAILED, kJapanese);
  // An empty string would pass the font check, so a message that was not found has to be ruled out
  // as well.
  EXPECT_FALSE(english.empty() || NeedsJapaneseFont(english)) << english;
  EXPECT_TRUE(NeedsJapaneseFont(japanese));
}

// The strings every language shares are found whatever the interface language: the dialogs'
// string blocks must not hide them.
TEST(DialogLanguages, SharedStringsAreLoadedInEveryLanguage) {
  wchar_t text[64] = {};
  // The system picks one language's version of a whole block of sixteen. A shared string in the
  // same block as a translated one would then be missing for that language, and LoadStringW would
  // return 0.
  ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_INI_SECTION, text, 64), 0);
  EXPECT_STREQ(text, L"Screen Saver.Lumio");
  ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_INI_FILE, text, 64), 0);
  EXPECT_STREQ(text, L"Lumio.ini");
}

// Handles nothing and sets no text, so what the created dialog shows comes straight from its
// template.
INT_PTR CALLBACK PassiveDialog(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::wstring WindowText(HWND window) {
  std::wstring text(512, L'\0');
  // Cuts the buffer to the length copied, at most 511 characters. A null window gives length 0 and
  // so an empty text.
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

// The language the ctest entry runs the suite under (LUMIO_DIALOG_LANGUAGE: "en" or "ja").
LANGID ExpectedLanguage() {
  const char* wanted = std::getenv("LUMIO_DIALOG_LANGUAGE");
  // 0 means that no language was asked for, and the test using it skips itself. Any value other
  // than "ja" counts as English.
  if (wanted == nullptr) return 0;
  return std::string(wanted) == "ja" ? kJapanese : kEnglish;
}

// Every text the system shows in the created dialog is the template's of the expected language.
void ExpectDialogInLanguage(int id, LANGID language) {
  // LoadTemplate names the language, while CreateDialogParamW below leaves the choice to the
  // system; equal texts show that the system chose the expected one.
  const Dialog expected = LoadTemplate(id, language);
  ASSERT_TRUE(expected.found);
  HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr,
                                   PassiveDialog, 0);
  ASSERT_NE(dialog, nullptr) << id;
  EXPECT_EQ(WindowText(dialog), expected.title) << id;
  for (const auto& [control, text] : TextsById(expected)) {
    EXPECT_EQ(WindowText(GetDlgItem(dialog, static_cast<int>(control))), text)
        << "dialog " << id << ", control " << control;
  }
  DestroyWindow(dialog);
}

// Captures the text of the first message box on this thread and closes it.
std::wstring gMessageText;
// The hook procedure has no parameter for caller data, so the handle and the collected text are
// globals.
HHOOK gHook = nullptr;

BOOL CALLBACK CollectText(HWND child, LPARAM) {
  gMessageText += WindowText(child) + L"|";
  return TRUE;
}

// By the time the box is activated its child windows exist, so their texts can be read here. The
// OK is posted rather than sent, so activation finishes first and the box's own message loop then
// closes it. A repeated activation would only append the texts again, which the test's substring
// search tolerates.
LRESULT CALLBACK CloseMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    EnumChildWindows(box, CollectText, 0);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

TEST(DialogLanguageChoice, TheUsersInterfaceLanguagePicksTheDialogsAndMessages) {
  const LANGID language = ExpectedLanguage();
  if (language == 0) GTEST_SKIP() << "run by the ctest entries of each language";
  // Registers the tree and list view classes first; a dialog containing a control of an
  // unregistered class is not created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  for (int id : kDialogs) ExpectDialogInLanguage(id, language);

  // OK with a settings folder that cannot be written: the message is the language's.
  Win32Platform platform("Z:\\lumio-no-such-folder\\windows");
  Settings settings;
  ConfigDialogTarget target{GetModuleHandleW(nullptr), platform, settings};
  HWND dialog = CreateDialogParamW(target.instance, MAKEINTRESOURCEW(IDD_CONFIGURE), nullptr,
                                   ScreenSaverConfigureDialog, reinterpret_cast<LPARAM>(&target));
  ASSERT_NE(dialog, nullptr);
  gMessageText.clear();
  // Installed after the dialog exists and removed right after OK, so it covers just the message
  // box. A hook on the current thread with a procedure in this process takes no module handle.
  gHook = SetWindowsHookExW(WH_CBT, CloseMessageBox, nullptr, GetCurrentThreadId());
  // Returns only once the message box has closed; without the hook it would wait for a user.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  UnhookWindowsHookEx(gHook);
  DestroyWindow(dialog);
  const std::wstring message = StringOf(IDS_SAVE_FAILED, language);
  // With an empty message the search below would match on the file name alone and prove nothing
  // about the language.
  ASSERT_FALSE(message.empty());
  const std::wstring file = L"Z:\\lumio-no-such-folder\\windows\\Lumio.ini";
  EXPECT_NE(gMessageText.find(message + L"\n" + file), std::wstring::npos)
      << "message box texts: " << Utf8FromWide(gMessageText);
}

}  // namespace
}  // namespace lumio
