// Image packs written by ImageMagick, decoded here and by ImageMagick itself. The two colour
// conversions differ, so the pictures are compared by PSNR. ImageMagick writes 06 after
// "PCD_IPI" and keeps its rotation elsewhere; the copies read here carry 0 there and the
// rotation code in the attribute byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/slots.h"
#include "codecs/still/photo_cd.h"

namespace lumio {
namespace {

const std::string kDir = LUMIO_BUILD_DIR;
const std::string kConvert = "/usr/bin/convert";

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width, height and RGB bytes of a binary PPM written by ImageMagick.
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
Rgb ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  Rgb r;
  in >> magic >> r.width >> r.height >> maximum;
  in.get();
  r.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

Rgb FromPicture(const uint8_t* block) {
  const PictureHeader h(const_cast<uint8_t*>(block));
  Rgb r{h.Width(), h.Height(), {}};
  for (int y = 0; y < r.height; ++y) {
    const uint8_t* row = h.RowFromTop(y);
    for (int x = 0; x < r.width; ++x) {
      r.pixels.insert(r.pixels.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
  }
  return r;
}

double Psnr(const Rgb& a, const Rgb& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const double d = static_cast<double>(a.pixels[i]) - static_cast<double>(b.pixels[i]);
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.pixels.size());
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// PSNR after each channel of a has been mapped onto b by its least-squares gain and offset:
// what is left once the two colour conversions' different scales are taken out, so it drops
// sharply when pixels are misplaced.
double FittedPsnr(const Rgb& a, const Rgb& b) {
  double sum = 0;
  const size_t n = a.pixels.size() / 3;
  for (size_t c = 0; c < 3; ++c) {
    double ma = 0, mb = 0;
    for (size_t i = c; i < a.pixels.size(); i += 3) {
      ma += a.pixels[i];
      mb += b.pixels[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double sab = 0, saa = 0;
    for (size_t i = c; i < a.pixels.size(); i += 3) {
      sab += (a.pixels[i] - ma) * (b.pixels[i] - mb);
      saa += (a.pixels[i] - ma) * (a.pixels[i] - ma);
    }
    const double gain = saa > 0 ? sab / saa : 0;
    for (size_t i = c; i < a.pixels.size(); i += 3) {
      const double d = gain * (a.pixels[i] - ma) + mb - b.pixels[i];
      sum += d * d;
    }
  }
  const double mse = sum / static_cast<double>(a.pixels.size());
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

void WritePpm(const std::string& path, const Rgb& r) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << r.width << " " << r.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(r.pixels.data()),
            static_cast<std::streamsize>(r.pixels.size()));
}

class PhotoCdImageMagick : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    source_ = kDir + "/source.png";
    pack_ = kDir + "/written.pcd";
    ASSERT_TRUE(RunCommand(kConvert + " -seed 5 -size 768x512 plasma:fractal -blur 0x1 " + source_));
    ASSERT_TRUE(RunCommand(kConvert + " " + source_ + " " + pack_));
    ASSERT_TRUE(RunCommand(kConvert + " " + pack_ + " " + kDir + "/reference.ppm"));
  }
  static inline std::string source_, pack_;
};

TEST_F(PhotoCdImageMagick, UnpatchedPackIsRefusedByTheProbe) {
  const auto file = ReadAll(pack_);
  ASSERT_GE(file.size(), kPhotoCdMinFileSize);
  PhotoCdProbe probe{};
  EXPECT_EQ(ProbePhotoCd(file.data(), kPhotoCdProbeSize, probe), kPhotoCdNoIpiMark);
}

TEST_F(PhotoCdImageMagick, BaseImageAgreesWithImageMagickInEveryRotation) {
  const Rgb reference = ReadPpm(kDir + "/reference.ppm");
  ASSERT_EQ(reference.width, 768);
  // Rotation code and the matching turn of ImageMagick's own decoding.
  const struct {
    int rotation;
    const char* turn;
  } cases[] = {{0, "0"}, {1, "-90"}, {2, "180"}, {3, "90"}};
  for (const auto& c : cases) {
    auto file = ReadAll(pack_);
    file[2055] = 0;
    file[4610] = static_cast<uint8_t>(c.rotation);
    PhotoCdProbe probe{};
    ASSERT_EQ(ProbePhotoCd(file.data(), kPhotoCdProbeSize, probe), kPhotoCdRecognised);
    ASSERT_EQ(probe.rotation, c.rotation);
    BufferSlots slots;
    const uint8_t* block = DecodePhotoCdBase(slots, file.data() + kPhotoCdBaseOffset,
                                             kPhotoCdBaseSize, probe.rotation, probe.width,
                                             probe.height);
    ASSERT_NE(block, nullptr);
    const Rgb ours = FromPicture(block);
    const std::string turned = kDir + "/reference_" + std::to_string(c.rotation) + ".ppm";
    ASSERT_TRUE(RunCommand(kConvert + " " + kDir + "/reference.ppm -rotate " + c.turn + " " + turned));
    const Rgb expected = ReadPpm(turned);
    ASSERT_EQ(ours.width, expected.width);
    ASSERT_EQ(ours.height, expected.height);
    // Measured with ImageMagick 6.9.11: 17.3 dB as decoded (ImageMagick's conversion is
    // darker, gain about 0.78 per channel) and 30.7 dB once each channel is fitted.
    const double psnr = Psnr(ours, expected);
    const double fitted = FittedPsnr(ours, expected);
    std::printf("rotation %d: PSNR %.2f dB, per-channel fitted %.2f dB\n", c.rotation, psnr,
                fitted);
    EXPECT_GT(psnr, 15.0) << c.rotation;
    EXPECT_GT(fitted, 28.0) << c.rotation;
    WritePpm(kDir + "/decoded_" + std::to_string(c.rotation) + ".ppm", ours);
  }
}

}  // namespace
}  // namespace lumio
