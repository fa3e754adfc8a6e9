// The benchmark's 12-megapixel pictures, made on first use in the build folder with
// ImageMagick, cjpeg and jpegtran: a photographic picture as 4:2:0, 4:2:2 and 4:4:4 baseline,
// its progressive 4:2:0 and 4:4:4 copies, and the same picture with film grain (about three
// times the data).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumio::bench {

inline const char* const kPhotoNames[] = {"photo_420.jpg",      "photo_422.jpg",
                                          "photo_444.jpg",      "photo_420_prog.jpg",
                                          "photo_444_prog.jpg", "grain_420.jpg"};

inline void RunOrExit(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// The path of one of kPhotoNames in dir, made when missing.
inline std::string Photo(const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name;
  if (std::filesystem::exists(path)) return path;
  const std::string source = dir + "/photo.ppm";
  if (!std::filesystem::exists(source)) {
    RunOrExit("/usr/bin/convert -seed 11 -size 4000x3000 plasma:fractal -blur 0x1.5 "
              "-modulate 100,60 " + source);
  }
  auto cjpeg = [&](const std::string& options, const std::string& from) {
    RunOrExit("cjpeg -quality 90 " + options + " -outfile " + path + " " + from);
  };
  if (name == "grain_420.jpg") {
    const std::string grainy = dir + "/photo_grain.ppm";
    if (!std::filesystem::exists(grainy)) {
      RunOrExit("/usr/bin/convert " + source + " -attenuate 0.5 +noise Gaussian " + grainy);
    }
    cjpeg("-sample 2x2", grainy);
  } else if (name == "photo_420.jpg") {
    cjpeg("-sample 2x2", source);
  } else if (name == "photo_422.jpg") {
    cjpeg("-sample 2x1", source);
  } else if (name == "photo_444.jpg") {
    cjpeg("-sample 1x1", source);
  } else if (name == "photo_420_prog.jpg" || name == "photo_444_prog.jpg") {
    const std::string baseline = Photo(dir, name.substr(0, 9) + ".jpg");
    RunOrExit("jpegtran -progressive -outfile " + path + " " + baseline);
  }
  return path;
}

}  // namespace lumio::bench
