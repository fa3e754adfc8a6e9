#include "settings/setting_options.h"

#include <algorithm>
#include <charconv>

namespace lumio {
namespace {

const SettingOption kSettingOptions[] = {
    {"--png", 0, 1, "0 passes over .png files (default 1)",
     [](Settings& s) -> int& { return s.typeSwitches[TypeSwitchIndex("png")]; }},
    {"--exif", 0, 1, "0 shows pictures as stored, not turned by their orientation (default 1)",
     [](Settings& s) -> int& { return s.exif; }},
    {"--smooth", 0, 1, "1 reduces pictures area-weighted, 0 two-tap (default 0)",
     [](Settings& s) -> int& { return s.smooth; }},
    {"--monitors", 0, 3,
     "on several monitors: 0 the show on the primary one, the others black; 1 a show on each;\n"
     "                        2 the same picture on each; 3 one show across them all (default 0)",
     [](Settings& s) -> int& { return s.monitors; }},
};

}  // namespace

const SettingOption* FindSettingOption(std::string_view arg) {
  for (const SettingOption& option : kSettingOptions) {
    if (option.option == arg) return &option;
  }
  return nullptr;
}

bool ParseSettingOption(const SettingOption& option, std::string_view value,
                        SettingOverrides& overrides, std::string& error) {
  int parsed = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (ec != std::errc() || end != value.data() + value.size() || value.empty() ||
      parsed < option.low || parsed > option.high) {
    error = std::string(option.option) + " wants a whole number from " +
            std::to_string(option.low) + " to " + std::to_string(option.high) + ", not " +
            std::string(value);
    return false;
  }
  overrides.emplace_back(&option, parsed);
  return true;
}

void ApplySettingOverrides(const SettingOverrides& overrides, Settings& settings) {
  for (const auto& [option, value] : overrides) option->setting(settings) = value;
}

std::string SettingOptionsUsage() {
  std::string usage;
  for (const SettingOption& option : kSettingOptions) {
    std::string head = "  " + std::string(option.option) + " " + std::to_string(option.low) +
                       "|" + std::to_string(option.high);
    head.resize(std::max<size_t>(head.size() + 2, 23), ' ');
    usage += head + option.help + "\n";
  }
  return usage;
}

}  // namespace lumio
