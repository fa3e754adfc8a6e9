// The command line of lumio-decode.
#pragma once

#include <optional>
#include <string>

namespace lumio {

struct DecodeOptions {
  std::string input;
  std::string output;
  int frame = 1;
  bool decoded = false;  // write the decoded picture as the decoder handed it
  bool zoom = false;     // run the zoom selection for a screenWidth x screenHeight display
  int screenWidth = 0, screenHeight = 0;
  int stretch = 1, full = 0, shrink = 0;
  int trimLevel = 0;  // trim with this dark threshold; 0 = no trimming
  int exif = 1;       // the "exif" setting: 1 turns the working image upright
  int smooth = 0;     // the "smooth" setting: 1 reduces area-weighted under --zoom
  // The "offset" setting as the settings store gives it: at most 4 characters, one space when
  // unset; "data" makes the Director readers search for a memory map that has moved.
  std::string offset = " ";
  bool help = false;  // --help: print the usage and exit 0
};

inline constexpr char kDecodeUsage[] =
    "usage: lumio-decode FILE -o OUT.bmp|OUT.png [--frame N] [--decoded] [--trim LEVEL]\n"
    "                    [--zoom WxH [--stretch S] [--full F] [--shrink K] [--smooth M]]\n"
    "                    [--offset TEXT] [--exif E]\n";

// The options, or nothing (with a message in error) when the command line is not valid.
std::optional<DecodeOptions> ParseDecodeOptions(int argc, char** argv, std::string& error);

}  // namespace lumio
