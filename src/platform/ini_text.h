// Private-profile (INI) text kept line by line, so that a change to one key leaves every other
// section, key, comment and unknown line exactly as it was. Section and key names compare
// case-insensitively; the first occurrence of a section or key is the one read and written.
// Used by the POSIX settings store; portable so that it can be tested everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

class IniText {
 public:
  explicit IniText(std::string_view text = {});

  // The value of key in section, without surrounding blanks and one pair of matching quotes.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the value of an existing key in place, or adds the key at the end of its
  // section, or adds the section at the end of the text. Line breaks in value are written as
  // spaces.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  std::string Text() const;

 private:
  // Index of the section's header line, or nothing.
  std::optional<size_t> FindSection(std::string_view section) const;
  // Index of the key's line inside the section that starts at header, or nothing.
  std::optional<size_t> FindKey(size_t header, std::string_view key) const;
  size_t SectionEnd(size_t header) const;

  std::vector<std::string> lines_;
  std::string_view newline_ = "\r\n";  // or "\n"; both literals
  bool endsWithNewline_ = true;
};

// The integer reading of a profile value: optional blanks, an optional sign, then decimal
// digits; anything after the digits is ignored and a value without digits gives 0.
int ParseProfileInt(std::string_view text);

}  // namespace lumio
