/*
 * Checks two steps of the date caption with tables of input and expected result. ParseExifDateTime
 * turns the Exif text into a calendar time or refuses it, and DateCaption puts a date before the
 * file name, falling back to the file's time and then to no date at all.
 */
#include "shell/date_caption.h"

#include <gtest/gtest.h>

namespace lumio::test {
namespace {

struct ExifCase {
  // A plain literal converts to a view that ends at its first NUL. Rows with NULs inside need the
  // sv suffix, or the NULs would drop out of the test unnoticed.
  std::string_view text;
  bool valid;
};

TEST(ParseExifDateTime, AcceptsOnlyWellFormedDatesInRange) {
  using namespace std::string_view_literals;
  const ExifCase cases[] = {
      {"2026:12:24 18:03:07", true},
      {"2026:12:24 18:03:07\0"sv, true},   // the field's own terminator
      {"2026:12:24 18:03:07   "sv, true},  // padded
      {"2024:02:29 00:00:00", true},       // leap day
      {"2000:02:29 23:59:60", true},       // leap year by 400, leap second
      {"0001:01:01 00:00:00", true},
      {"2023:02:29 12:00:00", false},  // no leap day
      {"1900:02:29 12:00:00", false},  // not a leap year by 100
      {"0000:00:00 00:00:00", false},  // a camera's unknown date
      {"0000:01:01 00:00:00", false},  // no year 0
      {"    :  :     :  :  ", false},  // the same in blanks
      {"2026:13:01 10:00:00", false},
      {"2026:04:31 10:00:00", false},
      {"2026:12:00 10:00:00", false},
      {"2026:12:24 24:00:00", false},
      {"2026:12:24 18:60:00", false},
      {"2026:12:24 18:03:61", false},
      {"2026-12-24 18:03:07", false},  // another separator
      {"2026:12:24T18:03:07", false},
      {"2026:12:24 18:03", false},  // cut short
      {"2026:12:24 18:03:07Z", false},
      {"2026:1a:24 18:03:07", false},
      {"2026:12:2: 18:03:07", false},  // ':' is the character after '9'
      {"2026:12:24 18:03:+7", false},
      {"", false},
      {"\0\0\0\0"sv, false},
  };
  for (const ExifCase& c : cases) {
    EXPECT_EQ(ParseExifDateTime(c.text).has_value(), c.valid) << "'" << c.text << "'";
  }
  // Six different values, so two swapped fields would show. 08 must be read as decimal, since a
  // leading zero is not an octal mark here.
  const auto time = ParseExifDateTime("1999:08:07 06:05:04");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->year, 1999);
  EXPECT_EQ(time->month, 8);
  EXPECT_EQ(time->day, 7);
  EXPECT_EQ(time->hour, 6);
  EXPECT_EQ(time->minute, 5);
  EXPECT_EQ(time->second, 4);
}

struct CaptionCase {
  std::string_view exif;
  // nullopt stands for a file whose time is not known.
  std::optional<CalendarTime> fileTime;
  std::string_view path;
  std::string_view caption;
};

TEST(DateCaption, ExifDateElseFileDateThenTheFileName) {
  // The 59 seconds are dropped, not rounded up: the caption says 07:05.
  const CalendarTime fileTime{2025, 3, 9, 7, 5, 59};
  // February 30 is refused as an Exif date, so the second row shows the file's time. With neither
  // date usable, the name stands alone without the two blanks. Slash, backslash and the colon of a
  // drive all end the folder part: D:noext gives noext, and a\b/c.d.e gives c.d.e.
  const CaptionCase cases[] = {
      {"2026:12:24 18:03:07", fileTime, "C:\\Photos\\2026\\IMG_1234.JPG",
       "2026-12-24 18:03  IMG_1234.JPG"},
      {"2026:02:30 18:03:07", fileTime, "C:\\Photos\\IMG_1234.JPG",
       "2025-03-09 07:05  IMG_1234.JPG"},
      {"", fileTime, "/home/me/pictures/cat.png", "2025-03-09 07:05  cat.png"},
      {"", std::nullopt, "D:\\scan.tif", "scan.tif"},
      {"", CalendarTime{2025, 0, 1, 0, 0, 0}, "D:noext", "noext"},  // an invalid file time
      {"0009:01:02 03:04:05", std::nullopt, "a\\b/c.d.e", "0009-01-02 03:04  c.d.e"},
  };
  for (const CaptionCase& c : cases) {
    EXPECT_EQ(DateCaption(c.exif, c.fileTime, c.path), c.caption) << c.path;
  }
}

}  // namespace
}  // namespace lumio::test
