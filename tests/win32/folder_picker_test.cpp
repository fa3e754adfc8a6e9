// The picker's chosen path loses one trailing backslash. It works on wide text, so characters
// whose code page 932 form ends in 0x5C (表, ソ) are never taken for one.
#include "settings/win32/folder_picker.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(FolderPicker, OneTrailingBackslashIsRemoved) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"C:\\", L"C:"},
      {L"C:\\Pictures\\", L"C:\\Pictures"},
      {L"C:\\Pictures", L"C:\\Pictures"},
      {L"C:\\表", L"C:\\表"},
      {L"C:\\ソ\\", L"C:\\ソ"},
      {L"C:\\Pictures\\\\", L"C:\\Pictures\\"},
      {L"\\", L""},
      {L"", L""},
  };
  for (const auto& [chosen, kept] : cases) {
    std::wstring path = chosen;
    RemoveTrailingBackslash(path);
    EXPECT_EQ(path, kept);
  }
}

}  // namespace
}  // namespace lumio
