// The command-line options of the settings beyond the first configuration dialog's, shared by
// lumio-x11 and lumio-show: each "--KEY N" sets one setting for the run. Adding a setting is
// one row in setting_options.cpp.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace lumio {

struct SettingOption {
  std::string_view option;  // "--png"
  int low, high;
  const char* help;  // what the values do, for the usage texts
  int& (*setting)(Settings&);
};

// The option named arg, or null.
const SettingOption* FindSettingOption(std::string_view arg);

// The values given on a command line, applied in order after the settings file was read.
using SettingOverrides = std::vector<std::pair<const SettingOption*, int>>;

// Takes the value of option into overrides; false, with the reason in error, for a value that
// is not a whole number from low to high.
bool ParseSettingOption(const SettingOption& option, std::string_view value,
                        SettingOverrides& overrides, std::string& error);

void ApplySettingOverrides(const SettingOverrides& overrides, Settings& settings);

// One usage line per option, "  --png 0|1  ...".
std::string SettingOptionsUsage();

}  // namespace lumio
