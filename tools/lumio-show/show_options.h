// The command line of lumio-show.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumio {

struct ShowOptions {
  std::string iniFile;  // the settings to show with; empty: every setting at its default
  int width = 1024;
  int height = 768;
  int frames = 1000;  // stop after this many presented frames
  std::string outDir = ".";
  std::vector<std::string> paths;  // search paths 1 and 2; empty: those of the INI file
  // Settings over those of the INI file (unset: the file's).
  std::optional<int> name;         // --dates: 2
  std::optional<int> backdrop;     // --backdrop: 1
  std::optional<int> fade;         // --fade MS
  std::optional<int> motion;       // --motion: 1
  bool help = false;
};

inline constexpr char kShowUsage[] =
    "usage: lumio-show [--ini FILE] [--size WxH] [--frames N] [--out DIR] [--dates]\n"
    "                  [--backdrop] [--fade MS] [--motion] [PATH [PATH]]\n"
    "  --ini FILE   settings file to start from (section [Screen Saver.Lumio]); it is read,\n"
    "               never written\n"
    "  --size WxH   screen size, default 1024x768\n"
    "  --frames N   stop after N presented frames, default 1000; the show also stops when it\n"
    "               reaches the idle icon\n"
    "  --out DIR    where frame-0001.png, ... go, default the current folder\n"
    "  --dates      caption with the date taken and the file name (name=2)\n"
    "  --backdrop   a blurred copy of each picture in its bars (backdrop=1)\n"
    "  --fade MS    cross-fade of MS milliseconds, 0 to 5000 (fade=MS); every step is a frame\n"
    "  --motion     pan and zoom each picture over its interval (motion=1)\n"
    "  PATH         search paths 1 and 2 (default: those of the settings file)\n";

// The options of args (without the program name), or nothing after writing what is wrong to
// error.
std::optional<ShowOptions> ParseShowOptions(const std::vector<std::string>& args,
                                            std::string& error);

}  // namespace lumio
