/*
 * Moves the settings between the record and their INI section by walking two tables of member
 * pointers. kIntegerKeys drives loading and clamping, kSaveOrder drives saving, and their contents
 * differ, so a new integer setting needs a row in each table that should know it. LoadSettings
 * leaves each ranged integer within its range; SaveSettings writes values as they stand, so a
 * caller that changed them runs ClampSettings first.
 */
#include "settings/settings.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace lumio {
namespace {

// One row ties an INI key to its field, its default and the inclusive range from low to high; a
// row added to the table is loaded and clamped with no further code.
struct IntegerKey {
  const char* key;
  int Settings::*field;
  int defaultValue;
  int low;
  int high;
};

// Every integer key in load order, with its default and range.
constexpr IntegerKey kIntegerKeys[] = {
    {"full", &Settings::full, 0, 0, 1},
    {"shrink", &Settings::shrink, 0, 0, 1},
    {"level", &Settings::level, 8, 1, 64},
    {"stretch", &Settings::stretch, 1, 1, 5},
    {"trim", &Settings::trim, 0, 0, 1},
    {"bmp", &Settings::bmp, 1, 0, 1},
    {"b", &Settings::b, 0, 0, 1},
    {"glt", &Settings::glt, 0, 0, 1},
    {"ibm", &Settings::ibm, 0, 0, 1},
    {"amp", &Settings::amp, 0, 0, 1},
    {"dib", &Settings::dib, 0, 0, 1},
    {"rle", &Settings::rle, 0, 0, 1},
    {"mov", &Settings::mov, 1, 0, 1},
    {"dir", &Settings::dir, 1, 0, 1},
    {"cst", &Settings::cst, 1, 0, 1},
    {"avi", &Settings::avi, 1, 0, 1},
    {"jpg", &Settings::jpg, 1, 0, 1},
    {"pct", &Settings::pct, 1, 0, 1},
    {"tif", &Settings::tif, 1, 0, 1},
    {"mag", &Settings::mag, 1, 0, 1},
    {"pcd", &Settings::pcd, 1, 0, 1},
    {"gif", &Settings::gif, 1, 0, 1},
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
};

// The keys written by SaveSettings, in order. Texts are marked by a null field.
struct SavedKey {
  const char* key;
  int Settings::*field;
  // Exactly one of the two pointers is set in each row, and SaveSettings picks the form of the
  // value by testing this one.
  std::string Settings::*text;
};
// active and max have no row in kIntegerKeys, so ClampSettings does not touch them.
constexpr SavedKey kSaveOrder[] = {
    {"path1", nullptr, &Settings::path1}, {"path2", nullptr, &Settings::path2},
    {"last", nullptr, &Settings::last},   {"stretch", &Settings::stretch, nullptr},
    {"full", &Settings::full, nullptr},   {"shrink", &Settings::shrink, nullptr},
    {"level", &Settings::level, nullptr}, {"interval", &Settings::interval, nullptr},
    {"trim", &Settings::trim, nullptr},   {"bmp", &Settings::bmp, nullptr},
    {"b", &Settings::b, nullptr},         {"glt", &Settings::glt, nullptr},
    {"ibm", &Settings::ibm, nullptr},     {"amp", &Settings::amp, nullptr},
    {"dib", &Settings::dib, nullptr},     {"rle", &Settings::rle, nullptr},
    {"mov", &Settings::mov, nullptr},     {"dir", &Settings::dir, nullptr},
    {"cst", &Settings::cst, nullptr},     {"avi", &Settings::avi, nullptr},
    {"jpg", &Settings::jpg, nullptr},     {"pct", &Settings::pct, nullptr},
    {"tif", &Settings::tif, nullptr},     {"mag", &Settings::mag, nullptr},
    {"pcd", &Settings::pcd, nullptr},     {"gif", &Settings::gif, nullptr},
    {"active", &Settings::active, nullptr}, {"count3", &Settings::count3, nullptr},
    {"count2", &Settings::count2, nullptr}, {"count1", &Settings::count1, nullptr},
    {"sub3", &Settings::sub3, nullptr},   {"sub2", &Settings::sub2, nullptr},
    {"sub1", &Settings::sub1, nullptr},   {"max", &Settings::max, nullptr},
    {"continued", &Settings::continued, nullptr}, {"repeat", &Settings::repeat, nullptr},
    {"slide", &Settings::slide, nullptr}, {"name", &Settings::name, nullptr},
    {"ddraw", &Settings::ddraw, nullptr}, {"mouse", &Settings::mouse, nullptr},
};

std::string ReadText(Platform& platform, const char* key, std::string_view defaultValue,
                     size_t bufferSize) {
  return platform.ReadProfileText(kSettingsSection, key, defaultValue, kSettingsFile,
                                   bufferSize);
}

}  // namespace

// The pointer leads into this record, so writing through it changes the position that is saved,
// and it is valid only as long as the record. The 0 that active may hold gives null, so test
// before use.
int* Settings::CountOf(int path) {
  switch (path) {
    case 1: return &count1;
    case 2: return &count2;
    case 3: return &count3;
    default: return nullptr;
  }
}

void LoadSettings(Platform& platform, Settings& settings) {
  // Queried first because it is the default for both paths below.
  settings.windowsDirectory = platform.WindowsDirectory();
  // Cut to the limit the paths have: 260 characters or more become 259, leaving room for a
  // terminator.
  if (settings.windowsDirectory.size() >= kPathBufferSize)
    settings.windowsDirectory.resize(kPathBufferSize - 1);
  settings.path2 = ReadText(platform, "path2", settings.windowsDirectory, kPathBufferSize);
  settings.path1 = ReadText(platform, "path1", settings.windowsDirectory, kPathBufferSize);
  settings.last = ReadText(platform, "last", " ", kPathBufferSize);
  // Windows' profile reader strips trailing blanks from a default, which would turn the
  // one-space default into nothing.
  if (settings.last.empty()) settings.last.assign(1, ' ');
  // The raw values may lie outside their ranges until ClampSettings runs at the end.
  for (const IntegerKey& k : kIntegerKeys)
    settings.*k.field = platform.ReadProfileInt(kSettingsSection, k.key, k.defaultValue,
                                               kSettingsFile);
  settings.offset = ReadText(platform, "offset", " ", kOffsetBufferSize);
  ClampSettings(settings);
}

void ClampSettings(Settings& settings) {
  // A value outside its range moves to the nearer end: level 100 becomes 64, level 0 becomes 1,
  // interval -5 becomes 0.
  for (const IntegerKey& k : kIntegerKeys)
    settings.*k.field = std::clamp(settings.*k.field, k.low, k.high);
}

bool SaveSettings(Platform& platform, const Settings& settings) {
  bool saved = true;
  for (const SavedKey& k : kSaveOrder) {
    const std::string value =
        k.text ? settings.*k.text : std::to_string(settings.*k.field);
    // The write is evaluated even when an earlier one failed, so one refused key does not stop the
    // rest; a short-circuiting && would skip them.
    saved &= platform.WriteProfileText(kSettingsSection, k.key, value, kSettingsFile);
  }
  return saved;
}

}  // namespace lumio
