// The INI store and the settings record on fuzzed files. Checks, on every input:
// - a key set through IniText reads back, and every other line of the file is kept byte for
//   byte and in order;
// - LoadSettings, SaveSettings, LoadSettings again gives the same record (what a save writes
//   reads back), and the save keeps every line that is not one of the saved keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_text.h"
#include "settings/settings.h"
#include "support/fuzz_input.h"
#include "support/memory_platform.h"

namespace {

using lumio::IniText;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Carriage returns at a line's end are line-break material: a save may give the last
    // line of a file without a final break one, which turns its own '\r' into part of it.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Indexes of the lines a save of keys into section may change: the first occurrence of each key
// in the first occurrence of the section. Blank when the section is missing.
struct Owned {
  bool hasSection = false;
  std::set<size_t> lines;
};

Owned OwnedLines(const std::vector<std::string>& lines, std::string_view section,
                 const std::set<std::string>& keys) {
  Owned owned;
  std::set<std::string> seen;
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = Trimmed(lines[i]);
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
      const std::string name = Lower(Trimmed(t.substr(1, t.find(']') - 1)));
      if (inSection) break;
      inSection = name == Lower(section);
      owned.hasSection |= inSection;
      continue;
    }
    if (!inSection || t.empty() || t.front() == ';') continue;
    const size_t eq = lines[i].find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Lower(Trimmed(std::string_view(lines[i]).substr(0, eq)));
    if (keys.count(key) && seen.insert(key).second) owned.lines.insert(i);
  }
  return owned;
}

// The lines of before that a save must keep are the lines of after that it did not write, in
// the same order, byte for byte.
void CheckOtherLinesKept(std::string_view before, std::string_view after,
                         std::string_view section, const std::set<std::string>& keys) {
  const std::vector<std::string> old = Lines(before), now = Lines(after);
  const Owned oldOwned = OwnedLines(old, section, keys);
  std::vector<std::string> kept, present;
  for (size_t i = 0; i < old.size(); ++i)
    if (!oldOwned.lines.count(i)) kept.push_back(old[i]);
  if (oldOwned.hasSection) {
    const Owned nowOwned = OwnedLines(now, section, keys);
    for (size_t i = 0; i < now.size(); ++i)
      if (!nowOwned.lines.count(i)) present.push_back(now[i]);
  } else {
    // A new section goes at the end: the old lines come first, unchanged.
    present.assign(now.begin(), now.begin() + static_cast<long>(std::min(old.size(), now.size())));
  }
  if (kept != present) std::abort();
}

// What a value read back from the file can be: the reader drops surrounding blanks and one
// pair of quotes, so only values without those come back as they were written.
bool ReadsBackUnchanged(std::string_view v) {
  if (v != Trimmed(v)) return false;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return false;
  return v.find('\n') == std::string_view::npos && v.find('\r') == std::string_view::npos;
}

void CheckIniSet(lumio::fuzz::FuzzInput& in, std::string_view text) {
  const std::string section = in.Text(in.Below(32));
  const std::string key = in.Text(in.Below(16));
  const std::string value = in.Text(in.Below(64));
  // Names that are not names (blank, holding '=' or brackets, line breaks) are the caller's
  // own mistake; the settings store only uses fixed names.
  const std::string_view s = Trimmed(section), k = Trimmed(key);
  if (s.empty() || k.empty() || s != section || k != key || !ReadsBackUnchanged(value)) return;
  for (const char c : section + key)
    if (c == '=' || c == '[' || c == ']' || c == ';' || c == '\n' || c == '\r' || c == '\0')
      return;
  IniText ini(text);
  ini.Set(section, key, value);
  const std::string after = ini.Text();
  if (IniText(after).Get(section, key) != value) std::abort();
  CheckOtherLinesKept(text, after, section, {Lower(key)});
}

// The section a save of record writes into an empty file: two records that save alike hold
// the same saved settings, whatever keys the store has.
std::string SavedText(const lumio::Settings& record) {
  lumio::fuzz::MemoryPlatform platform;
  lumio::SaveSettings(platform, record);
  return platform.SettingsText();
}

// The keys a save writes, as the store names them (lower case), read from a save of the
// defaults.
const std::set<std::string>& SavedKeys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> names;
    for (const std::string& line : Lines(SavedText(lumio::Settings()))) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos) names.insert(Lower(Trimmed(line.substr(0, equals))));
    }
    return names;
  }();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::fuzz::FuzzInput in(data, size);
  const size_t textSize = in.U16();
  const std::string text = in.Text(textSize);
  CheckIniSet(in, text);

  lumio::fuzz::MemoryPlatform platform;
  platform.SettingsText() = text;
  lumio::Settings first;
  lumio::LoadSettings(platform, first);
  lumio::SaveSettings(platform, first);
  const std::string saved = platform.SettingsText();
  lumio::Settings second;
  lumio::LoadSettings(platform, second);
  const bool texts = ReadsBackUnchanged(first.path1) && ReadsBackUnchanged(first.path2) &&
                     ReadsBackUnchanged(first.last) && ReadsBackUnchanged(first.exclude);
  if (texts && SavedText(first) != SavedText(second)) std::abort();
  CheckOtherLinesKept(text, saved, lumio::kSettingsSection, SavedKeys());
  return 0;
}
