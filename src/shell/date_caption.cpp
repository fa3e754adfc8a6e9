/*
 * Turns a date and a path into one line of caption text. DateCaption tries the Exif text first and
 * the file time second, and either must pass IsValidCalendarTime before it is printed. Nothing is
 * kept between calls.
 */
#include "shell/date_caption.h"

#include <cstdio>

#include "shell/file_path.h"

namespace lumio {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table unchecked, so it must be 1..12; IsValidCalendarTime tests it
  // before calling here.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number of count digits at text[at], or -1 when one is not a digit.
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool IsValidCalendarTime(const CalendarTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

std::optional<CalendarTime> ParseExifDateTime(std::string_view text) {
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.remove_suffix(1);
  if (text.size() != 19) return std::nullopt;
  constexpr struct {
    size_t at;
    char separator;
  } kSeparators[] = {{4, ':'}, {7, ':'}, {10, ' '}, {13, ':'}, {16, ':'}};
  for (const auto& s : kSeparators) {
    if (text[s.at] != s.separator) return std::nullopt;
  }
  // The length test above keeps these offsets inside the text. A field with a non-digit becomes
  // -1, which is below every field's minimum, so "2026:1x:24 18:03:00" gives month -1 and is
  // refused by the range check.
  const CalendarTime time{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                          Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
  if (!IsValidCalendarTime(time)) return std::nullopt;
  return time;
}

std::string DateCaption(std::string_view exifDateTime, const std::optional<CalendarTime>& fileTime,
                        std::string_view path) {
  const PathParts parts = SplitPath(path);
  const std::string fileName = parts.name + parts.extension;
  std::optional<CalendarTime> date = ParseExifDateTime(exifDateTime);
  if (!date && fileTime && IsValidCalendarTime(*fileTime)) date = fileTime;
  if (!date) return fileName;
  // Validated fields have fixed widths, so the text is 18 characters and a NUL.
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d  ", date->year, date->month, date->day,
                date->hour, date->minute);
  return text + fileName;
}

}  // namespace lumio
