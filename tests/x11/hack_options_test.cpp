/*
 * Checks how command-line words become the settings of one run, and what of that run is written
 * back. Most tests take two steps: ParseHackOptions turns the words and an optional window string
 * into options or an error, then ApplyHackOptions lays those options over a Settings record.
 * SettingsToSave compares the file's record with the run's, so the file's record has to be copied
 * before options are applied to it. In all of this windowsDirectory serves as the third search
 * path. The last two groups stand apart: the keys that steer a show, and the folder shown when the
 * settings name none.
 */
#include "shell/default_folder.h"
#include "shell/x11/hack_options.h"
#include "shell/x11/steering_keys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumio::test {
namespace {

// Also holds the parser to its contract: an error text comes exactly when there are no options. A
// failed parse is still returned empty, so a caller that dereferences the result at once must pass
// valid words.
std::optional<HackOptions> Parse(const std::vector<std::string>& args,
                                 const char* screensaverWindow = nullptr) {
  std::string error;
  auto options = ParseHackOptions(args, screensaverWindow, error);
  EXPECT_EQ(options.has_value(), error.empty()) << error;
  return options;
}

TEST(HackOptions, WindowChoiceFollowsXScreenSaversConventions) {
  struct Case {
    std::vector<std::string> args;
    const char* environment;
    WindowTarget target;
    unsigned long id;
  };
  const Case cases[] = {
      {{}, nullptr, WindowTarget::OwnWindow, 0},
      {{"--fullscreen"}, nullptr, WindowTarget::OwnFullScreen, 0},
      {{"-root"}, nullptr, WindowTarget::Root, 0},
      {{"--root"}, "", WindowTarget::Root, 0},
      {{"-window-id", "0x400008"}, nullptr, WindowTarget::ById, 0x400008},
      {{"--window-id", "4194312"}, nullptr, WindowTarget::ById, 4194312},
      // XScreenSaver names its window in the environment; -root then means that window.
      {{"--root"}, "0x600001", WindowTarget::ById, 0x600001},
      {{}, "0x600001", WindowTarget::ById, 0x600001},
      {{"--fullscreen"}, "0x600001", WindowTarget::ById, 0x600001},
      // An explicit window id wins over the environment's.
      {{"-window-id", "0x12", "-root"}, "0x600001", WindowTarget::ById, 0x12},
  };
  // The parse is asserted before its result is read, and the failure message guards against rows
  // that have no words at all.
  for (const Case& c : cases) {
    const auto options = Parse(c.args, c.environment);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->target, c.target) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(options->windowId, c.id);
  }
}

