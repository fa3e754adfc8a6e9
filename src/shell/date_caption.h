// The caption text of the "name" setting's date form: when the picture was taken and its file
// name, "2026-12-24 18:03  IMG_1234.JPG" — the date as year-month-day, the time to the minute
// on a 24-hour clock, two spaces, then the file name with its extension (no folder). The date
// is the Exif DateTimeOriginal text when that is valid, else the file's modification time;
// with neither, the caption is the file name alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar_time.h"

namespace lumio {

// Whether every field is in range: year 1..9999, month 1..12, day 1..the month's length (29
// February in leap years only), hour 0..23, minute 0..59, second 0..60 (a leap second).
bool IsValidCalendarTime(const CalendarTime& time);

// The Exif date form "YYYY:MM:DD HH:MM:SS": exactly 19 characters (trailing NULs and spaces of
// the field are ignored), digits and the separators in place, a valid time. Cameras write
// "0000:00:00 00:00:00" or blanks for an unknown date; those, and every damaged text, give
// nothing.
std::optional<CalendarTime> ParseExifDateTime(std::string_view text);

// The caption for the picture at path (folders split at "\" or "/", a drive prefix dropped).
// exifDateTime is the DateTimeOriginal text (empty when there is none); fileTime the file's
// modification time when the platform could give it (an invalid one counts as none).
std::string DateCaption(std::string_view exifDateTime, const std::optional<CalendarTime>& fileTime,
                        std::string_view path);

}  // namespace lumio
