// The picker's chosen path loses one trailing backslash, and only a real one: in code page 932
// the second byte of characters such as 表 (0x95 0x5C) and ソ (0x83 0x5C) is 0x5C as well.
#include "settings/win32/folder_picker.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

constexpr UINT kShiftJis = 932;

TEST(FolderPicker, OnlyARealTrailingBackslashIsRemoved) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\", "C:"},
      {"C:\\Pictures\\", "C:\\Pictures"},
      {"C:\\Pictures", "C:\\Pictures"},
      {"C:\\\x95\x5C", "C:\\\x95\x5C"},                  // C:\表
      {"C:\\\x83\x5C", "C:\\\x83\x5C"},                  // C:\ソ
      {"C:\\\x83\x5C\\", "C:\\\x83\x5C"},                // C:\ソ\ .
      {"C:\\\x95\x5C\x83\x5C", "C:\\\x95\x5C\x83\x5C"},  // C:\表ソ
      {"C:\\a\x95\x5C\\", "C:\\a\x95\x5C"},
      {"\\", ""},
      {"", ""},
      // A lead byte with nothing after it is a character of its own.
      {"C:\\\x95", "C:\\\x95"},
  };
  for (const auto& [chosen, kept] : cases) {
    std::string path = chosen;
    RemoveTrailingBackslash(path, kShiftJis);
    EXPECT_EQ(path, kept) << chosen;
  }
  // In a single-byte code page 0x5C after 0x95 is a backslash.
  std::string western = "C:\\\x95\x5C";
  RemoveTrailingBackslash(western, 1252);
  EXPECT_EQ(western, "C:\\\x95");
}

}  // namespace
}  // namespace lumio
