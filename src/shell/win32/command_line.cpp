/*
 * Turns the host's command line into a run mode: CommandTail cuts off the program name and
 * ClassifyCommand interprets the rest. The tail is a view into the caller's text, which must
 * outlive it. Unknown text is no error but selects the windowed mode.
 */
#include "shell/win32/command_line.h"

#include <charconv>
#include <initializer_list>

#include "base/ascii_text.h"

namespace lumio {
namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> choices) {
  for (std::string_view choice : choices) {
    if (EqualsIgnoringCase(text, choice)) return true;
  }
  return false;
}

// The decimal window handle the host writes after the switch; 0 when there is none.
uintptr_t WindowNumber(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  uintptr_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so "1234 x" gives 1234; a number too large for the type
  // gives 0.
  return error == std::errc() ? value : 0;
}

}  // namespace

std::string_view CommandTail(std::string_view commandLine) {
  size_t i = 0;
  if (!commandLine.empty() && commandLine.front() == '"') {
    i = commandLine.find('"', 1);
    // Without a closing quote the whole line counts as the name and the tail is empty.
    i = i == std::string_view::npos ? commandLine.size() : i + 1;
  } else {
    while (i < commandLine.size() && !IsBlankOrControl(commandLine[i])) ++i;
  }
  while (i < commandLine.size() && IsBlankOrControl(commandLine[i])) ++i;
  // Blanks after the switch are not part of it: "/s " starts the show like "/s".
  size_t end = commandLine.size();
  while (end > i && IsBlankOrControl(commandLine[end - 1])) --end;
  return commandLine.substr(i, end - i);
}

SaverCommand ClassifyCommand(std::string_view text) {
  if (IsOneOf(text, {"/s", "-s", "s"})) return {RunMode::FullScreen};
  if (IsOneOf(text, {"/c", "-c", "c"})) return {RunMode::Configure};
  for (std::string_view prefix : {"/c:", "-c:", "/c "}) {
    if (StartsWithIgnoringCase(text, prefix)) {
      return {RunMode::Configure, WindowNumber(text.substr(prefix.size()))};
    }
  }
  if (StartsWithIgnoringCase(text, "/p") || StartsWithIgnoringCase(text, "-p")) {
    return {RunMode::Preview};
  }
  return {RunMode::Windowed};
}

}  // namespace lumio
