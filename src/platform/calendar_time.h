// A local calendar time, as a camera's clock or the file system's local time gives it.
#pragma once

namespace lumio {

struct CalendarTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

}  // namespace lumio
