// A wider matrix than the committed fixtures, made at test time: several pictures and sizes,
// every layout, three qualities, optimised, progressive and restart-coded streams. Each must
// come close to djpeg, decode by the fast routes to the reference bytes, and (for every
// progressive copy made by jpegtran from a baseline file) to the baseline's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jpeg_test_support.h"

namespace lumio::test {
namespace {

const std::string kDir = std::string(LUMIO_BUILD_DIR) + "/generated";

void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

struct Source {
  const char* name;
  const char* magick;  // ImageMagick picture description
};

const Source kSources[] = {
    {"plasma", "-seed 5 plasma:fractal -blur 0x1"},
    {"noise", "xc:gray +noise Random"},
    {"gradient", "gradient:red-blue -swirl 90"},
};
const char* const kSizes[] = {"1x1", "7x13", "16x16", "17x9", "100x75", "333x257"};

struct Layout {
  const char* name;
  const char* cjpeg;
};
const Layout kLayouts[] = {
    {"420", "-sample 2x2"}, {"422", "-sample 2x1"}, {"440", "-sample 1x2"},
    {"444", "-sample 1x1"}, {"grey", "-grayscale"}};

struct Variant {
  const char* name;
  const char* cjpeg;
};
const Variant kVariants[] = {{"q50", "-quality 50"},
                             {"q95opt", "-quality 95 -optimize"},
                             {"q100rst", "-quality 100 -restart 3B"},
                             {"q85prog", "-quality 85 -progressive"},
                             {"q85progrst", "-quality 85 -progressive -restart 1"}};

TEST(JpegTools, GeneratedMatrixAgreesWithLibjpegTurbo) {
  std::filesystem::create_directories(kDir);
  for (const Layout& layout : kLayouts) {
    Difference worst{99.0, 0};
    int files = 0;
    for (const Source& source : kSources) {
      for (const char* size : kSizes) {
        const std::string stem = kDir + "/" + source.name + "_" + size;
        Shell("/usr/bin/convert -size " + std::string(size) + " " + source.magick + " -depth 8 " +
              stem + ".ppm");
        for (const Variant& variant : kVariants) {
          const std::string jpeg = stem + "_" + layout.name + "_" + variant.name + ".jpg";
          Shell(std::string("cjpeg ") + layout.cjpeg + " " + variant.cjpeg + " -outfile " + jpeg +
                " " + stem + ".ppm");
          Shell("djpeg -nosmooth -dct int -pnm -outfile " + jpeg + ".pnm " + jpeg);
          Shell("jpegtran -progressive -outfile " + jpeg + ".prog.jpg " + jpeg);
          const Decoded d = DecodeBoth(ReadBytes(jpeg));
          ASSERT_EQ(d.result, kJpegDecoded) << jpeg;
          const Difference diff = Compare(d.rgb, ReadPnm(jpeg + ".pnm"));
          EXPECT_GE(diff.psnr, 40.0) << jpeg;
          worst.psnr = std::min(worst.psnr, diff.psnr);
          worst.largest = std::max(worst.largest, diff.largest);
          EXPECT_EQ(DecodeBoth(ReadBytes(jpeg + ".prog.jpg")).block, d.block) << jpeg;
          ++files;
        }
      }
    }
    std::printf("layout %-4s %d files: worst PSNR %.2f dB, largest difference %d\n", layout.name,
                files, worst.psnr, worst.largest);
  }
}

TEST(JpegTools, RestartIntervalsOnFlatPicturesKeepTheBaselineBytes) {
  // Flat pictures code a block in a few bits, so several blocks share the byte before each
  // restart marker; in a progressive DC refinement scan every block is one bit, all of them
  // 1-bits for some colours. Each restart-coded copy carries the baseline's coefficients.
  std::filesystem::create_directories(kDir);
  const char* const pictures[] = {"xc:gray50", "'xc:rgb(201,31,94)'", "'xc:rgb(7,250,129)'",
                                  "gradient:gray40-gray60"};
  const char* const restarts[] = {"-restart 1B", "-restart 2B", "-progressive -restart 1B",
                                  "-progressive -restart 3B", "-progressive -restart 1"};
  int index = 0;
  for (const char* picture : pictures) {
    for (const char* size : {"64x48", "37x29"}) {
      const std::string stem = kDir + "/flat" + std::to_string(index++);
      Shell("/usr/bin/convert -size " + std::string(size) + " " + picture + " -depth 8 " + stem +
            ".ppm");
      for (const Layout& layout : kLayouts) {
        const std::string base = stem + "_" + layout.name + ".jpg";
        Shell(std::string("cjpeg ") + layout.cjpeg + " -outfile " + base + " " + stem + ".ppm");
        const Decoded expected = Decode(ReadBytes(base));
        ASSERT_EQ(expected.result, kJpegDecoded) << base;
        for (const char* restart : restarts) {
          const std::string jpeg = stem + "_" + layout.name + "_restart.jpg";
          Shell(std::string("cjpeg ") + layout.cjpeg + " " + restart + " -outfile " + jpeg + " " +
                stem + ".ppm");
          EXPECT_EQ(DecodeBoth(ReadBytes(jpeg)).block, expected.block)
              << picture << " " << size << " " << layout.name << " " << restart;
        }
      }
    }
  }
}

TEST(JpegTools, FourFourZeroFixturesAgreeWithLibjpegTurbo) {
  // 4:4:0 by cjpeg at an odd size, and a 4:2:2 file turned by jpegtran, which makes it 4:4:0.
  std::filesystem::create_directories(kDir);
  for (const char* name : {"440_227x149_base.jpg", "440_227x149_prog.jpg",
                           "rot90_422_227x149.jpg", "rot270_422_227x149.jpg"}) {
    const std::string pnm = kDir + "/" + name + ".pnm";
    Shell("djpeg -nosmooth -dct int -pnm -outfile " + pnm + " " + JpegFixture(name));
    const Rgb expected = ReadPnm(pnm);
    const Decoded d = DecodeBoth(Fixture(name));
    ASSERT_EQ(d.result, kJpegDecoded) << name;
    ASSERT_EQ(d.rgb.width, expected.width) << name;
    ASSERT_EQ(d.rgb.height, expected.height) << name;
    const Difference diff = Compare(d.rgb, expected);
    EXPECT_GE(diff.psnr, 40.0) << name;
    std::printf("%s: PSNR %.2f dB, largest difference %d\n", name, diff.psnr, diff.largest);
  }
}

}  // namespace
}  // namespace lumio::test
