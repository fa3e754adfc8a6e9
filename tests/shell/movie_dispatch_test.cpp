// Movies and PICT pictures in the show: frame counters, the "(Jpeg)" format text, the file
// closed after its last frame, and a saved count that ends inside a movie.
#include <gtest/gtest.h>

#include "base/picture.h"
#include "shell/display_drivers.h"
#include "shell/file_path.h"
#include "shell/next_picture.h"
#include "shell/picture_probe.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

std::string Fixture(const std::string& relative) {
  return ReadFileBytes(std::string(LUMIO_FIXTURES) + "/" + relative);
}

// The last-file text without its zoom caption (which starts with " x").
std::string WithoutZoom(const std::string& text) { return text.substr(0, text.rfind(" x")); }

TEST(MovieDispatch, MoviesAreShownFrameByFrameThenTheNextFile) {
  SaverHarness h;
  h.pictures.Write("clip.mov", Fixture("quicktime/jpeg6.mov"));
  h.pictures.Write("anim.mov", Fixture("quicktime/rle24.mov"));
  h.pictures.Write("movie.avi", Fixture("avi/dib4.avi"));
  h.pictures.Write("still.pct", Fixture("pict/jpeg_band.pct"));
  h.pictures.Write("paint.pic", Fixture("pict/im8_200.pct"));
  SaverContext& ctx = h.Create();
  // The expected texts follow the search order, since the platform decides which file comes first.
  // Each frame counts as one picture: 6 + 6 for the QuickTime movies, 4 for the AVI and 1 for each
  // PICT make 18.
  std::vector<std::string> expected;
  for (const std::string& name : SearchOrder(h.clock, h.pictures.Native())) {
    const std::string path = JoinPath(h.pictures.Native(), name);
    if (name == "clip.mov" || name == "anim.mov") {
      const char* format = name == "clip.mov" ? "(Jpeg)" : "";
      for (int i = 1; i <= 6; ++i) {
        expected.push_back(path + format + " " + std::to_string(i) + "/6");
      }
    } else if (name == "movie.avi") {
      for (int i = 1; i <= 4; ++i) expected.push_back(path + " " + std::to_string(i) + "/4");
    } else {
      expected.push_back(path + (name == "still.pct" ? "(Jpeg)" : ""));
    }
  }
  // Present stops in the tick that shows the last expected text, so a movie listed last must
  // already be closed without a further tick.
  const std::vector<std::string> shown = h.Present(static_cast<int>(expected.size()));
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(WithoutZoom(shown[i]), expected[i]) << i;
  // Every movie was closed after its last frame.
  EXPECT_EQ(ctx.dispatch.quickTime.file, nullptr);
  EXPECT_EQ(ctx.dispatch.quickTime.frames.count, 0);
  EXPECT_EQ(ctx.dispatch.avi.file, nullptr);
  // Present adds one text per tick however many pictures that tick drew, so equal sizes mean that
  // no tick drew twice.
  EXPECT_EQ(h.display.pictures.size(), expected.size());
}

TEST(MovieDispatch, ASavedCountEndingInsideAMovieContinuesAtTheNextFrame) {
  for (const char* movie : {"quicktime/jpeg6.mov", "quicktime/rle24.mov", "avi/dib4.avi"}) {
    SaverHarness h;
    const std::string name =
        std::string("m") + (std::string(movie).ends_with(".avi") ? ".avi" : ".mov");
    h.pictures.Write(name, Fixture(movie));
    h.SetKey("continued", 1);
    // The saved count is in frames, not files: with "continued" on, frames 1 to 3 are passed over
    // and frame 4 is shown first.
    h.SetKey("count1", 3);
    h.Create();
    const std::vector<std::string> shown = h.Present(1);
    ASSERT_EQ(shown.size(), 1u) << movie;
    const std::string frames = std::string(movie).ends_with(".avi") ? "4" : "6";
    const std::string format = std::string(movie).find("jpeg") != std::string::npos ? "(Jpeg)" : "";
    EXPECT_EQ(WithoutZoom(shown[0]), JoinPath(h.pictures.Native(), name) + format + " 4/" + frames)
        << movie;
    // Destroy writes the count back: 3 passed over plus 1 shown gives 4.
    h.Destroy();
    EXPECT_EQ(h.ReadKey("count1"), 4) << movie;
  }
}

