// How the host's command line selects the run mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

enum class RunMode {
  FullScreen,  // "/s", "-s", "s"
  Configure,   // "/c", "-c", "c", and "/c:<window>", "-c:<window>", "/c <window>"
  Preview,     // "/p <window>", "-p <window>": the host's preview, which the saver does not draw
  Windowed,    // anything else: the dialog, then the show in an ordinary window
};

struct SaverCommand {
  RunMode mode = RunMode::Windowed;
  uintptr_t ownerWindow = 0;  // the window named after "/c:" or "/c ", 0 when none
};

// The command text after the program name: a quoted name ends at its closing quote, an
// unquoted one at the first blank; blanks and control characters around the rest are skipped.
std::string_view CommandTail(std::string_view commandLine);

// The run mode of a command text; letters compare without regard to case.
SaverCommand ClassifyCommand(std::string_view commandText);

}  // namespace lumio
