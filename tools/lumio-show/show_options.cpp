/*
 * Turns the arguments of lumio-show into a ShowOptions, or into nothing plus an error text. Small
 * parsers check numbers, sizes and monitor lists, and ParseShowOptions walks the arguments once,
 * trying the show's own options first, then the setting options, then folders. The number of
 * folders is checked after the walk.
 */
#include "show_options.h"

#include <charconv>

namespace lumio {
namespace {

// A whole decimal number from 1 to limit.
std::optional<int> ParseCount(std::string_view text, int limit) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing end with the end of the text refuses trailing characters, as in "64x"; empty text
  // and overflow are reported through ec.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > limit) {
    return std::nullopt;
  }
  return value;
}

// "WxH" with both sides from 1 to 16384.
bool ParseSize(std::string_view text, ShowOptions& options) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto width = ParseCount(text.substr(0, x), 16384);
  const auto height = ParseCount(text.substr(x + 1), 16384);
  // Both sides are checked before either is stored, so a refused size leaves width and height as
  // they were.
  if (!width || !height) return false;
  options.width = *width;
  options.height = *height;
  return true;
}

// A whole decimal number from 0 to limit.
std::optional<int> ParseNumber(std::string_view text, int limit) {
  // ParseCount starts at 1, so zero needs this case. Only the exact text "0" matches; "00" is
  // refused.
  if (text == "0") return 0;
  return ParseCount(text, limit);
}

// "WxH+X+Y,..." with sides from 1 to 16384 and corners from 0 to 16384.
bool ParseScreens(std::string_view text, ShowOptions& options) {
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view one = text.substr(0, comma);
    // Cuts the entry off the front, which ends the loop after the last one. A comma at the very
    // end leaves empty text and is accepted, while an empty entry before another one is refused.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t x = one.find('x'), plus = one.find('+'), plus2 = one.rfind('+');
    // Exactly one plus makes both searches meet at the same place, so the entry is refused. With
    // three, the middle part still contains a plus and ParseNumber refuses it.
    if (x == std::string_view::npos || plus == std::string_view::npos || plus2 == plus ||
        x > plus) {
      return false;
    }
    const auto width = ParseCount(one.substr(0, x), 16384);
    const auto height = ParseCount(one.substr(x + 1, plus - x - 1), 16384);
    const auto left = ParseNumber(one.substr(plus + 1, plus2 - plus - 1), 16384);
    const auto top = ParseNumber(one.substr(plus2 + 1), 16384);
    if (!width || !height || !left || !top) return false;
    // Stores edges, not sizes: "640x480+640+0" becomes left 640, top 0, right 1280, bottom 480. A
    // repeated --screens adds to the list.
    options.screens.push_back(Rect{*left, *top, *left + *width, *top + *height});
  }
  return !options.screens.empty();
}

}  // namespace

std::optional<ShowOptions> ParseShowOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  ShowOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue =
        arg == "--ini" || arg == "--size" || arg == "--frames" || arg == "--out" ||
        arg == "--screens";
    // Checked ahead of the branches, so that each args[++i] below stays inside the vector.
    if (takesValue && i + 1 == args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--help" || arg == "-h") {
      // The walk goes on after --help, so a bad argument later still makes the whole command line
      // fail.
      options.help = true;
    } else if (arg == "--ini") {
      options.iniFile = args[++i];
    } else if (arg == "--size") {
      if (!ParseSize(args[++i], options)) {
        error = "--size wants WxH, for example 1024x768";
        return std::nullopt;
      }
    } else if (arg == "--frames") {
      const auto frames = ParseCount(args[++i], 1000000000);
      if (!frames) {
        error = "--frames wants a positive number";
        return std::nullopt;
      }
      options.frames = *frames;
    } else if (arg == "--screens") {
      if (!ParseScreens(args[++i], options)) {
        error = "--screens wants WxH+X+Y,..., for example 640x480+0+0,640x480+640+0";
        return std::nullopt;
      }
    } else if (arg == "--out") {
      options.outDir = args[++i];
    } else if (const TakenOption taken = TakeSettingOption(args, i, options.settings, error);
               taken != TakenOption::NotASetting) {
      // No message is written here; error was handed to TakeSettingOption for that.
      if (taken == TakenOption::Refused) return std::nullopt;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this test and is taken as a folder.
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      options.paths.push_back(arg);
    }
  }
  if (options.paths.size() > 2) {
    error = "at most two folders (search paths 1 and 2)";
    return std::nullopt;
  }
  return options;
}

}  // namespace lumio
