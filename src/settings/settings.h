// The settings record and its INI section. Fields are named by their INI keys.
#pragma once

#include <string>

#include "platform/platform.h"

namespace lumio {

inline constexpr char kSettingsFile[] = "Lumio.ini";             // string resource 1001
inline constexpr char kSettingsSection[] = "Screen Saver.Lumio";  // string resource 1007
inline constexpr size_t kPathBufferSize = 260;   // texts keep at most 259 characters
inline constexpr size_t kOffsetBufferSize = 5;   // "offset" keeps at most 4 characters

struct Settings {
  std::string windowsDirectory;  // queried at every load; the third search root
  std::string path1, path2;
  std::string last = " ";  // the last-file text
  int full = 0, shrink = 0, level = 8, stretch = 1, trim = 0;
  int bmp = 1, b = 0, glt = 0, ibm = 0, amp = 0, dib = 0, rle = 0;
  int mov = 1, dir = 1, cst = 1, avi = 1, jpg = 1, pct = 1, tif = 1, mag = 1, pcd = 1, gif = 1;
  int count3 = 0, count2 = 0, count1 = 0;
  int sub3 = 1, sub2 = 1, sub1 = 1;
  int interval = 3, continued = 0, repeat = 0, slide = 1, name = 0, ddraw = 0, mouse = 0;
  int skip = 0;
  std::string offset = " ";
  // Written by SaveSettings only, never read back.
  int active = 0;  // the active search path, 0 to 3
  int max = 0;     // the largest position of the run

  // The saved position (count1, count2, count3) of search path 1..3; null for other numbers.
  int* CountOf(int path);
};

// Queries the Windows directory, reads every key in its load order, then clamps.
void LoadSettings(Platform& platform, Settings& settings);
// Keeps every ranged integer within its range.
void ClampSettings(Settings& settings);
// Writes every saved key in the save order; "skip" and "offset" are never written. False when
// a write failed (the show ignores that; the configuration dialog tells the user).
bool SaveSettings(Platform& platform, const Settings& settings);

}  // namespace lumio
