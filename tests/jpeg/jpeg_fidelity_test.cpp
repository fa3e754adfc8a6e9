// Pictures made by cjpeg and jpegtran against djpeg's own decoding, and the fast decoding
// routes against the reference ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "jpeg_test_support.h"

namespace lumio::test {
namespace {

const char* const kLayouts[] = {"420", "422", "440", "444", "grey"};
const char* const kSizes[] = {"17x9", "33x65", "1x1"};
const char* const kVariants[] = {"base", "opt", "prog", "rst", "prst", "tran"};

TEST(JpegFidelity, EveryEncodingIsCloseToLibjpegTurbo) {
  for (const char* layout : kLayouts) {
    Difference worst{99.0, 0};
    for (const char* size : kSizes) {
      const std::string stem = std::string(layout) + "_" + size;
      const Rgb expected = ReadPnm(JpegFixture(stem + "_djpeg.pnm"));
      ASSERT_GT(expected.width, 0) << stem;
      for (const char* variant : kVariants) {
        const std::string name = stem + "_" + variant + ".jpg";
        const Decoded d = Decode(Fixture(name));
        ASSERT_EQ(d.result, kJpegDecoded) << name;
        ASSERT_EQ(d.pieces, 1) << name;
        ASSERT_EQ(d.rgb.width, expected.width) << name;
        ASSERT_EQ(d.rgb.height, expected.height) << name;
        const Difference diff = Compare(d.rgb, expected);
        EXPECT_GE(diff.psnr, 40.0) << name;
        worst.psnr = std::min(worst.psnr, diff.psnr);
        worst.largest = std::max(worst.largest, diff.largest);
      }
    }
    std::printf("layout %-4s worst PSNR %.2f dB, largest difference %d\n", layout, worst.psnr,
                worst.largest);
  }
}

TEST(JpegFidelity, GeneralSamplingLayoutsAreCloseToLibjpegTurbo) {
  // cjpeg's 4:1:1, 4:1:0, 2x2 luminance over 2x1 chroma, 3x2 luminance and greyscale 2x2, and
  // ffmpeg's 4:4:4 (1x2 everywhere) and 4:2:2 (2x2 over 1x2): baseline files against djpeg,
  // progressive copies of the same coefficients to the same bytes, both routes at every level.
  for (const char* stem : {"411_37x29", "410_37x29", "420c21_37x29", "32_37x29", "grey22_37x29",
                           "ff444_96x64", "ff444_97x67", "ff422_96x64", "ff422_97x67"}) {
    const Rgb expected = ReadPnm(JpegFixture(std::string(stem) + "_djpeg.pnm"));
    const Decoded baseline = DecodeBoth(Fixture(std::string(stem) + "_base.jpg"), stem);
    ASSERT_EQ(baseline.result, kJpegDecoded) << stem;
    ASSERT_EQ(baseline.rgb.width, expected.width) << stem;
    ASSERT_EQ(baseline.rgb.height, expected.height) << stem;
    const Difference diff = Compare(baseline.rgb, expected);
    EXPECT_GE(diff.psnr, 40.0) << stem;
    std::printf("%-13s PSNR %.2f dB, largest difference %d\n", stem, diff.psnr, diff.largest);
    const Decoded progressive = DecodeBoth(Fixture(std::string(stem) + "_prog.jpg"), stem);
    EXPECT_EQ(progressive.block, baseline.block) << stem;
  }
}

TEST(JpegFidelity, ComponentsAreTakenAsRgbOrYCbCrAsLibjpegDecides) {
  // cjpeg -rgb files (ids 'R', 'G', 'B', Adobe transform 0) and byte edits of their markers,
  // each against djpeg's decoding of the same file: RGB for Adobe transform 0 or, without
  // Adobe and JFIF segments, ids 'R', 'G', 'B'; YCbCr after JFIF or Adobe transform 1. Taken
  // the other way, a file misses its reference by far more than 40 dB allows. Without a colour
  // conversion only the transform rounds otherwise than djpeg's, by one level at most.
  struct Case {
    const char* file;
    bool rgb;
  };
  for (const Case c : {Case{"rgb_37x29_base", true}, Case{"rgb_37x29_prog", true},
                       Case{"rgb21_37x29_base", true}, Case{"rgb_ids_37x29", true},
                       Case{"rgb_123_37x29", true}, Case{"rgb_jfif_37x29", false},
                       Case{"rgb_adobe1_37x29", false}}) {
    std::string reference = c.file;
    if (reference.ends_with("_base") || reference.ends_with("_prog")) {
      reference.resize(reference.size() - 5);
    }
    const Rgb expected = ReadPnm(JpegFixture(reference + "_djpeg.pnm"));
    const Decoded d = DecodeBoth(Fixture(std::string(c.file) + ".jpg"), c.file);
    ASSERT_EQ(d.result, kJpegDecoded) << c.file;
    ASSERT_EQ(d.rgb.width, expected.width) << c.file;
    ASSERT_EQ(d.rgb.height, expected.height) << c.file;
    const Difference diff = Compare(d.rgb, expected);
    EXPECT_GE(diff.psnr, 40.0) << c.file;
    if (c.rgb) {
      EXPECT_LE(diff.largest, 1) << c.file;
    }
    std::printf("%-17s PSNR %.2f dB, largest difference %d\n", c.file, diff.psnr, diff.largest);
  }
}

TEST(JpegFidelity, ProgressiveCopiesDecodeToTheSameBytesAsTheirBaseline) {
  for (const char* layout : kLayouts) {
    for (const char* size : kSizes) {
      const std::string stem = std::string(layout) + "_" + size;
      const Decoded baseline = Decode(Fixture(stem + "_base.jpg"));
      for (const char* variant : {"tran", "prog", "opt", "rst", "prst"}) {
        const Decoded copy = Decode(Fixture(stem + "_" + variant + ".jpg"));
        EXPECT_EQ(copy.block, baseline.block) << stem << " " << variant;
      }
    }
  }
}

TEST(JpegFidelity, ProgressiveScansWithRestartIntervalsGiveTheBaselineBytes) {
  // Intervals of 1, 2 and 20 MCU rows (a new interval before each scan) and of 1 and 5 MCUs,
  // by cjpeg, and of one MCU row by jpegtran: in a DC scan the last blocks of an interval often
  // lie in the byte before the restart marker.
  for (const char* layout : {"420", "444"}) {
    const std::string stem = std::string(layout) + "_99x71_";
    const Decoded baseline = Decode(Fixture(stem + "base.jpg"));
    ASSERT_EQ(baseline.result, kJpegDecoded);
    for (const char* variant :
         {"prog_rst1", "prog_rst2", "prog_rst20", "prog_rst1B", "prog_rst5B", "tran_rst1"}) {
      EXPECT_EQ(DecodeBoth(Fixture(stem + variant + ".jpg")).block, baseline.block)
          << stem << variant;
    }
  }
}

TEST(JpegFidelity, BlocksCodedInTheLastByteBeforeTheEndMarkerAreDecoded) {
  // The last block of the DC scan sits in the unread bits of the byte before EOI.
  const Rgb expected = ReadPnm(JpegFixture("tail_grey_djpeg.pnm"));
  const Decoded baseline = Decode(Fixture("tail_grey_base.jpg"));
  const Decoded progressive = Decode(Fixture("tail_grey_tran.jpg"));
  EXPECT_LE(Compare(baseline.rgb, expected).largest, 1);
  EXPECT_EQ(progressive.block, baseline.block);
}

TEST(JpegFidelity, DcDifferencesLongerThanTheLookaheadAreDecoded) {
  // Blocks alternating black and white at quality 100: every DC code with its 11 magnitude
  // bits passes the lookahead bits.
  const Decoded d = DecodeBoth(Fixture("dc_jumps_grey_64x24.jpg"));
  EXPECT_LE(Compare(d.rgb, ReadPnm(JpegFixture("dc_jumps_grey_64x24_djpeg.pnm"))).largest, 1);
}

TEST(JpegFidelity, FastRoutesAtEveryVectorLevelGiveTheReferenceBytesOnEveryFixture) {
  size_t files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(LUMIO_FIXTURES) + "/jpeg")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".jpg") continue;
    // Hundreds of megabytes of black rows, decoded by ManyStackedPiecesStopAtTheCap and the
    // replay; both routes at every level would only slow the suite down.
    if (entry.path().filename().string().starts_with("stacked_pieces_")) continue;
    const Bytes data = ReadBytes(entry.path().string());
    DecodeBoth(data, entry.path().string());
    ++files;
  }
  EXPECT_GT(files, 60u);
}

}  // namespace
}  // namespace lumio::test
