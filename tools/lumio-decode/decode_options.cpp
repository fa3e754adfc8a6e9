/*
 * Turns the arguments of lumio-decode into a DecodeOptions, or into nothing plus an error text.
 * One pass from left to right fills the options; an option with a value consumes the next
 * argument, and the helpers check numbers against a range. Rules that involve more than one option
 * wait until the pass is over, so the order of the options does not matter.
 */
#include "decode_options.h"

#include <charconv>
#include <string_view>

#include "settings/settings.h"

namespace lumio {
namespace {

// std::from_chars stops at the first character it cannot use, so comparing end with the end of the
// text refuses "12a"; empty text and overflow come back through ec. value is written only on
// success.
bool ParseInt(std::string_view text, int low, int high, int& value) {
  int parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
    return false;
  }
  value = parsed;
  return true;
}

// "1024x768" splits at index 4 into 1024 and 768. In "1x2x3" the second part is "2x3", which
// ParseInt refuses. width may already be set when the height fails, but the caller then drops the
// options.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), 1, 65535, width) &&
         ParseInt(text.substr(x + 1), 1, 65535, height);
}

}  // namespace

std::optional<DecodeOptions> ParseDecodeOptions(int argc, char** argv, std::string& error) {
  DecodeOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    bool ok = true;
    if (arg == "--decoded") {
      options.decoded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Returning here skips the closing checks, so --help works without an input file. Arguments
      // after it are not looked at, while an error before it wins.
      options.help = true;
      return options;
    }
    if (arg == "-o" || arg == "--frame" || arg == "--zoom" || arg == "--stretch" ||
        arg == "--full" || arg == "--shrink" || arg == "--trim" || arg == "--offset" ||
        arg == "--exif" || arg == "--smooth") {
      if (!hasValue) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      ++i;
      if (arg == "-o") {
        options.output = value;
      } else if (arg == "--frame") {
        ok = ParseInt(value, 1, 1 << 30, options.frame);
      } else if (arg == "--zoom") {
        ok = ParseSize(value, options.screenWidth, options.screenHeight);
        options.zoom = true;
      } else if (arg == "--stretch") {
        ok = ParseInt(value, 1, 5, options.stretch);
      } else if (arg == "--full") {
        ok = ParseInt(value, 0, 1, options.full);
      } else if (arg == "--shrink") {
        ok = ParseInt(value, 0, 1, options.shrink);
      } else if (arg == "--exif") {
        ok = ParseInt(value, 0, 1, options.exif);
      } else if (arg == "--smooth") {
        ok = ParseInt(value, 0, 1, options.smooth);
      } else if (arg == "--offset") {
        // A longer text is cut to fit, not refused.
        options.offset = value.substr(0, kOffsetBufferSize - 1);
      } else {
        // Only --trim is left for this branch. It starts at 1 because 0, the default, stands for
        // no trimming.
        ok = ParseInt(value, 1, 64, options.trimLevel);
      }
      if (!ok) {
        error = "bad value for " + std::string(arg) + ": " + std::string(value);
        return std::nullopt;
      }
      continue;
    }
    if (arg.starts_with('-') || !options.input.empty()) {
      error = "unexpected argument: " + std::string(arg);
      return std::nullopt;
    }
    options.input = arg;
  }
  if (options.input.empty() || options.output.empty()) {
    error = "an input file and -o OUT are needed";
    return std::nullopt;
  }
  if (options.decoded && options.zoom) {
    error = "--decoded and --zoom exclude each other";
    return std::nullopt;
  }
  return options;
}

}  // namespace lumio
