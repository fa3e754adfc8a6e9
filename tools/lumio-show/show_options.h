// The command line of lumio-show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "settings/setting_options.h"

namespace lumio {

struct ShowOptions {
  std::string iniFile;  // the settings to show with; empty: every setting at its default
  int width = 1024;
  int height = 768;
  int frames = 1000;  // stop after this many presented frames
  std::string outDir = ".";
  std::vector<std::string> paths;  // search paths 1 and 2; empty: those of the INI file
  // The monitors of the screen, the primary first (empty: one of --size); the screen is the
  // rectangle around them.
  std::vector<Rect> screens;
  SettingOverrides settings;       // --png N, --exif N, ... over the INI file's
  bool help = false;
};

inline constexpr char kShowUsage[] =
    "usage: lumio-show [--ini FILE] [--size WxH] [--screens WxH+X+Y,...]\n"
    "                  [--frames N] [--out DIR] [setting options below] [PATH [PATH]]\n"
    "  --ini FILE   settings file to start from (section [Screen Saver.Lumio]); it is read,\n"
    "               never written\n"
    "  --size WxH   screen size, default 1024x768\n"
    "  --screens WxH+X+Y,...  the screen's monitors, the primary first; each frame is the\n"
    "               rectangle around them (instead of --size)\n"
    "  --frames N   stop after N presented frames, default 1000; the show also stops when it\n"
    "               reaches the idle icon\n"
    "  --out DIR    where frame-0001.png, ... go, default the current folder\n"
    "  PATH         search paths 1 and 2 (default: those of the settings file)\n"
    "Every file it cannot show is named on standard error with the reason. These settings\n"
    "override the settings file's:\n";

// The options of args (without the program name), or nothing after writing what is wrong to
// error.
std::optional<ShowOptions> ParseShowOptions(const std::vector<std::string>& args,
                                            std::string& error);

}  // namespace lumio
