// The host's command line: the text after the program name and the run mode it selects.
#include "shell/win32/command_line.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(CommandLine, TheTailFollowsTheProgramName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Lumio.scr /s", "/s"},
      {"Lumio.scr\t/c", "/c"},                          // a tab after the name
      {"Lumio.scr  \t /p 1234", "/p 1234"},             // blanks and tabs skipped
      {"\"C:\\Program Files\\Lumio.scr\" /S", "/S"},
      {"\"C:\\Program Files\\Lumio.scr\"/S", "/S"},     // the switch right after the quote
      {"\"C:\\Program Files\\Lumio.scr\"", ""},
      {"\"C:\\no closing quote /s", ""},
      {"Lumio.scr", ""},
      {"Lumio.scr ", ""},                               // a trailing blank
      {"Lumio.scr /s ", "/s"},                          // is not part of the switch
      {"Lumio.scr /p 1234 \t", "/p 1234"},
      {"", ""},
  };
  for (const auto& [line, tail] : cases) EXPECT_EQ(CommandTail(line), tail) << line;
}

TEST(CommandLine, TheSwitchSelectsTheRunMode) {
  struct Case {
    const char* text;
    RunMode mode;
    uintptr_t owner;
  };
  const Case cases[] = {
      {"/s", RunMode::FullScreen, 0},  {"-S", RunMode::FullScreen, 0},
      {"s", RunMode::FullScreen, 0},   {"/c", RunMode::Configure, 0},
      {"C", RunMode::Configure, 0},    {"-c", RunMode::Configure, 0},
      {"/c:1234", RunMode::Configure, 1234},
      {"-c:", RunMode::Configure, 0},  {"/c 1234", RunMode::Configure, 1234},
      {"/C:99x", RunMode::Configure, 99},
      {"/p 1234", RunMode::Preview, 0}, {"-p", RunMode::Preview, 0},
      {"/a", RunMode::Windowed, 0},    {"", RunMode::Windowed, 0},
      {"/sx", RunMode::Windowed, 0},   {"/x", RunMode::Windowed, 0},
  };
  for (const Case& c : cases) {
    const SaverCommand command = ClassifyCommand(c.text);
    EXPECT_EQ(command.mode, c.mode) << '"' << c.text << '"';
    EXPECT_EQ(command.ownerWindow, c.owner) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace lumio
