#include "show_options.h"

#include <charconv>

namespace lumio {
namespace {

// A whole decimal number from 1 to limit.
std::optional<int> ParseCount(std::string_view text, int limit) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
  if (!width || !height) return false;
  options.width = *width;
  options.height = *height;
  return true;
}

}  // namespace

std::optional<ShowOptions> ParseShowOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  ShowOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue =
        arg == "--ini" || arg == "--size" || arg == "--frames" || arg == "--out" ||
        arg == "--fade";
    if (takesValue && i + 1 == args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--help" || arg == "-h") {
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
    } else if (arg == "--out") {
      options.outDir = args[++i];
    } else if (arg == "--dates") {
      options.name = 2;
    } else if (arg == "--backdrop") {
      options.backdrop = 1;
    } else if (arg == "--motion") {
      options.motion = 1;
    } else if (arg == "--fade") {
      const auto fade = ParseCount(args[++i], 5000);
      if (!fade) {
        error = "--fade wants milliseconds from 1 to 5000";
        return std::nullopt;
      }
      options.fade = *fade;
    } else if (arg.size() > 1 && arg[0] == '-') {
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