TEST(HackOptions, RefusesWhatItCannotUse) {
  // Refused are a missing value, a number with trailing characters, a value out of range and a
  // bare word. The folder rows run out of slots: there are three, so a fourth --path has nowhere
  // to go, and after two --path words the second slot is taken when --path2 asks for it.
  const std::vector<std::vector<std::string>> bad = {
      {"--interval"},
      {"--interval", "-1"},
      {"--interval", "3s"},
      {"--stretch", ""},
      {"--monitors", "4"},
      {"--monitors", "-1"},
      {"-window-id", "0"},
      {"-window-id", "0xZZ"},
      {"-window-id", "12abc"},
      {"--path", "a", "--path", "b", "--path", "c", "--path", "d"},
      {"--path2", "a", "--path2", "b"},
      {"--path", "a", "--path", "b", "--path2", "c"},
      {"--path", ""},
      {"--no-such-option"},
      {"pictures"},
      {"--png"},
      {"--png", "2"},
      {"--exif", "-1"},
      {"--smooth", "1x"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseHackOptions(args, nullptr, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // The window string from the environment is checked as well: a bad one fails the parse even when
  // no option is given.
  std::string error;
  EXPECT_FALSE(ParseHackOptions({}, "not-a-window", error));
}

TEST(HackOptions, OverrideTheFileForTheRun) {
  const auto options = Parse({"--path", "/pics", "--interval", "10", "--stretch", "4", "--shrink",
                              "--full", "--names", "--trim", "--repeat", "--monitors", "2",
                              "--png", "0", "--exif", "0", "--smooth", "1", "--shuffle", "--steer",
                              "--skip-failed", "--exclude", "@eaDir;thumb*"});
  ASSERT_TRUE(options);
  // All three folders are filled first, so a search path that kept its file value would show up
  // below.
  Settings settings;
  settings.path1 = "/file/one";
  settings.path2 = "/file/two";
  settings.windowsDirectory = "/home/me/.config/lumio";
  ApplyHackOptions(*options, settings);
  // One folder given: it is every search path, so only it is shown.
  EXPECT_EQ(settings.path1, "/pics");
  EXPECT_EQ(settings.path2, "/pics");
  EXPECT_EQ(settings.windowsDirectory, "/pics");
  EXPECT_EQ(settings.interval, 10);
  EXPECT_EQ(settings.stretch, 4);
  EXPECT_EQ(settings.shrink, 1);
  EXPECT_EQ(settings.full, 1);
  EXPECT_EQ(settings.name, 1);
  EXPECT_EQ(settings.trim, 1);
  EXPECT_EQ(settings.repeat, 1);
  EXPECT_EQ(settings.monitors, 2);
  // The switch of a picture type is found by the type's name, not by a fixed position in the
  // array.
  EXPECT_EQ(settings.typeSwitches[TypeSwitchIndex("png")], 0);
  EXPECT_EQ(settings.exif, 0);
  EXPECT_EQ(settings.smooth, 1);
  // Here the option and the setting differ in name: --shuffle sets order and --steer sets keys.
  EXPECT_EQ(settings.order, 1);
  EXPECT_EQ(settings.keys, 1);
  EXPECT_EQ(settings.skipfailed, 1);
  EXPECT_EQ(settings.exclude, "@eaDir;thumb*");
}

TEST(HackOptions, SearchPathsWithoutAFolderTakeTheOneBefore) {
  struct Case {
    std::vector<std::string> args;
    std::string path1, path2, path3;
  };
  // A plain --path takes the first slot still free. In the last row /b already holds slot 2, so /a
  // goes to slot 1 and /c skips to slot 3. A slot left empty copies the one before it; with only
  // --path2 given, slot 1 has none before it and takes /b too.
  const Case cases[] = {
      {{"--path", "/a", "--path", "/b"}, "/a", "/b", "/b"},
      {{"--path", "/a", "--path", "/b", "--path", "/c"}, "/a", "/b", "/c"},
      {{"--path3", "/c", "--path", "/a"}, "/a", "/a", "/c"},
      {{"--path2", "/b"}, "/b", "/b", "/b"},
      {{"--path2", "/b", "--path", "/a", "--path", "/c"}, "/a", "/b", "/c"},
  };
  for (const Case& c : cases) {
    Settings settings;
    ApplyHackOptions(*Parse(c.args), settings);
    EXPECT_EQ(settings.path1, c.path1) << c.args[0] << " " << ::testing::PrintToString(c.args);
    EXPECT_EQ(settings.path2, c.path2) << c.args[0] << " " << ::testing::PrintToString(c.args);
    EXPECT_EQ(settings.windowsDirectory, c.path3) << c.args[0] << " " << ::testing::PrintToString(c.args);
  }
}

TEST(HackOptions, LeaveUnnamedSettingsAsTheFileHasThem) {
  Settings settings;
  settings.path1 = "/file/one";
  settings.interval = 7;
  settings.name = 1;
  settings.stretch = 3;
  settings.exif = 0;
  settings.smooth = 1;
  // The options given here concern only the window, so each value set above must come through
  // unchanged.
  ApplyHackOptions(*Parse({"-root"}), settings);
  EXPECT_EQ(settings.exif, 0);
  EXPECT_EQ(settings.smooth, 1);
  EXPECT_EQ(settings.path1, "/file/one");
  EXPECT_EQ(settings.interval, 7);
  EXPECT_EQ(settings.name, 1);
  EXPECT_EQ(settings.stretch, 3);
}

TEST(HackOptions, KeepValuesInRangeAndFoldersAbsolute) {
  Settings settings;
  // Numbers out of range are moved to the nearest limit instead of being refused: 99 becomes 60
  // and 0 becomes 1. A relative folder is resolved against the current directory, and trailing
  // slashes go, even two of them.
  ApplyHackOptions(*Parse({"--interval", "99", "--stretch", "0", "--path", "rel/a/",
                           "--path", "/b//"}),
                   settings);
  EXPECT_EQ(settings.interval, 60);
  EXPECT_EQ(settings.stretch, 1);
  EXPECT_EQ(settings.path1, (std::filesystem::current_path() / "rel/a").string());
  EXPECT_EQ(settings.path2, "/b");
  EXPECT_EQ(settings.windowsDirectory, "/b");
}

TEST(HackOptions, SavedSettingsAreTheFilesWithTheRunsLastPicture) {
  Settings fromFile;
  fromFile.path1 = "/file/one";
  fromFile.interval = 5;
  Settings run = fromFile;
  ApplyHackOptions(*Parse({"--path", "/pics", "--interval", "1", "--names"}), run);
  // The report's numbers are the active path, the picture reached and the number of pictures. They
  // and the last picture's text are saved, while the folder, interval and names of the command
  // line are not.
  const Settings saved =
      SettingsToSave(fromFile, run, ShowReport{true, 1, 3, 4, "/pics/a.jpg x1.00"});
  EXPECT_EQ(saved.path1, "/file/one");
  EXPECT_EQ(saved.interval, 5);
  EXPECT_EQ(saved.name, 0);
  EXPECT_EQ(saved.last, "/pics/a.jpg x1.00");
  EXPECT_EQ(saved.active, 1);
  EXPECT_EQ(saved.max, 4);
}

// A folder of the command line neither starts at the file's count of another folder nor leaves
// its position as that folder's count; the file's own folder keeps both.
TEST(HackOptions, ACountBelongsToItsOwnFolder) {
  struct Case {
    std::vector<std::string> args;
    int runCount1, runCount2;      // where the run starts
    int savedCount1, savedCount2;  // after showing picture 3 of the active path
    int activePath;
  };
  // In the second row the one folder also becomes path 2, where the file had /file/two, so count 2
  // starts at 0 and its saved 6 survives. In the third row the show ends on picture 3 of /pics,
  // which is not the file's second folder, so both saved counts stay 5 and 6.
  const Case cases[] = {
      {{"--path", "/pics"}, 0, 0, 5, 6, 1},
      {{"--path", "/file/one"}, 5, 0, 3, 6, 1},
      {{"--path", "/file/one", "--path", "/pics"}, 5, 0, 5, 6, 2},
      {{"--path", "/pics", "--path", "/file/two"}, 0, 6, 5, 3, 2},
      {{"-root"}, 5, 6, 3, 6, 1},
  };
  for (const Case& c : cases) {
    Settings fromFile;
    fromFile.path1 = "/file/one";
    fromFile.path2 = "/file/two";
    fromFile.count1 = 5;
    fromFile.count2 = 6;
    Settings run = fromFile;
    ApplyHackOptions(*Parse(c.args), run);
    EXPECT_EQ(run.count1, c.runCount1) << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.count2, c.runCount2) << ::testing::PrintToString(c.args);
    const Settings saved = SettingsToSave(fromFile, run, ShowReport{true, c.activePath, 3, 3, ""});
    EXPECT_EQ(saved.count1, c.savedCount1) << ::testing::PrintToString(c.args);
    EXPECT_EQ(saved.count2, c.savedCount2) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace lumio::test

namespace lumio {
namespace {

TEST(SteeringKeys, KeysymsOfTheSteeringKeys) {
  struct Case {
    uint32_t keysym;
    SteeringKey key;
  };
  // Keysyms of Latin-1 characters equal their character codes, so 0x20 is the space and 0x70 a
  // small p; 0xFF51 and 0xFF53 are the left and right arrows. Escape (0xFF1B) and q (0x71) steer
  // nothing.
  for (const Case& c : {Case{0xFF53, SteeringKey::Next}, Case{0x20, SteeringKey::Next},
                        Case{0xFF51, SteeringKey::Previous}, Case{0x70, SteeringKey::Pause},
                        Case{0xFF1B, SteeringKey::Other}, Case{0x71, SteeringKey::Other}}) {
    EXPECT_EQ(SteeringKeyOfKeysym(c.keysym), c.key) << c.keysym;
  }
}

}  // namespace
}  // namespace lumio

namespace lumio {
namespace {

TEST(DefaultFolder, OnlyASettingsFileWithoutFoldersOfItsOwnShowsThePicturesFolder) {
  struct Case {
    const char* path1;
    const char* path2;
    bool byDefault;
  };
  // Both paths must equal the settings folder for the default to apply; one folder of its own is
  // enough to rule it out.
  for (const Case& c : {Case{"/cfg", "/cfg", true}, Case{"/pics", "/cfg", false},
                        Case{"/cfg", "/pics", false}, Case{"", "", false}}) {
    Settings settings;
    settings.windowsDirectory = "/cfg";
    settings.path1 = c.path1;
    settings.path2 = c.path2;
    EXPECT_EQ(NamesNoFolderOfItsOwn(settings), c.byDefault) << c.path1 << " " << c.path2;
  }
  Settings settings;
  settings.windowsDirectory = "/cfg";
  settings.count1 = 40;
  ShowFolderByDefault(settings, "/home/me/Pictures");
  EXPECT_EQ(settings.path1, "/home/me/Pictures");
  EXPECT_EQ(settings.count1, 0);  // the count was the settings folder's
  // The settings folder remains the last search root after the pictures folder is put in front.
  EXPECT_EQ(SearchRootsText(settings), "/home/me/Pictures, /cfg");
}

}  // namespace
}  // namespace lumio
