/*
 * Writes diagnostics as profile text; a result code is first turned into hexadecimal text and then
 * stored like other entries.
 */
#include "present/diagnostics_log.h"

#include <cstdio>

#include "settings/settings.h"

namespace lumio {

void LogStep(Platform& platform, std::string_view step, uint32_t code) {
  // Eight hex digits and the terminator take nine bytes.
  char text[12];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
  LogEntry(platform, step, text);
}

void LogEntry(Platform& platform, std::string_view key, std::string_view value) {
  platform.WriteProfileText(kSettingsSection, key, value, kSettingsFile);
}

}  // namespace lumio