TEST(MovieDispatch, RefusedMoviesAndPicturesAreTurnedAwayOrShownAsThePlaceholder) {
  SaverHarness h;
  h.pictures.Write("mp4v.mov", Fixture("quicktime/ffmpeg_mp4v.mov"));
  h.pictures.Write("short.avi", "RIFF");
  h.pictures.Write("bad.pct", std::string(600, 'x'));
  h.Create();
  const std::vector<std::string> shown = h.Present(1);
  ASSERT_EQ(shown.size(), 1u);
  // Only the PICT is accepted by the walk; its parser refuses it and the placeholder is shown.
  EXPECT_EQ(WithoutZoom(shown[0]), JoinPath(h.pictures.Native(), "bad.pct"));
  ASSERT_EQ(h.display.pictures.size(), 1u);
}

}  // namespace
}  // namespace lumio::test

namespace lumio::test {
namespace {

// A good movie and, listed after it, one whose every frame fails (as many frames as the good).
struct BrokenMovieCase {
  const char* extension;
  std::string good;
  int goodFrames;
  std::string broken;
};

std::vector<BrokenMovieCase> BrokenMovieCases() {
  // The description's width -40: every frame fails, after the frames of another movie.
  std::string movie = Fixture("quicktime/rle24.mov");
  const size_t stsd = movie.find("stsd");
  movie[stsd - 4 + 16 + 32] = static_cast<char>(0xFF);
  movie[stsd - 4 + 16 + 33] = static_cast<char>(0xD8);
  std::string avi = Fixture("avi/dib4.avi");
  avi[12 + 52 + 3] = static_cast<char>(0x80);  // width negative
  return {{".mov", Fixture("quicktime/rle24.mov"), 6, movie},
          {".avi", Fixture("avi/dib4.avi"), 4, avi}};
}

// With "skipfailed" 1 the frames that fail are passed over, and counted as passed.
TEST(MovieDispatch, FramesThatCannotBeDecodedArePassedOverWithSkipFailed) {
  for (const BrokenMovieCase& c : BrokenMovieCases()) {
    SaverHarness h;
    h.pictures.Write(std::string("one") + c.extension, "");
    h.pictures.Write(std::string("two") + c.extension, "");
    const std::vector<std::string> order = SearchOrder(h.clock, h.pictures.Native());
    h.pictures.Write(order[0], c.good);
    h.pictures.Write(order[1], c.broken);
    h.SetKey("skipfailed", 1);
    h.SetKey("interval", 0);
    h.Create();
    const std::vector<std::string> shown = h.Present(2 * c.goodFrames);
    EXPECT_EQ(shown.size(), static_cast<size_t>(c.goodFrames)) << c.extension;
    for (const std::string& text : shown) EXPECT_EQ(text.find(order[1]), std::string::npos);
    h.Destroy();
    EXPECT_EQ(h.ReadKey("count1"), 2 * c.goodFrames) << c.extension;
  }
}

TEST(MovieDispatch, FramesThatCannotBeDecodedShowThePlaceholder) {
  for (const BrokenMovieCase& c : BrokenMovieCases()) {
    SaverHarness h;
    // The good movie is the one the search lists first.
    h.pictures.Write(std::string("one") + c.extension, "");
    h.pictures.Write(std::string("two") + c.extension, "");
    const std::vector<std::string> order = SearchOrder(h.clock, h.pictures.Native());
    h.pictures.Write(order[0], c.good);
    h.pictures.Write(order[1], c.broken);
    const std::string& name = order[1];
    SaverContext& ctx = h.Create();
    const std::vector<std::string> shown = h.Present(c.goodFrames + 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find(name), std::string::npos) << shown.back();
    ASSERT_NE(ctx.dispatch.pictureToShow, nullptr);
    const PictureHeader header(ctx.dispatch.pictureToShow);
    const uint8_t* pixel = header.RowFromTop(header.Height() / 2) + 3 * (header.Width() / 2);
    EXPECT_EQ(header.Width(), 100) << name;
    EXPECT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << name;
  }
}

}  // namespace
}  // namespace lumio::test

