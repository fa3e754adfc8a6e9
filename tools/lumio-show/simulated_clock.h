// The POSIX platform with a tick count that moves only when the show says so, so a run never
// waits for real time to pass.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/posix_platform.h"

namespace lumio {

class SimulatedClockPlatform : public PosixPlatform {
 public:
  SimulatedClockPlatform(std::string windowsDirectory, uint32_t startTick)
      : PosixPlatform(std::move(windowsDirectory)), tick_(startTick) {}

  uint32_t TickCount() override { return tick_; }
  // Wraps around like the system's tick count.
  void Advance(uint32_t ms) { tick_ += ms; }

 private:
  uint32_t tick_;
};

}  // namespace lumio
