// The command line of lumio-x11: where to draw, following XScreenSaver's conventions for its
// hacks, and the settings that XScreenSaver's dialog sets, which override Lumio.ini for one run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/x11_window.h"
#include "settings/setting_options.h"
#include "settings/settings.h"
#include "shell/slide_show.h"

namespace lumio {

struct HackOptions {
  WindowTarget target = WindowTarget::OwnWindow;
  unsigned long windowId = 0;     // with WindowTarget::ById
  // Search paths 1 to 3 (empty: not given): --path fills the next free one, --path2 and
  // --path3 name theirs (XScreenSaver's dialog needs a switch of its own for each field).
  std::array<std::string, 3> paths;
  std::optional<int> interval;    // --interval S
  std::optional<int> stretch;     // --stretch N
  bool shrink = false, full = false, names = false, trim = false, repeat = false;
  SettingOverrides settings;  // --png N, --exif N, ... (settings/setting_options.h)
  bool trace = false;  // --trace: timings of every picture and the files passed over
  bool help = false;
};

inline constexpr char kHackUsage[] =
    "usage: lumio-x11 [-root | -window-id ID | --fullscreen] [--path DIR]... [--interval S]\n"
    "                 [--stretch N] [--shrink] [--full] [--names] [--trim] [--repeat]\n"
    "                 [--trace] [setting options below]\n"
    "  -root, --root         draw on the root window (XScreenSaver's window when\n"
    "                        $XSCREENSAVER_WINDOW names one)\n"
    "  -window-id ID         draw into window ID (decimal or 0x hexadecimal)\n"
    "  --fullscreen          a window of its own covering the screen\n"
    "                        (without these: a window of its own; a key, a click or moving\n"
    "                        the mouse ends it)\n"
    "  --path DIR            a folder to show, up to three times (search paths 1 to 3)\n"
    "  --path2 DIR, --path3 DIR  search path 2 or 3 itself\n"
    "  --interval S          seconds between pictures, 0 to 60\n"
    "  --stretch N           largest enlargement tried, 1 to 5\n"
    "  --shrink              reduce pictures larger than the screen\n"
    "  --full                fit pictures to the screen\n"
    "  --names               show the file name of each picture\n"
    "  --trim                trim uniform borders\n"
    "  --repeat              start again after the last picture\n"
    "  --trace               write, for every picture shown, the time from the tick that\n"
    "                        prepared it to the screen, and every file it cannot show with\n"
    "                        the reason, on standard error\n"
    "These options, and the settings' own below, override Lumio.ini ($XDG_CONFIG_HOME/lumio\n"
    "or ~/.config/lumio) for this run:\n";

// The options of args (without the program name); screensaverWindow is the value of
// $XSCREENSAVER_WINDOW, or null. Nothing, with the reason in error, for a bad command line.
std::optional<HackOptions> ParseHackOptions(const std::vector<std::string>& args,
                                            const char* screensaverWindow, std::string& error);

// Puts the options into the settings loaded from the file, then keeps every value in range.
// The folders become absolute; a search path without a folder takes the one before it (path 1
// the first one given), so the run shows only the folders of its command line. A search path
// given another folder than the file's starts from its beginning (count 0).
void ApplyHackOptions(const HackOptions& options, Settings& settings);

// The settings to save at the end of a run: those of the file, with the run's report (the
// last-file text, "active", "max"). The position becomes the active path's count only when that
// path's folder is the file's own.
Settings SettingsToSave(const Settings& fromFile, const Settings& run, ShowReport report);

}  // namespace lumio