namespace lumio::test {
namespace {

// The working image of each frame of an Animation movie with a 4-pixel black border, as the
// show prepares it (trim on or off), in red-green-blue rows from the top.
std::vector<std::string> PreparedFrames(int trim) {
  SaverHarness h;
  h.pictures.Write("anim.mov", Fixture("quicktime/bordered_rle.mov"));
  SaverContext& ctx = h.Create();
  ctx.settings.trim = trim;
  ctx.walk.currentFile = JoinPath(h.pictures.Native(), "anim.mov");
  EXPECT_EQ(ProbePictureFile(ctx, PictureFormat::QuickTime), 0);
  std::vector<std::string> frames;
  for (int n = 1; n <= 3; ++n) {
    const DecodedPicture decoded = DecodePictureOfFile(ctx, PictureFormat::QuickTime, n);
    const PictureHeader image(PrepareWorkingImage(ctx, decoded));
    std::string rgb = std::to_string(image.Width()) + "x" + std::to_string(image.Height()) + ":";
    for (int y = 0; y < image.Height(); ++y) {
      const uint8_t* row = image.RowFromTop(y);
      for (int x = 0; x < image.Width(); ++x) {
        rgb += {char(row[3 * x + 2]), char(row[3 * x + 1]), char(row[3 * x])};
      }
    }
    frames.push_back(rgb);
  }
  h.Destroy();
  return frames;
}

// Frames 2 and 3 change only lines 10 to 12 and keep the rest of the frame before, also when
// trim crops every frame: each one is the 32 x 22 content, the same pixels as without trim.
TEST(MovieDispatch, TrimmedAnimationFramesBuildOnTheUntrimmedFrameBefore) {
  const std::vector<std::string> untrimmed = PreparedFrames(0);
  const std::vector<std::string> trimmed = PreparedFrames(1);
  const std::string reference = Fixture("quicktime/bordered_rle.rgb");
  for (int n = 0; n < 3; ++n) {
    std::string content = "32x22:";
    for (int y = 4; y < 26; ++y) content += reference.substr(3 * (40 * (n * 30 + y) + 4), 3 * 32);
    EXPECT_EQ(untrimmed[n], "40x30:" + reference.substr(3 * 40 * 30 * n, 3 * 40 * 30)) << n + 1;
    EXPECT_EQ(trimmed[n], content) << "frame " << n + 1;
  }
}

}  // namespace
}  // namespace lumio::test

namespace lumio::test {
namespace {

// The picture the show drew last, headers and pixels.
std::string ShownPicture(SaverContext& ctx) {
  uint8_t* picture = ctx.dispatch.pictureToShow;
  if (!picture) return {};
  return std::string(reinterpret_cast<const char*>(picture), PictureHeader(picture).TotalSize());
}

// A QuickTime or AVI JPEG frame the JPEG decoder refuses (its precision byte made 12) shows
// the frame before it again; as the first frame of a movie shown after another one, the
// placeholder.
TEST(MovieDispatch, RefusedJpegFramesShowTheFrameBeforeOrThePlaceholder) {
  struct Case {
    const char* extension;
    std::string good;
    int frames;
  };
  for (const Case& c : {Case{".mov", Fixture("quicktime/jpeg6.mov"), 6},
                        Case{".avi", Fixture("avi/ffmpeg_mjpeg.avi"), 3}}) {
    for (const int broken : {3, 1}) {
      std::string movie = c.good;
      size_t frameHeader = 0;
      for (int n = 0; n < broken; ++n) frameHeader = movie.find("\xFF\xC0", frameHeader + 1);
      ASSERT_NE(frameHeader, std::string::npos);
      movie[frameHeader + 4] = 12;
      SaverHarness h;
      h.pictures.Write(std::string("one") + c.extension, "");
      h.pictures.Write(std::string("two") + c.extension, "");
      const std::vector<std::string> order = SearchOrder(h.clock, h.pictures.Native());
      h.pictures.Write(order[0], c.good);
      h.pictures.Write(order[1], movie);
      SaverContext& ctx = h.Create();
      std::vector<std::string> shown;
      for (int n = 1; n <= c.frames + broken; ++n) {
        ASSERT_EQ(h.Present(1).size(), 1u) << c.extension << " " << broken;
        shown.push_back(ShownPicture(ctx));
      }
      const size_t at = static_cast<size_t>(c.frames + broken - 1);
      if (broken == 1) {
        EXPECT_EQ(PictureHeader(ctx.dispatch.pictureToShow).Width(), 100) << c.extension;
      } else {
        EXPECT_EQ(shown[at], shown[at - 1]) << c.extension;
        EXPECT_NE(shown[at - 1], shown[at - 2]) << c.extension;
      }
    }
  }
}

}  // namespace
}  // namespace lumio::test
