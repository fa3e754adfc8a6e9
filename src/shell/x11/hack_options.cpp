/*
 * Turns the command line into a HackOptions, lays those options over the settings loaded from the
 * file, and works out what goes back to the file afterwards. Parsing touches no settings: it stops
 * at the first bad argument with a message in error. Applying then changes the run's settings in
 * place, so a caller that wants to save later must keep an untouched copy of the file's settings.
 * Saving starts from that copy, which keeps the command line's overrides out of the file.
 */
#include "shell/x11/hack_options.h"

#include <algorithm>
#include <charconv>

#include "shell/file_path.h"
#include "shell/slide_show.h"

namespace lumio {
namespace {

// Must equal the size of HackOptions::paths; slots count from 0 here, while Settings numbers its
// search paths from 1.
constexpr size_t kMaxPaths = 3;

// A whole decimal number, optionally negative.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing has to reach the end of the text, so "5s" is refused, as are an empty text and a
  // number too large for int.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A window id as XScreenSaver writes it: "0x" and hexadecimal digits, or decimal digits.
std::optional<unsigned long> ParseWindowId(std::string_view text) {
  int base = 10;
  // from_chars takes no "0x" itself, so the prefix is cut off first: "0x1A" becomes "1A" and gives
  // 26. A bare "0x" stays decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value == 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<HackOptions> ParseHackOptions(const std::vector<std::string>& args,
                                            const char* screensaverWindow, std::string& error) {
  HackOptions options;
  bool root = false, fullScreen = false;
  std::optional<unsigned long> windowId;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "-window-id" || arg == "--window-id" || arg == "--path" ||
                            arg == "--path2" || arg == "--path3" || arg == "--interval" ||
                            arg == "--stretch";
    // Checked once here, so the branches below can read args[i + 1] without a bounds check of
    // their own.
    if (takesValue && i + 1 == args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "-root" || arg == "--root") {
      root = true;
    } else if (arg == "--fullscreen") {
      fullScreen = true;
    } else if (arg == "-window-id" || arg == "--window-id") {
      windowId = ParseWindowId(args[++i]);
      if (!windowId) {
        error = "bad window id " + args[i];
        return std::nullopt;
      }
    } else if (arg == "--path" || arg == "--path2" || arg == "--path3") {
      // With --path2 B --path A --path C, B takes slot 1, A slot 0, and C skips both and lands in
      // slot 2.
      size_t slot = arg == "--path2" ? 1 : arg == "--path3" ? 2 : 0;
      if (arg == "--path") {
        while (slot < kMaxPaths && !options.paths[slot].empty()) ++slot;
      }
      // The test for a full list comes first, as it keeps the index within the array.
      if (slot == kMaxPaths || !options.paths[slot].empty()) {
        error = slot == kMaxPaths ? std::string("at most three folders")
                                  : "search path " + std::to_string(slot + 1) + " given twice";
        return std::nullopt;
      }
      // An empty string marks a free slot, so an empty folder would look as if it had not been
      // given.
      if (args[i + 1].empty()) {
        error = arg + " needs a folder";
        return std::nullopt;
      }
      options.paths[slot] = args[++i];
    } else if (arg == "--interval" || arg == "--stretch") {
      const auto value = ParseInt(args[++i]);
      if (!value || *value < 0) {
        error = arg + " wants a whole number, not " + args[i];
        return std::nullopt;
      }
      (arg == "--interval" ? options.interval : options.stretch) = *value;
    } else if (arg == "--shrink") {
      options.shrink = true;
    } else if (arg == "--full") {
      options.full = true;
    } else if (arg == "--names") {
      options.names = true;
    } else if (arg == "--trim") {
      options.trim = true;
    } else if (arg == "--repeat") {
      options.repeat = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (const TakenOption taken = TakeSettingOption(args, i, options.settings, error);
               taken != TakenOption::NotASetting) {
      if (taken == TakenOption::Refused) return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }

  // An explicit window first, then XScreenSaver's (which also stands in for the root window,
  // as its virtual root does for every hack), then the root window, then a window of its own.
  std::optional<unsigned long> fromEnvironment;
  // An empty variable counts as unset. A malformed one fails the run even when -window-id was
  // given.
  if (screensaverWindow != nullptr && *screensaverWindow != '\0') {
    fromEnvironment = ParseWindowId(screensaverWindow);
    if (!fromEnvironment) {
      error = std::string("bad window id in XSCREENSAVER_WINDOW: ") + screensaverWindow;
      return std::nullopt;
    }
  }
  if (windowId || fromEnvironment) {
    options.target = WindowTarget::ById;
    options.windowId = windowId ? *windowId : *fromEnvironment;
  } else if (root) {
    options.target = WindowTarget::Root;
  } else if (fullScreen) {
    options.target = WindowTarget::OwnFullScreen;
  }
  return options;
}

void ApplyHackOptions(const HackOptions& options, Settings& settings) {
  // Paths before the first given folder take that folder too: --path2 B alone yields B, B, B, and
  // --path A with --path3 C yields A, A, C.
  const auto given = std::find_if(options.paths.begin(), options.paths.end(),
                                  [](const std::string& path) { return !path.empty(); });
  if (given != options.paths.end()) {
    std::string folder = *given;
    for (int path = 1; path <= static_cast<int>(kMaxPaths); ++path) {
      if (!options.paths[path - 1].empty()) folder = options.paths[path - 1];
      std::string root = SearchRootOf(folder);
      std::string& stored = *settings.RootOf(path);
      // The file's count belongs to the file's folder: another folder starts at its beginning.
      if (root != stored) *settings.CountOf(path) = 0;
      // Moved in after the comparison above, which needs the file's old folder.
      stored = std::move(root);
    }
  }
  if (options.interval) settings.interval = *options.interval;
  if (options.stretch) settings.stretch = *options.stretch;
  // These switches can turn a setting on; leaving one out keeps the file's value.
  if (options.shrink) settings.shrink = 1;
  if (options.full) settings.full = 1;
  if (options.names) settings.name = 1;
  if (options.trim) settings.trim = 1;
  if (options.repeat) settings.repeat = 1;
  ApplySettingOverrides(options.settings, settings);
  // Last, so that the overrides are brought into range as well; the parser refuses negative
  // numbers but sets no upper limit.
  ClampSettings(settings);
}

Settings SettingsToSave(const Settings& fromFile, const Settings& run, ShowReport report) {
  Settings saved = fromFile;
  const std::string* runRoot = run.RootOf(report.activePath);
  // Either pointer may be null, in which case the report is passed on unchanged.
  const std::string* fileRoot = fromFile.RootOf(report.activePath);
  // A position in a folder of the command line is no position in the file's folder.
  if (runRoot && fileRoot && *runRoot != *fileRoot) report.shown = false;
  RecordShowReport(report, saved);
  return saved;
}

}  // namespace lumio
