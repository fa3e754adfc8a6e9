// The POSIX platform with a tick count that moves only when the show says so, so a run never
// waits for real time to pass.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/posix_platform.h"

namespace lumio {

class SimulatedClockPlatform : public PosixPlatform {
 public:
  explicit SimulatedClockPlatform(uint32_t startTick) : tick_(startTick) {}

  uint32_t TickCount() override { return tick_; }
  // Wraps around like the system's tick count.
  void Advance(uint32_t ms) { tick_ += ms; }
  // A headless show has no Windows directory: no third search root, and the search paths it is
  // not given name no folder. Its settings come from the file it is given, never the user's.
  std::string WindowsDirectory() override { return {}; }

 private:
  uint32_t tick_;
};

}  // namespace lumio
