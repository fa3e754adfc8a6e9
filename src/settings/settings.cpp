/*
 * Fills the settings record with defaults, loads it, clamps it and saves it through the platform's
 * profile functions. Tables of member pointers tie INI keys to fields: one pair for reading, with
 * defaults and ranges, and another for writing. In both directions the type switches are handled
 * between the two halves of a pair. Loading stores integers as read and clamps them at the end.
 * The read and write tables are separate lists, so a key added to one is not thereby added to the
 * other.
 */
#include "settings/settings.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string_view>

namespace lumio {
namespace {

// The constructor and ReadIntegers use defaultValue, ClampIntegers the bounds. low must not exceed
// high, or std::clamp is undefined, and the default has to lie between them because the
// constructor does not clamp. The type switches are array elements, which a pointer to an int
// member cannot name, so they have loops of their own.
struct IntegerKey {
  const char* key;
  int Settings::*field;
  int defaultValue;
  int low;
  int high;
};

// The integer keys in load order, with their defaults and ranges: those before the type
// switches and those after them. The type switches (type_switches.h) keep 0..1.
constexpr IntegerKey kKeysBeforeSwitches[] = {
    {"full", &Settings::full, 0, 0, 1},
    {"shrink", &Settings::shrink, 0, 0, 1},
    {"level", &Settings::level, 8, 1, 64},
    {"stretch", &Settings::stretch, 1, 1, 5},
    {"trim", &Settings::trim, 0, 0, 1},
};
// With INT_MAX as the upper bound, clamping the counts and the seed only lifts negative values to
// 0.
constexpr IntegerKey kKeysAfterSwitches[] = {
    {"count3", &Settings::count3, 0, 0, INT_MAX},
    {"count2", &Settings::count2, 0, 0, INT_MAX},
    {"count1", &Settings::count1, 0, 0, INT_MAX},
    {"sub3", &Settings::sub3, 1, 0, 1},
    {"sub2", &Settings::sub2, 1, 0, 1},
    {"sub1", &Settings::sub1, 1, 0, 1},
    {"interval", &Settings::interval, 3, 0, 60},
    {"continued", &Settings::continued, 0, 0, 1},
    {"repeat", &Settings::repeat, 0, 0, 1},
    {"slide", &Settings::slide, 1, 0, 1},
    {"name", &Settings::name, 0, 0, 1},
    {"ddraw", &Settings::ddraw, 0, 0, 1},
    {"mouse", &Settings::mouse, 0, 0, 1},
    {"skip", &Settings::skip, 0, 0, 1},
    {"exif", &Settings::exif, 1, 0, 1},
    {"smooth", &Settings::smooth, 0, 0, 1},
    {"monitors", &Settings::monitors, 0, 0, 3},
    {"order", &Settings::order, 0, 0, 1},
    {"keys", &Settings::keys, 0, 0, 1},
    {"skipfailed", &Settings::skipfailed, 0, 0, 1},
    {"seed", &Settings::seed, 0, 0, INT_MAX},
};

// The keys written by SaveSettings, in order: those before the type switches and those after.
// Texts are marked by a null field.
struct SavedKey {
  // A row sets exactly one of field and text. WriteKeys tests text and, when it is null, goes
  // through field unchecked, so a row with neither would be undefined behaviour.
  const char* key;
  int Settings::*field;
  std::string Settings::*text;
};
constexpr SavedKey kSavedBeforeSwitches[] = {
    {"path1", nullptr, &Settings::path1}, {"path2", nullptr, &Settings::path2},
    {"last", nullptr, &Settings::last},   {"stretch", &Settings::stretch, nullptr},
    {"full", &Settings::full, nullptr},   {"shrink", &Settings::shrink, nullptr},
    {"level", &Settings::level, nullptr}, {"interval", &Settings::interval, nullptr},
    {"trim", &Settings::trim, nullptr},
};
constexpr SavedKey kSavedAfterSwitches[] = {
    {"active", &Settings::active, nullptr}, {"count3", &Settings::count3, nullptr},
    {"count2", &Settings::count2, nullptr}, {"count1", &Settings::count1, nullptr},
    {"sub3", &Settings::sub3, nullptr},   {"sub2", &Settings::sub2, nullptr},
    {"sub1", &Settings::sub1, nullptr},   {"max", &Settings::max, nullptr},
    {"continued", &Settings::continued, nullptr}, {"repeat", &Settings::repeat, nullptr},
    {"slide", &Settings::slide, nullptr}, {"name", &Settings::name, nullptr},
    {"ddraw", &Settings::ddraw, nullptr}, {"mouse", &Settings::mouse, nullptr},
    {"exif", &Settings::exif, nullptr},   {"smooth", &Settings::smooth, nullptr},
    {"monitors", &Settings::monitors, nullptr},
    {"order", &Settings::order, nullptr}, {"seed", &Settings::seed, nullptr},
    {"keys", &Settings::keys, nullptr},   {"skipfailed", &Settings::skipfailed, nullptr},
    {"exclude", nullptr, &Settings::exclude},
};

std::string ReadText(Platform& platform, std::string_view file, const char* key,
                     std::string_view defaultValue, size_t bufferSize) {
  return platform.ReadProfileText(kSettingsSection, key, defaultValue, file, bufferSize);
}

// Stores what the profile returns without a range check, so a field may be out of bounds until
// ClampSettings has run.
void ReadIntegers(Platform& platform, std::string_view file, Settings& settings,
                  std::span<const IntegerKey> keys) {
  for (const IntegerKey& k : keys)
    settings.*k.field = platform.ReadProfileInt(kSettingsSection, k.key, k.defaultValue, file);
}

// An out-of-range value moves to the nearer bound rather than back to its default: a level of 100
// becomes 64 and a level of 0 becomes 1, not 8.
void ClampIntegers(Settings& settings, std::span<const IntegerKey> keys) {
  for (const IntegerKey& k : keys)
    settings.*k.field = std::clamp(settings.*k.field, k.low, k.high);
}

// The &= makes the call whatever saved already holds, so a key that fails does not keep the later
// ones from being written.
bool WriteKeys(Platform& platform, const Settings& settings, std::span<const SavedKey> keys) {
  bool saved = true;
  for (const SavedKey& k : keys) {
    const std::string value =
        k.text ? settings.*k.text : std::to_string(settings.*k.field);
    saved &= platform.WriteProfileText(kSettingsSection, k.key, value, kSettingsFile);
  }
  return saved;
}

}  // namespace

// Takes its integer defaults from the tables that loading uses, so a default is changed in one
// place. The search paths and the Windows directory stay empty until LoadSettings.
Settings::Settings() : last(kBlankTextDefault), offset(kBlankTextDefault) {
  for (const auto table : {std::span<const IntegerKey>(kKeysBeforeSwitches),
                           std::span<const IntegerKey>(kKeysAfterSwitches)}) {
    for (const IntegerKey& k : table) this->*k.field = k.defaultValue;
  }
  for (size_t i = 0; i < kTypeSwitchCount; ++i) typeSwitches[i] = kTypeSwitchKeys[i].defaultValue;
}

// The pointer leads into this record and lives no longer than it. Check for null before use:
// active can be 0, which has no position.
int* Settings::CountOf(int path) {
  switch (path) {
    case 1: return &count1;
    case 2: return &count2;
    case 3: return &count3;
    default: return nullptr;
  }
}

void LoadSettings(Platform& platform, Settings& settings, std::string_view file) {
  // Has to come before the two paths, which take it as their default: when the file has neither
  // key, all three search roots are the Windows directory.
  settings.windowsDirectory = platform.WindowsDirectory();
  // Cut to 259 characters, the limit the paths are read with.
  if (settings.windowsDirectory.size() >= kPathBufferSize)
    settings.windowsDirectory.resize(kPathBufferSize - 1);
  settings.path2 = ReadText(platform, file, "path2", settings.windowsDirectory, kPathBufferSize);
  settings.path1 = ReadText(platform, file, "path1", settings.windowsDirectory, kPathBufferSize);
  settings.last = ReadText(platform, file, "last", kBlankTextDefault, kPathBufferSize);
  // Windows' profile reader strips trailing blanks from a default, which would turn the
  // one-space default into nothing.
  if (settings.last.empty()) settings.last.assign(1, ' ');
  ReadIntegers(platform, file, settings, kKeysBeforeSwitches);
  // Index i pairs a switch with its row in kTypeSwitchKeys, here as in the constructor and in
  // SaveSettings.
  for (size_t i = 0; i < kTypeSwitchCount; ++i) {
    const TypeSwitchKey& k = kTypeSwitchKeys[i];
    settings.typeSwitches[i] =
        platform.ReadProfileInt(kSettingsSection, k.key, k.defaultValue, file);
  }
  ReadIntegers(platform, file, settings, kKeysAfterSwitches);
  settings.offset = ReadText(platform, file, "offset", kBlankTextDefault, kOffsetBufferSize);
  settings.exclude = ReadText(platform, file, "exclude", "", kPathBufferSize);
  // Runs after the last read, since the integers are stored unchecked above.
  ClampSettings(settings);
}

// Running it again changes nothing, as a value within its range is kept. Fields without a row in
// the read tables, such as active and max, are left alone.
void ClampSettings(Settings& settings) {
  ClampIntegers(settings, kKeysBeforeSwitches);
  for (int& on : settings.typeSwitches) on = std::clamp(on, 0, 1);
  ClampIntegers(settings, kKeysAfterSwitches);
}

// Writes to kSettingsFile even when the record was loaded from another file.
bool SaveSettings(Platform& platform, const Settings& settings) {
  bool saved = WriteKeys(platform, settings, kSavedBeforeSwitches);
  for (size_t i = 0; i < kTypeSwitchCount; ++i) {
    saved &= platform.WriteProfileText(kSettingsSection, kTypeSwitchKeys[i].key,
                                       std::to_string(settings.typeSwitches[i]), kSettingsFile);
  }
  // WriteKeys stands first so that && cannot skip it: with saved on the left, an earlier failure
  // would leave the keys from "active" on unwritten.
  return WriteKeys(platform, settings, kSavedAfterSwitches) && saved;
}

}  // namespace lumio
