/*
 * Turns command-line options into setting values for one run. A single table drives the parsing,
 * the applying and the usage text. TakeSettingOption looks an argument up there, checks its value
 * if it takes one and queues an override that points back at the row; ApplySettingOverrides later
 * writes the queue into a Settings record through the row's accessor. The overrides have to be
 * applied after LoadSettings, which assigns the fields it reads and would undo them.
 */
#include "settings/setting_options.h"

#include <algorithm>
#include <charconv>

namespace lumio {
namespace {

// The kind decides which accessor a row must fill: Text rows set text, the others setting, and
// ApplySettingOverrides calls it without a null check. The accessors are functions because the png
// switch is an array element, which a pointer to member cannot name.
const SettingOption kSettingOptions[] = {
    {"--png", SettingOptionKind::Number, 0, 1, "0 passes over .png files (default 1)",
     [](Settings& s) -> int& { return s.typeSwitches[TypeSwitchIndex("png")]; }, nullptr},
    {"--exif", SettingOptionKind::Number, 0, 1, "0 shows pictures as stored, not turned by their orientation (default 1)",
     [](Settings& s) -> int& { return s.exif; }, nullptr},
    {"--smooth", SettingOptionKind::Number, 0, 1, "1 reduces pictures area-weighted, 0 two-tap (default 0)",
     [](Settings& s) -> int& { return s.smooth; }, nullptr},
    {"--monitors", SettingOptionKind::Number, 0, 3,
     "on several monitors: 0 the show on the primary one, the others black;\n"
     "                       1 a show on each; 2 the same picture on each; 3 one show across\n"
     "                       them all (default 0)",
     [](Settings& s) -> int& { return s.monitors; }, nullptr},
    {"--shuffle", SettingOptionKind::Switch, 0, 1, "every picture once a pass, in a random order (order=1)",
     [](Settings& s) -> int& { return s.order; }, nullptr},
    {"--steer", SettingOptionKind::Switch, 0, 1,
     "keys steer the show: Right/Space next, Left back, P pause (keys=1)",
     [](Settings& s) -> int& { return s.keys; }, nullptr},
    {"--skip-failed", SettingOptionKind::Switch, 0, 1,
     "pass over files that cannot be shown (skipfailed=1)",
     [](Settings& s) -> int& { return s.skipfailed; }, nullptr},
    {"--dates", SettingOptionKind::Switch, 0, kNameDateCaption,
     "caption with the date taken and the file name (name=2)",
     [](Settings& s) -> int& { return s.name; }, nullptr},
    {"--backdrop", SettingOptionKind::Switch, 0, 1,
     "a blurred copy of each picture in its bars (backdrop=1)",
     [](Settings& s) -> int& { return s.backdrop; }, nullptr},
    {"--fade", SettingOptionKind::Number, 0, 5000,
     "milliseconds a picture takes to blend over the one before; 0 a cut (default 0)",
     [](Settings& s) -> int& { return s.fade; }, nullptr},
    {"--motion", SettingOptionKind::Switch, 0, 1,
     "pan and zoom each picture over its interval (motion=1)",
     [](Settings& s) -> int& { return s.motion; }, nullptr},
    {"--exclude", SettingOptionKind::Text, 0, 0,
     "folder names not entered, e.g. \"@eaDir;thumb*\" (exclude=)", nullptr,
     [](Settings& s) -> std::string& { return s.exclude; }},
};

// Compares the whole argument, so "--png=0" is not found. The result points into the static table,
// which lets an override keep it.
const SettingOption* FindSettingOption(std::string_view arg) {
  for (const SettingOption& option : kSettingOptions) {
    if (option.option == arg) return &option;
  }
  return nullptr;
}

// from_chars stops at the first character that does not fit a number, so the comparison of end
// refuses "12x", which would otherwise pass as 12. A number too large for int is reported in ec.
// "-1" parses and is turned down by the range test.
bool ParseNumber(const SettingOption& option, std::string_view value, int& parsed) {
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  return ec == std::errc() && end == value.data() + value.size() && !value.empty() &&
         parsed >= option.low && parsed <= option.high;
}

}  // namespace

TakenOption TakeSettingOption(const std::vector<std::string>& args, size_t& i,
                              SettingOverrides& overrides, std::string& error) {
  const SettingOption* option = FindSettingOption(args[i]);
  if (!option) return TakenOption::NotASetting;
  // A switch takes no value, so i stays on the option itself.
  if (option->kind == SettingOptionKind::Switch) {
    overrides.push_back({option, option->high, {}});
    return TakenOption::Taken;
  }
  if (i + 1 == args.size()) {
    error = args[i] + " needs a value";
    return TakenOption::Refused;
  }
  // The next argument is taken as the value even when it looks like an option: "--fade --png" is
  // refused as a bad number, while "--exclude --png" stores the text "--png".
  const std::string& value = args[++i];
  if (option->kind == SettingOptionKind::Text) {
    // Cut to 259 characters, the limit LoadSettings also sets for this text.
    overrides.push_back({option, 0, value.substr(0, kPathBufferSize - 1)});
    return TakenOption::Taken;
  }
  int parsed = 0;
  if (!ParseNumber(*option, value, parsed)) {
    error = std::string(option->option) + " wants a whole number from " +
            std::to_string(option->low) + " to " + std::to_string(option->high) + ", not " +
            value;
    return TakenOption::Refused;
  }
  overrides.push_back({option, parsed, {}});
  return TakenOption::Taken;
}

// A repeated option ends with its last value: "--fade 200 --fade 0" leaves 0. Nothing is clamped
// here, as numbers were checked against their row when taken.
void ApplySettingOverrides(const SettingOverrides& overrides, Settings& settings) {
  for (const SettingOverride& o : overrides) {
    if (o.option->kind == SettingOptionKind::Text) {
      o.option->text(settings) = o.text;
    } else {
      o.option->setting(settings) = o.value;
    }
  }
}

std::string SettingOptionsUsage() {
  std::string usage;
  for (const SettingOption& option : kSettingOptions) {
    std::string head = "  " + std::string(option.option);
    if (option.kind == SettingOptionKind::Number) {
      head += ' ';
      head += std::to_string(option.low);
      // Neighbouring bounds read as a choice, "0|1", a wider range as "0..3".
      head += option.high - option.low == 1 ? "|" : "..";
      head += std::to_string(option.high);
    } else if (option.kind == SettingOptionKind::Text) {
      head += " TEXT";
    }
    // The help starts after 23 characters, or two blanks after a longer head: "  --png 0|1" has 11
    // and is padded to 23. The continuation lines in the --monitors help are indented to match, so
    // change both together.
    head.resize(std::max<size_t>(head.size() + 2, 23), ' ');
    usage += head + option.help + "\n";
  }
  return usage;
}

}  // namespace lumio
