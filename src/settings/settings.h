// The settings record and its INI section. Fields are named by their INI keys.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "settings/type_switches.h"

namespace lumio {

inline constexpr char kSettingsFile[] = "Lumio.ini";             // string resource 1001
inline constexpr char kSettingsSection[] = "Screen Saver.Lumio";  // string resource 1007
inline constexpr size_t kPathBufferSize = 260;   // texts keep at most 259 characters
inline constexpr size_t kOffsetBufferSize = 5;   // "offset" keeps at most 4 characters
// The default of "last" and "offset": one space.
inline constexpr std::string_view kBlankTextDefault = " ";

// A default-made record holds every default of the key tables in settings.cpp, except the two
// search paths, whose default (the Windows directory) is known only when loading.
struct Settings {
  Settings();

  std::string windowsDirectory;  // queried at every load; the third search root
  std::string path1, path2;
  std::string last;  // the last-file text
  int full, shrink, level, stretch, trim;
  // By the index of kTypeSwitchKeys (TypeSwitchIndex("jpg")).
  std::array<int, kTypeSwitchCount> typeSwitches;
  int count3, count2, count1;
  int sub3, sub2, sub1;
  int interval, continued, repeat, slide, name, ddraw, mouse;
  int skip;
  std::string offset;
  // Settings of the second configuration dialog ("More..."), loaded and saved after the others.
  int exif;    // 1: pictures are turned upright by their orientation tag
  int smooth;  // 1: reductions weigh every source pixel they cover
  // Full screen on several monitors: 0 the show on the primary one and the others black, 1 a
  // show of its own on each, 2 the same picture on each, 3 one show across them all.
  int monitors;
  // Beyond the saver's own keys, each off by default: shuffled passes ("order") with their
  // seed, keys that steer the show ("keys"), files that fail passed over ("skipfailed") and
  // folder-name patterns the walk does not enter ("exclude").
  int order, keys, skipfailed;
  int seed;  // of the shuffled pass in progress; saved at the end of a run
  std::string exclude;
  // Written by SaveSettings only, never read back.
  int active = 0;  // the active search path, 0 to 3
  int max = 0;     // the largest position of the run

  // The saved position (count1, count2, count3) of search path 1..3; null for other numbers.
  int* CountOf(int path);
  // The root of search path 1..3 (path1, path2, the Windows directory); null for others.
  std::string* RootOf(int path) { return RootIn(*this, path); }
  const std::string* RootOf(int path) const { return RootIn(*this, path); }

 private:
  template <class Record>
  static auto RootIn(Record& s, int path) -> decltype(&s.path1) {
    return path == 1 ? &s.path1 : path == 2 ? &s.path2 : path == 3 ? &s.windowsDirectory : nullptr;
  }
};

// Queries the Windows directory, reads every key in its load order from file (Lumio.ini unless
// a tool names another), then clamps.
void LoadSettings(Platform& platform, Settings& settings, std::string_view file = kSettingsFile);
// Keeps every ranged integer within its range.
void ClampSettings(Settings& settings);
// Writes every saved key in the save order; "skip" and "offset" are never written. False when
// a write failed (the show ignores that; the configuration dialog tells the user).
bool SaveSettings(Platform& platform, const Settings& settings);

}  // namespace lumio
