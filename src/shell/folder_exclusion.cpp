#include "shell/folder_exclusion.h"

#include "base/ascii_text.h"

namespace lumio {
namespace {

// The length of the UTF-8 character that starts at text[i] (1 for a stray byte), so that "?"
// stands for one character of a name, not one byte.
size_t CharacterLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  while (length > 1 && (i + length > text.size() ||
                        (static_cast<unsigned char>(text[i + length - 1]) & 0xC0) != 0x80)) {
    --length;
  }
  return length;
}

// Wildcard match with one remembered star: on a mismatch the last star takes one more
// character. The work is at most the product of the two lengths.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharacterLength(name, n);
    } else if (p < pattern.size() && LowerAscii(pattern[p]) == LowerAscii(name[n])) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern;
      starName += CharacterLength(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsFolderExcluded(std::string_view patterns, std::string_view folderName) {
  while (!patterns.empty()) {
    const size_t end = patterns.find(';');
    const std::string_view pattern = TrimSpaces(patterns.substr(0, end));
    if (!pattern.empty() && MatchesPattern(pattern, folderName)) return true;
    if (end == std::string_view::npos) break;
    patterns.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace lumio
