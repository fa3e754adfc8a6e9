// The type switches: one integer setting per group of file extensions, 1 when the walk accepts
// the group's files. Listed in the order they are loaded and saved; the format table
// (shell/format_table.cpp) names each format's switches by key, and the configuration dialog
// binds its check boxes to them by key.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace lumio {

struct TypeSwitchKey {
  std::string_view key;
  int defaultValue;
};

inline constexpr TypeSwitchKey kTypeSwitchKeys[] = {
    {"bmp", 1}, {"b", 0},   {"glt", 0}, {"ibm", 0}, {"amp", 0}, {"dib", 0},
    {"rle", 0}, {"mov", 1}, {"dir", 1}, {"cst", 1}, {"avi", 1}, {"jpg", 1},
    {"pct", 1}, {"tif", 1}, {"mag", 1}, {"pcd", 1}, {"gif", 1}, {"png", 1},
};
inline constexpr size_t kTypeSwitchCount = std::size(kTypeSwitchKeys);

// Reached only for a key that is not in the table; not being constexpr, it makes a misspelt key
// a compile error.
size_t UnknownTypeSwitch();

// The index of key's switch in kTypeSwitchKeys and Settings::typeSwitches.
consteval size_t TypeSwitchIndex(std::string_view key) {
  for (size_t i = 0; i < kTypeSwitchCount; ++i) {
    if (kTypeSwitchKeys[i].key == key) return i;
  }
  return UnknownTypeSwitch();
}

}  // namespace lumio
