// The command line of lumio-show.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumio {

struct ShowOptions {
  std::string iniFile;  // copied in as Lumio.ini; empty: every setting at its default
  int width = 1024;
  int height = 768;
  int frames = 1000;  // stop after this many presented frames
  std::string outDir = ".";
  std::vector<std::string> paths;  // search paths 1 and 2; empty: those of the INI file
};

inline constexpr char kShowUsage[] =
    "usage: lumio-show [--ini FILE] [--size WxH] [--frames N] [--out DIR] [PATH [PATH]]\n";

// The options of args (without the program name), or nothing after writing what is wrong to
// error.
std::optional<ShowOptions> ParseShowOptions(const std::vector<std::string>& args,
                                            std::string& error);

}  // namespace lumio
