// The command-line options of the settings beyond the first configuration dialog's, shared by
// lumio-x11 and lumio-show: "--KEY N" sets a number, a switch such as "--shuffle" turns its
// setting on, and "--exclude TEXT" sets a text, for one run on top of the settings file.
// Adding a setting is one row in setting_options.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace lumio {

enum class SettingOptionKind {
  Number,  // --KEY N, N from low to high
  Switch,  // --NAME alone sets high
  Text,    // --NAME TEXT
};

struct SettingOption {
  std::string_view option;  // "--png"
  SettingOptionKind kind;
  int low, high;
  const char* help;  // what the values do, for the usage texts
  int& (*setting)(Settings&);          // Number and Switch
  std::string& (*text)(Settings&);     // Text
};

struct SettingOverride {
  const SettingOption* option;
  int value;
  std::string text;
};
// The values given on a command line, applied in order after the settings file was read.
using SettingOverrides = std::vector<SettingOverride>;

enum class TakenOption { NotASetting, Taken, Refused };

// Takes args[i] when it is a setting's option, with its value (i then stands on the last
// argument taken). Refused, with the reason in error, for a missing value or a number that is
// not a whole number from low to high.
TakenOption TakeSettingOption(const std::vector<std::string>& args, size_t& i,
                              SettingOverrides& overrides, std::string& error);

void ApplySettingOverrides(const SettingOverrides& overrides, Settings& settings);

// One usage line per option, "  --png 0|1  ...".
std::string SettingOptionsUsage();

}  // namespace lumio
