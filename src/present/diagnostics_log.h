// The DirectDraw diagnostics log: entries in the settings section of Lumio.ini, one key per
// failing step (its result code in lower-case hexadecimal) and a few informational ones.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace lumio {

// step = code as "%x", e.g. "SetDisplayMode=88760091".
void LogStep(Platform& platform, std::string_view step, uint32_t code);
void LogEntry(Platform& platform, std::string_view key, std::string_view value);

}  // namespace lumio
