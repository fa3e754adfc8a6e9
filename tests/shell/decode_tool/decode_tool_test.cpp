// lumio-decode as a program: exit statuses and refusal codes, and its pictures compared with
// ImageMagick's decoding of the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_platform.h"

namespace lumio::test {
namespace {

// Runs the decoder program through the shell and checks its exit status, its printed text and the
// files it writes. RunTool supplies status and text; RgbOf turns a picture into raw pixels by way
// of ImageMagick, so that outputs in different formats can be compared byte by byte with each
// other or with a stored .rgb fixture. The tests work in temporary folders of their own and share
// only the fixtures, which they read and do not change. They need a POSIX shell and
// /usr/bin/convert.
const std::string kFixtures = LUMIO_FIXTURES;

struct RunResult {
  // A normal exit gives 0 to 255, so -1 marks a pipe that could not be opened or a process ended
  // by a signal.
  int status = -1;
  std::string output;  // standard output and standard error together
};

// The arguments go into the command line unquoted and the shell splits them at spaces, so a path
// containing a space would arrive as two arguments.
RunResult RunTool(const std::string& arguments) {
  RunResult result;
  const std::string command = std::string(LUMIO_DECODE_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  // Output has been read to its end by now, so the program cannot be cut off while writing. pclose
  // waits for it and returns a wait status, not the exit code: on Linux an exit with 2 arrives as
  // 512, hence the macros.
  const int raw = ::pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// The code of the "refused: CODE (REASON)" line, or "" when there is none.
std::string RefusalCode(const std::string& text) {
  const size_t at = text.rfind("refused: ");
  if (at == std::string::npos) return "";
  const size_t start = at + 9;
  return text.substr(start, text.find_first_not_of("0123456789", start) - start);
}

// The reason in brackets after the code.
std::string RefusalReasonOf(const std::string& text) {
  const size_t open = text.find(" (", text.rfind("refused: "));
  const size_t close = text.rfind(")\n");
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return text.substr(open + 2, close - open - 2);
}

// The pixels of a picture file as ImageMagick reads them: rows from the top, red, green, blue.
std::string RgbOf(const std::string& file) {
  TempFolder folder;
  const std::string raw = (folder.Path() / "pixels.rgb").string();
  // The quotes keep the shell from reading a frame selector such as [0] as a file pattern. With
  // -depth 8 each pixel takes three bytes, and the raw format has no header, so a picture's width
  // and height do not show in the result.
  const std::string command = "/usr/bin/convert '" + file + "' -depth 8 rgb:" + raw;
  if (std::system(command.c_str()) != 0) return "";
  return ReadFileBytes(raw);
}

TEST(DecodeToolTest, ExitStatusesAndRefusalCodes) {
  TempFolder folder;
  const std::string corruptJpeg = folder.Write("corrupt.jpg", std::string(200, '\0'));
  const std::string shortBmp = folder.Write("short.bmp", "BM" + std::string(18, '\0'));
  const std::string notTiff = folder.Write("not.tif", "XX*\0 not a tiff");
  const std::string notGif = folder.Write("not.gif", "GIF7 not a gif, long enough to be read");
  // A 1 x 1 screen with an image 2 pixels wide: the walk accepts it, its decoding refuses it
  // with the code the walk would give a file without "GIF8".
  const std::string wideGif = folder.Write(
      "wide.gif", std::string("GIF89a\1\0\1\0\0\0\0,\0\0\0\0\2\0\1\0\0\2\2\x4c\1\0;", 29));
  const std::string gif = kFixtures + "/shell/three_images.gif";
  const std::string out = (folder.Path() / "out.bmp").string();
  struct Case {
    std::string arguments;
    int status;
    std::string code;    // checked when not empty
    std::string reason = {};  // checked when not empty
  };
  const Case cases[] = {
      {corruptJpeg + " -o " + out, 1, "11",
       "no JPEG start of image at an even offset up to 128"},
      {shortBmp + " -o " + out, 1, "2", "no BMP file header where one may stand"},
      {notTiff + " -o " + out, 1, "12", "not a TIFF file: no \"II\" or \"MM\" at its start"},
      {notGif + " -o " + out, 1, "11", "not a GIF file: no \"GIF8\" at its start"},
      {wideGif + " -o " + out, 1, "11", "GIF image wider than its screen"},
      {kFixtures + "/quicktime/ffmpeg_mp4v.mov -o " + out, 1, "18",
       "QuickTime codec mp4v (MPEG-4 Visual) is not read"},
      {gif + " -o " + out + " --frame 3", 0, ""},
      {gif + " -o " + out + " --frame 4", 2, ""},
      {folder.Native() + "/missing.jpg -o " + out, 2, ""},
      {folder.Native() + "/picture.xyz -o " + out, 2, ""},
      {gif + " -o " + folder.Native() + "/out.gif", 2, ""},
      {gif, 2, ""},
      {gif + " -o " + out + " --zoom 640", 2, ""},
      {gif + " -o " + folder.Native() + "/no/such/folder/out.bmp", 2, ""},
  };
  for (const Case& c : cases) {
    const RunResult r = RunTool(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
    if (!c.code.empty()) {
      EXPECT_EQ(RefusalCode(r.output), c.code) << c.arguments;
      EXPECT_EQ(RefusalReasonOf(r.output), c.reason) << c.arguments;
    }
  }
}

TEST(DecodeToolTest, HelpPrintsTheUsageAndSucceeds) {
  for (const char* flag : {"--help", "-h", "in.jpg --help"}) {
    const RunResult r = RunTool(flag);
    EXPECT_EQ(r.status, 0) << flag;
    EXPECT_EQ(r.output.rfind("usage: lumio-decode FILE", 0), 0u) << flag << "\n" << r.output;
  }
}

TEST(DecodeToolTest, EachGifFrameMatchesImageMagick) {
  TempFolder folder;
  const std::string gif = kFixtures + "/shell/three_images.gif";
  for (int frame = 1; frame <= 3; ++frame) {
    const std::string out = (folder.Path() / ("frame" + std::to_string(frame) + ".png")).string();
    ASSERT_EQ(RunTool(gif + " -o " + out + " --frame " + std::to_string(frame)).status, 0);
    // The tool counts frames from 1 and ImageMagick's selector from 0: frame 3 is compared with
    // [2].
    const std::string expected = RgbOf(gif + "[" + std::to_string(frame - 1) + "]");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(RgbOf(out), expected) << frame;
  }
}

TEST(DecodeToolTest, ABmpBehindA128BytePrefixMatchesImageMagick) {
  TempFolder folder;
  const std::string bmp = kFixtures + "/bmp/im_v3_8.bmp";
  const std::string prefixed =
      folder.Write("prefixed.bmp", std::string(128, 'x') + ReadFileBytes(bmp));
  for (const char* name : {"out.bmp", "out.png"}) {
    const std::string out = (folder.Path() / name).string();
    ASSERT_EQ(RunTool(prefixed + " -o " + out).status, 0) << name;
    EXPECT_EQ(RgbOf(out), ReadFileBytes(kFixtures + "/bmp/im_v3_8.rgb")) << name;
  }
}

// A 24-bit BMP is handed on as the file's own bytes; the file written must still be a standard
// BMP: signature "BM" and a size field that is its own size, whatever the input said.
TEST(DecodeToolTest, APassedThroughAmSignatureIsWrittenAsAStandardBmp) {
  TempFolder folder;
  std::string bytes = ReadFileBytes(kFixtures + "/bmp/im_v3_24.bmp");
  ASSERT_GT(bytes.size(), 54u);
  bytes[0] = 'A';
  // The claim is 100 bytes above the original size, and 100 bytes are appended below, so the input
  // agrees with its own size field. Output that drops the extra bytes but keeps the old field
  // fails the size check.
  const uint32_t claimed = static_cast<uint32_t>(bytes.size() + 100);
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>(claimed >> (8 * i));
  const std::string input = folder.Write("picture.amp", bytes + std::string(100, 'x'));
  for (const char* extra : {"", " --decoded"}) {
    const std::string out = (folder.Path() / "out.bmp").string();
    ASSERT_EQ(RunTool(input + " -o " + out + extra).status, 0) << extra;
    const std::string written = ReadFileBytes(out);
    ASSERT_GT(written.size(), 54u) << extra;
    EXPECT_EQ(written.substr(0, 2), "BM") << extra;
    uint32_t sizeField = 0;
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into the higher
    // bytes.
    for (int i = 0; i < 4; ++i) sizeField |= uint32_t{static_cast<uint8_t>(written[2 + i])} << (8 * i);
    EXPECT_EQ(sizeField, written.size()) << extra;
    EXPECT_EQ(RgbOf(out), ReadFileBytes(kFixtures + "/bmp/im_v3_24.rgb")) << extra;
  }
}

TEST(DecodeToolTest, DecodedKeepsThePaletteAndTheWorkingImageHas24Bits) {
  TempFolder folder;
  const std::string bmp = kFixtures + "/bmp/im_v3_8.bmp";
  const std::string decoded = (folder.Path() / "decoded.bmp").string();
  const std::string working = (folder.Path() / "working.bmp").string();
  ASSERT_EQ(RunTool(bmp + " -o " + decoded + " --decoded").status, 0);
  ASSERT_EQ(RunTool(bmp + " -o " + working).status, 0);
  const std::string d = ReadFileBytes(decoded);
  const std::string w = ReadFileBytes(working);
  ASSERT_GT(d.size(), 30u);
  ASSERT_GT(w.size(), 30u);
  // Byte 28 is the low byte of the bits-per-pixel field: 14 bytes of file header, then offset 14
  // in the info header.
  EXPECT_EQ(d[28], 8);
  EXPECT_EQ(w[28], 24);
  EXPECT_EQ(RgbOf(decoded), RgbOf(working));
}

TEST(DecodeToolTest, ZoomPrintsItsCaptionAndWritesTheEnlargedPicture) {
  TempFolder folder;
  // Writing an empty file is a way to get its path; convert then replaces the content.
  const std::string square = folder.Write("square.bmp", "");
  ASSERT_EQ(std::system(("/usr/bin/convert -size 100x100 xc:orange BMP3:" + square).c_str()), 0);
  const std::string out = (folder.Path() / "zoomed.bmp").string();
  const RunResult r = RunTool(square + " -o " + out + " --zoom 640x480 --stretch 5");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\" x4.46\""), std::string::npos) << r.output;
  // 100 pixels enlarged 4.46 times give 446, so the raw pixels take 446 x 446 x 3 = 596748 bytes.
  EXPECT_EQ(RgbOf(out).size(), 446u * 446u * 3u);
}

}  // namespace
}  // namespace lumio::test

namespace lumio::test {
namespace {

TEST(DecodeToolTest, FrameNOfAMovieBuildsOnTheFramesBeforeIt) {
  // Animation frames 2 to 6 change only some lines: frame N is right only when frames 1 to N-1
  // were decoded first.
  TempFolder folder;
  const std::string out = (folder.Path() / "frame.png").string();
  const std::string frames = ReadFileBytes(kFixtures + "/quicktime/rle24.rgb");
  const size_t frameBytes = 3 * 40 * 30;
  for (int n : {1, 4, 6}) {
    const RunResult r =
        RunTool(kFixtures + "/quicktime/rle24.mov --frame " + std::to_string(n) + " -o " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(RgbOf(out), frames.substr((n - 1) * frameBytes, frameBytes)) << n;
  }
  const RunResult jpeg = RunTool(kFixtures + "/quicktime/jpeg6.mov --frame 6 -o " + out);
  EXPECT_EQ(jpeg.status, 0);
  EXPECT_NE(jpeg.output.find("format text: \"(Jpeg)\""), std::string::npos) << jpeg.output;
  const RunResult motionJpeg = RunTool(kFixtures + "/avi/ffmpeg_mjpeg.avi --frame 3 -o " + out);
  EXPECT_EQ(motionJpeg.status, 0);
  EXPECT_NE(motionJpeg.output.find("format text: \"(Jpeg)\""), std::string::npos)
      << motionJpeg.output;
  const RunResult beyond = RunTool(kFixtures + "/avi/dib4.avi --frame 5 -o " + out);
  EXPECT_EQ(beyond.status, 2) << beyond.output;
}

// The picture as stored, turned as Exif orientation n says it belongs, by ImageMagick.
std::string TurnedRgb(const std::string& stored, int orientation) {
  static const char* const kTurns[] = {"", "", "-flop", "-rotate 180", "-flip", "-transpose",
                                       "-rotate 90", "-transverse", "-rotate 270"};
  TempFolder folder;
  const std::string turned = (folder.Path() / "turned.ppm").string();
  const std::string command =
      "/usr/bin/convert '" + stored + "' " + kTurns[orientation] + " " + turned;
  if (std::system(command.c_str()) != 0) return "";
  return RgbOf(turned);
}

// exiftool's eight orientations of one JPEG picture and TIFF tag 274 turn the picture upright
// under exif 1 (the stored picture turned by ImageMagick) and leave it as stored under exif 0;
// an orientation outside 1 to 8 and a cut Exif block leave it as stored. The JPEG picture as
// stored is the decoder's own, checked against djpeg's within the decoder's rounding (its
// 4:2:0 output is not djpeg's to the last bit).
TEST(DecodeToolTest, OrientationTagsTurnThePictureUprightUnlessExifIsOff) {
  TempFolder folder;
  const std::string exif = kFixtures + "/exif/";
  const std::string stored = (folder.Path() / "stored.bmp").string();
  const std::string djpeg = (folder.Path() / "djpeg.ppm").string();
  ASSERT_EQ(RunTool(exif + "orientation_1.jpg --exif 0 -o " + stored).status, 0);
  ASSERT_EQ(std::system(("djpeg -nosmooth -dct int -outfile " + djpeg + " " + exif +
                         "orientation_1.jpg").c_str()),
            0);
  const std::string ours = RgbOf(stored), theirs = RgbOf(djpeg);
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_LE(std::abs(uint8_t(ours[i]) - uint8_t(theirs[i])), 2) << "byte " << i;
  }
  struct Case {
    std::string file;
    std::string storedPixels;  // the picture as the file stores it
    int orientation;           // what exif 1 must show
  };
  std::vector<Case> cases;
  for (int n = 1; n <= 8; ++n) {
    cases.push_back({exif + "orientation_" + std::to_string(n) + ".jpg", stored, n});
  }
  cases.push_back({exif + "orientation_6_intel.jpg", stored, 6});
  cases.push_back({exif + "orientation_9.jpg", stored, 1});
  cases.push_back({exif + "orientation_cut.jpg", stored, 1});
  const std::string tiff = kFixtures + "/tiff/";
  cases.push_back({tiff + "orientation_6_tiffset.tif", tiff + "orientation_6_tiffset.ppm", 6});
  cases.push_back(
      {tiff + "orientation_8_be_exiftool.tif", tiff + "orientation_8_be_exiftool.ppm", 8});
  const std::string out = (folder.Path() / "out.bmp").string();
  for (const Case& c : cases) {
    const std::string asStored = RgbOf(c.storedPixels);
    ASSERT_FALSE(asStored.empty()) << c.storedPixels;
    ASSERT_EQ(RunTool(c.file + " -o " + out).status, 0) << c.file;
    EXPECT_EQ(RgbOf(out), TurnedRgb(c.storedPixels, c.orientation)) << c.file;
    ASSERT_EQ(RunTool(c.file + " -o " + out + " --exif 0").status, 0) << c.file;
    EXPECT_EQ(RgbOf(out), asStored) << c.file << " under exif 0";
  }
}

}  // namespace
}  // namespace lumio::test
