/*
 * Runs LoadSettings and SaveSettings against a real INI file in a temporary folder, then checks
 * the record and the text of the file. The folder plays the Windows directory, so the default
 * paths equal its name. Where stored values matter, a test writes the INI text first and loads it
 * into a new Settings; the save tests read the file back as raw text, which shows key order and
 * lines left alone. A platform wrapper that refuses one key drives the failure case.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_platform.h"

namespace lumio {
namespace {

// Every integer of the record, the type switches included.
std::vector<int> Numbers(const Settings& s) {
  // The list is kept by hand: an integer added to Settings takes part in the comparison of
  // defaults only once it is named here.
  std::vector<int> numbers = {s.full,     s.shrink,    s.level,  s.stretch, s.trim,
                              s.count3,   s.count2,    s.count1, s.sub3,    s.sub2,
                              s.sub1,     s.interval,  s.continued, s.repeat, s.slide,
                              s.name,     s.ddraw,     s.mouse,  s.skip,    s.exif,
                              s.smooth,   s.monitors};
  numbers.insert(numbers.end(), s.typeSwitches.begin(), s.typeSwitches.end());
  return numbers;
}

// GoogleTest builds a new fixture object for each test, so no INI file or setting carries over
// from one test to the next.
class SettingsStore : public ::testing::Test {
 protected:
  std::string IniPath() const { return folder.Native() + "/" + kSettingsFile; }
  void WriteIni(const std::string& text) const { folder.Write(kSettingsFile, text); }
  std::string Ini() const { return test::ReadFileBytes(IniPath()); }

  // Must stay above platform: members are initialised in declaration order and platform takes its
  // path from folder. Destruction runs in reverse, so the folder outlasts the platform.
  test::TempFolder folder;
  std::unique_ptr<Platform> platform = test::MakeSystemPlatform(folder.Native());
};

TEST_F(SettingsStore, AMissingFileGivesTheDefaults) {
  Settings s;
  LoadSettings(*platform, s);
  EXPECT_EQ(s.windowsDirectory, folder.Native());
  EXPECT_EQ(s.path1, folder.Native());
  EXPECT_EQ(s.path2, folder.Native());
  // The default for both texts is a single blank, not an empty string.
  EXPECT_EQ(s.last, " ");
  EXPECT_EQ(s.offset, " ");
  const Settings defaults;
  const auto on = [&s](size_t typeSwitch) { return s.typeSwitches[typeSwitch]; };
  // Each pair is the loaded value, then the expected one. A failure reports just the position in
  // this list, counted from 0.
  const std::vector<std::pair<int, int>> fields = {
      {s.stretch, 1},
      {s.level, 8},
      {s.interval, 3},
      {s.slide, 1},
      {on(TypeSwitchIndex("bmp")), 1},
      {on(TypeSwitchIndex("b")), 0},
      {on(TypeSwitchIndex("glt")), 0},
      {on(TypeSwitchIndex("ibm")), 0},
      {on(TypeSwitchIndex("amp")), 0},
      {on(TypeSwitchIndex("dib")), 0},
      {on(TypeSwitchIndex("rle")), 0},
      {on(TypeSwitchIndex("mov")), 1},
      {on(TypeSwitchIndex("dir")), 1},
      {on(TypeSwitchIndex("cst")), 1},
      {on(TypeSwitchIndex("avi")), 1},
      {on(TypeSwitchIndex("jpg")), 1},
      {on(TypeSwitchIndex("pct")), 1},
      {on(TypeSwitchIndex("tif")), 1},
      {on(TypeSwitchIndex("mag")), 1},
      {on(TypeSwitchIndex("pcd")), 1},
      {on(TypeSwitchIndex("gif")), 1},
      {on(TypeSwitchIndex("png")), 1},
      {s.exif, 1},  {s.smooth, 0}, {s.monitors, 0},
      {s.sub1, 1},  {s.sub2, 1}, {s.sub3, 1},
      {s.full, 0},    {s.shrink, 0}, {s.trim, 0},    {s.count1, 0}, {s.count2, 0},
      {s.count3, 0},  {s.continued, 0}, {s.repeat, 0}, {s.name, 0}, {s.ddraw, 0},
      {s.mouse, 0},   {s.skip, 0}};
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
  // A record made without loading holds the same defaults: they are written once.
  EXPECT_EQ(Numbers(defaults), Numbers(s));
  EXPECT_EQ(defaults.last, s.last);
  EXPECT_EQ(defaults.offset, s.offset);
}

TEST_F(SettingsStore, StoredValuesAreKeptWithinTheirRanges) {
  struct Case {
    const char* key;
    const char* stored;
    // A pointer to member lets one table cover different fields; s.*c.field below picks the one
    // the case names.
    int Settings::*field;
    int expected;
  };
  // Out-of-range numbers move to the nearest limit, not back to the default: level=100 becomes 64
  // and level=-3 becomes 1. Reading stops at the first character that is not part of the number,
  // so 12abc gives 12. With no leading digits the result is 0, which is why interval=x5 ends at 0
  // and not at its default of 3.
  const Case cases[] = {
      {"stretch", "9", &Settings::stretch, 5},   {"stretch", "0", &Settings::stretch, 1},
      {"level", "100", &Settings::level, 64},     {"level", "-3", &Settings::level, 1},
      {"interval", "-4", &Settings::interval, 0}, {"interval", "99", &Settings::interval, 60},
      {"count2", "-3", &Settings::count2, 0},     {"repeat", "7", &Settings::repeat, 1},
      {"count1", "12abc", &Settings::count1, 12}, {"interval", "x5", &Settings::interval, 0},
      {"interval", "+7", &Settings::interval, 7}, {"skip", "5", &Settings::skip, 1},
      {"monitors", "4", &Settings::monitors, 3}, {"monitors", "2", &Settings::monitors, 2},
  };
  for (const Case& c : cases) {
    // Replaces the whole file, so the key under test is the only one stored.
    WriteIni(std::string("[Screen Saver.Lumio]\r\n") + c.key + "=" + c.stored + "\r\n");
    Settings s;
    LoadSettings(*platform, s);
    EXPECT_EQ(s.*c.field, c.expected) << c.key << "=" << c.stored;
  }
}

TEST_F(SettingsStore, SectionAndKeyNamesIgnoreCase) {
  WriteIni("[screen saver.LUMIO]\r\nSTRETCH=4\r\nPath1=C:\\Pics\r\n");
  Settings s;
  LoadSettings(*platform, s);
  EXPECT_EQ(s.stretch, 4);
  EXPECT_EQ(s.path1, "C:\\Pics");
}

TEST_F(SettingsStore, TextsAreCutToTheirBuffers) {
  const std::string longPath(400, 'p');
  WriteIni("[Screen Saver.Lumio]\r\npath1=" + longPath + "\r\noffset=database\r\n");
  Settings s;
  LoadSettings(*platform, s);
  // Too long a text is cut, not refused: the first 259 of 400 characters remain, and the first
  // four of "database".
  EXPECT_EQ(s.path1, longPath.substr(0, 259));
  EXPECT_EQ(s.offset, "data");
}

TEST_F(SettingsStore, SaveWritesEveryKeyInOrderButSkipAndOffset) {
  WriteIni("[Screen Saver.Lumio]\r\noffset=data\r\nskip=1\r\n");
  Settings s;
  LoadSettings(*platform, s);
  // Changed after loading, so these values can reach the file only from the record.
  s.active = 2;
  s.max = 17;
  s.count2 = 9;
  SaveSettings(*platform, s);

  const std::string ini = Ini();
  const char* order[] = {"path1",  "path2",  "last",   "stretch", "full",   "shrink", "level",
                         "interval", "trim", "bmp",    "b",       "glt",    "ibm",    "amp",
                         "dib",    "rle",    "mov",    "dir",     "cst",    "avi",    "jpg",
                         "pct",    "tif",    "mag",    "pcd",     "gif",    "png",    "active",
                         "count3", "count2", "count1", "sub3",    "sub2",   "sub1",   "max",
                         "continued", "repeat", "slide", "name",  "ddraw",  "mouse",  "exif",
                         "smooth", "monitors"};
  size_t at = ini.find("skip=1");  // the two hand-written keys come first and stay
  // Without a starting position every search below would fail and blame the wrong key.
  ASSERT_NE(at, std::string::npos);
  for (const char* key : order) {
    // The newline and the equals sign pin the whole key name, so "b" does not match inside "bmp="
    // or "sub1=". Each search starts after the previous hit, which turns presence into a check of
    // order.
    const size_t next = ini.find(std::string("\n") + key + "=", at);
    ASSERT_NE(next, std::string::npos) << key << " missing or out of order in\n" << ini;
    at = next + 1;
  }
  EXPECT_NE(ini.find("offset=data"), std::string::npos);
  EXPECT_NE(ini.find("active=2"), std::string::npos);
  EXPECT_NE(ini.find("max=17"), std::string::npos);

  Settings again;
  LoadSettings(*platform, again);
  EXPECT_EQ(again.count2, 9);
  EXPECT_EQ(again.offset, "data");
  EXPECT_EQ(again.path1, folder.Native());
}

// Refuses the write of one key and passes every other to the real store.
class FailingWritePlatform : public test::ManualClockPlatform {
 public:
  FailingWritePlatform(Platform& inner, std::string failingKey)
      : ManualClockPlatform(inner), failingKey_(std::move(failingKey)) {}
  bool WriteProfileText(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view file) override {
    // Answers before the real store is reached, so the refused key leaves no line in the file. The
    // section is not looked at.
    if (key == failingKey_) return false;
    return ManualClockPlatform::WriteProfileText(section, key, value, file);
  }

 private:
  std::string failingKey_;
};

// One failed write anywhere makes the save answer failure, and the keys after it are still
// written.
TEST_F(SettingsStore, SaveAnswersFailureWhenAnyKeyFails) {
  Settings s;
  LoadSettings(*platform, s);
  // The same record saves without failure on the plain platform, so a false answer below comes
  // from the refused key.
  EXPECT_TRUE(SaveSettings(*platform, s));
  for (const char* key : {"path1", "count1", "mouse"}) {
    SCOPED_TRACE(key);
    // Empties the file, since lines from the previous save would hide a missing key or pass for a
    // newly written one.
    WriteIni("");
    FailingWritePlatform failing(*platform, key);
    EXPECT_FALSE(SaveSettings(failing, s));
    const std::string ini = Ini();
    EXPECT_EQ(ini.find(std::string("\n") + key + "="), std::string::npos) << ini;
    // mouse is written after path1 and count1, so finding it shows that the save went on past the
    // failure. When mouse itself is refused, ddraw, the key just before it, is looked for instead.
    EXPECT_NE(ini.find(key == std::string("mouse") ? "\nddraw=" : "\nmouse="),
              std::string::npos) << ini;
  }
}

TEST_F(SettingsStore, SaveKeepsOtherSectionsKeysAndComments) {
  WriteIni("; written by hand\r\n[Other]\r\nkeep=me\r\n\r\n[Screen Saver.Lumio]\r\n"
           "; about the show\r\nunknown=7\r\nstretch=2\r\n\r\n[Last]\r\nx=1\r\n");
  Settings s;
  LoadSettings(*platform, s);
  SaveSettings(*platform, s);
  const std::string ini = Ini();
  for (const char* kept : {"; written by hand", "[Other]", "keep=me", "; about the show",
                           "unknown=7", "[Last]", "x=1"})
    EXPECT_NE(ini.find(kept), std::string::npos) << kept << " lost in\n" << ini;
  // The show's keys stay inside their own section.
  EXPECT_LT(ini.find("mouse="), ini.find("[Last]"));
  EXPECT_GT(ini.find("mouse="), ini.find("[Screen Saver.Lumio]"));
}

}  // namespace
}  // namespace lumio
