// The format dispatch: routing, frame sequencing of multi-picture files, passing over, and
// what is shown when decoding fails.
#include "shell/next_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/byte_order.h"
#include "base/picture.h"
#include "codecs/still/gif.h"
#include "shell/file_path.h"
#include "shell/folder_walk.h"
#include "shell/refusal_reasons.h"
#include "shell/slide_show.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

const std::string kFixtures = std::string(LUMIO_FIXTURES) + "/shell/";

SaverContext& StartWalk(SaverContext& ctx) {
  ChooseSearchPath(ctx);
  StartSearch(ctx);
  return ctx;
}

// NextPicture until a picture was handled (or the walk ended).
int HandleOne(SaverContext& ctx) {
  // A step that turned away ten entries ends with kTurnedAwayTen although the walk is not over.
  // The loop hides those steps, so callers see either kPictureHandled or kShowFinished, however
  // many unsuitable entries lie in between.
  int r;
  do r = NextPicture(ctx);
  while (r == kTurnedAwayTen);
  return r;
}

// The members stand in the order the bytes have in a 24-bit picture. Expected values therefore
// read backwards from the usual notation: {0, 0, 255} is red and {0, 255, 255} is yellow. The
// defaulted comparison lets EXPECT_EQ compare whole pixels.
struct Pixel {
  uint8_t blue, green, red;
  bool operator==(const Pixel&) const = default;
};

// Works only for 24-bit pictures, where a pixel takes three bytes: x = 2 starts at byte 6 of its
// row. RowFromTop finds the row, so callers count from the top whatever the row order in memory.
// Nothing checks x or yFromTop against the picture's size.
Pixel PixelAt(const uint8_t* workingImage, int x, int yFromTop) {
  const PictureView header(workingImage);
  const uint8_t* p = header.RowFromTop(yFromTop) + 3 * x;
  return {p[0], p[1], p[2]};
}

// A null picture fails the ASSERT, which leaves this helper only; the calling test runs on. A
// caller that reads pixels afterwards must check for null itself.
void ExpectSize(const uint8_t* picture, int width, int height) {
  ASSERT_NE(picture, nullptr);
  const PictureView header(picture);
  EXPECT_EQ(header.Width(), width);
  EXPECT_EQ(header.Height(), height);
  EXPECT_EQ(header.BitsPerPixel(), 24);
}

// The placeholder is a black picture of 100 x 100. Steps of 33 visit 0, 33, 66 and 99 in both
// directions, so 16 pixels are sampled, the four corners among them.
void ExpectPlaceholder(const uint8_t* picture) {
  ExpectSize(picture, 100, 100);
  // The failed ASSERT in ExpectSize does not end this function, and PixelAt would read through the
  // null pointer.
  if (!picture) return;
  for (int y = 0; y < 100; y += 33) {
    for (int x = 0; x < 100; x += 33) EXPECT_EQ(PixelAt(picture, x, y), (Pixel{0, 0, 0}));
  }
}

std::string Gif(const std::string& name) { return ReadFileBytes(kFixtures + name); }

// A single picture that cannot be decoded still counts as handled and puts the placeholder on
// show; it does not end the walk. Each case gets its own harness, so no earlier picture exists
// that could be shown in its stead.
TEST(DispatchTest, BrokenSinglePicturesShowThePlaceholder) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"short.bmp", "BM" + std::string(18, '\0')},  // 20 bytes: no header can stand there
      {"unplannable.bmp", SolidBmp(2, 2).replace(18, 4, "\xff\xff\xff\x7f")},  // width 2^31-1
      {"garbage.tif", "not a tiff file at all"},
      {"empty.bmp", ""},
      {"corrupt.jpg", std::string(130, '\xd8') + "\xff\xd8\xff\xe0"},  // no start marker in reach
      {"cut.jpg", ReadFileBytes(kFixtures + "flat_16x8.jpg").substr(0, 2)},
      {"garbage.mag", std::string(400, 'M')},
  };
  for (const Case& c : cases) {
    SaverHarness h;
    h.pictures.Write(c.name, c.bytes);
    SaverContext& ctx = StartWalk(h.Create());
    ASSERT_EQ(HandleOne(ctx), kPictureHandled) << c.name;
    ExpectPlaceholder(ctx.dispatch.pictureToShow);
  }
}

// The platform lists an entry that has no file behind it, as when a file disappears between the
// listing and the reading. The walk accepts the name, and only the loading fails.
TEST(DispatchTest, AFileThatCannotBeReadShowsThePlaceholder) {
  SaverHarness h;
  ExtraEntryPlatform platform(*h.system);
  platform.extra = {{"vanished.bmp", false}};
  // The context is built by hand because it must run on the wrapping platform, so the settings,
  // the path and the output's size are set up here as well. The path is set after LoadSettings,
  // which fills the same structure.
  SaverContext ctx(platform);
  LoadSettings(platform, ctx.settings);
  ctx.settings.path1 = h.pictures.Native();
  OnOutputResize(ctx.outputs.front(), 640, 480);
  StartWalk(ctx);
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  EXPECT_EQ(ctx.walk.parts.name, "vanished");
  ExpectPlaceholder(ctx.dispatch.pictureToShow);
}

TEST(DispatchTest, ABmpBehindA128BytePrefixIsShown) {
  SaverHarness h;
  h.pictures.Write("prefixed.bmp", std::string(128, 'M') + SolidBmp(3, 2, 10, 20, 30));
  SaverContext& ctx = StartWalk(h.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  const uint8_t* picture = ctx.dispatch.pictureToShow;
  ExpectSize(picture, 3, 2);
  // The last pixel of the bottom row: a wrong start offset or row order would show here or in the
  // size. SolidBmp was given 10, 20, 30, which come back as blue, green and red.
  EXPECT_EQ(PixelAt(picture, 2, 1), (Pixel{10, 20, 30}));
  // Caption and counter bring their own leading space, since they are appended directly to the
  // path in the text of the last file.
  EXPECT_EQ(ctx.dispatch.zoomCaption, " x1.00");
  EXPECT_EQ(ctx.dispatch.frameCounterText, "");
}

TEST(DispatchTest, AJpegIsShownAsDecoded) {
  SaverHarness h;
  h.pictures.Write("flat.jpg", ReadFileBytes(kFixtures + "flat_16x8.jpg"));
  SaverContext& ctx = StartWalk(h.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  const uint8_t* picture = ctx.dispatch.pictureToShow;
  ExpectSize(picture, 16, 8);
  // JPEG is lossy, so each channel may be off by 2: blue passes from 190 to 194. The three
  // channels lie far enough apart that swapped ones would fail.
  const Pixel p = PixelAt(picture, 5, 5);  // #3080c0 within the codec's rounding
  EXPECT_NEAR(p.red, 0x30, 2);
  EXPECT_NEAR(p.green, 0x80, 2);
  EXPECT_NEAR(p.blue, 0xc0, 2);
}

// An image pack: the first sectors of one written by ImageMagick (rotation code 1), the rest
// zero, as long as the shortest pack.
std::string PhotoCdPack() {
  std::string pack = ReadFileBytes(std::string(LUMIO_FIXTURES) + "/pcd/imagemagick_head_rotation1.bin");
  // Padding to 786432 bytes, 384 sectors of 2048, gets the pack past the walk's length check; one
  // byte less is turned away before its first bytes are read.
  pack.resize(786432, '\0');
  return pack;
}

TEST(DispatchTest, APhotoCdPackIsDecodedTurnedAndItsFileClosed) {
  SaverHarness h;
  h.pictures.Write("pack.pcd", PhotoCdPack());
  SaverContext& ctx = StartWalk(h.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  ExpectSize(ctx.dispatch.pictureToShow, 512, 768);  // a quarter turn of the 768 x 512 image
  // The pack's file is kept in the dispatch state, so handling the picture has to close it and
  // clear the pointer; a pointer left here would mean a file still open.
  EXPECT_EQ(ctx.dispatch.photoCd.file, nullptr);
}

TEST(DispatchTest, APassedOverPhotoCdPackIsClosedUndecoded) {
  SaverHarness h;
  h.pictures.Write("pack.pcd", PhotoCdPack());
  SaverContext& ctx = StartWalk(h.Create());
  // Pictures are numbered from 1, and those up to skipTarget are passed over. The pack is number
  // 1, so the step still answers kPictureHandled, and only the null pictureToShow tells that
  // nothing is to be shown.
  ctx.engine.skipTarget = 1;
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  EXPECT_EQ(ctx.dispatch.pictureToShow, nullptr);
  EXPECT_EQ(ctx.dispatch.photoCd.file, nullptr);
  EXPECT_EQ(ctx.slots.GetSlot(SlotId::Picture, 0), nullptr);
}

TEST(DispatchTest, TheZoomFollowsTheSettings) {
  SaverHarness h;
  h.pictures.Write("small.bmp", SolidBmp(100, 100, 1, 2, 3));
  h.SetKey("stretch", 5);
  SaverContext& ctx = StartWalk(h.Create(640, 480));
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  // The factor 4.46 in the caption times 100 pixels gives 446 on both sides, which fits the
  // output's height of 480.
  ExpectSize(ctx.dispatch.pictureToShow, 446, 446);
  EXPECT_EQ(ctx.dispatch.zoomCaption, " x4.46");
  // Zoomed for the output, into the output's own slot.
  EXPECT_EQ(ctx.dispatch.pictureToShow, ctx.outputs.front().scaled.GetSlot(SlotId::Scaled, 0));
  // The context and each output have separate sets of slots. The zoomed copy belongs to the
  // output, so the Scaled slot of the shared set must stay empty.
  EXPECT_EQ(ctx.slots.GetSlot(SlotId::Scaled, 0), nullptr);
}

// Each step handles one image, not one file, and found grows by one per image. The folder search
// moves on only after the last image.
TEST(DispatchTest, AGifWithThreeImagesIsShownImageByImageWithFrameCounters) {
  SaverHarness h;
  h.pictures.Write("three.gif", Gif("three_images.gif"));
  SaverContext& ctx = StartWalk(h.Create());
  const Pixel colours[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
  const char* counters[] = {" 1/3", " 2/3", " 3/3"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(HandleOne(ctx), kPictureHandled) << i;
    EXPECT_EQ(ctx.dispatch.frameCounterText, counters[i]);
    EXPECT_EQ(ctx.engine.found, i + 1);
    ASSERT_NE(ctx.dispatch.pictureToShow, nullptr);
    EXPECT_EQ(PixelAt(ctx.dispatch.pictureToShow, 3, 2), colours[i]) << i;
  }
  // The count returns to 0 with the last image, so no file is in progress and the next step goes
  // back to the walk, which has nothing left.
  EXPECT_EQ(ctx.dispatch.gif.frames.count, 0);
  EXPECT_EQ(HandleOne(ctx), kShowFinished);
}

// The entries a list of shown pictures would keep: the file and the frame of each picture shown.
TEST(DispatchTest, EachShownPictureIsAWalkEntryOfItsFileAndFrame) {
  SaverHarness h;
  h.pictures.Write("three.gif", Gif("three_images.gif"));
  h.pictures.Write("one.bmp", SolidBmp(4, 4));
  SaverContext& ctx = h.Create();
  std::vector<WalkEntry> entries;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(h.Present(1).size(), 1u) << i;
    // onScreen is replaced by each new picture, so it has to be copied after every single Present.
    entries.push_back(ctx.engine.onScreen);
  }
  const std::string gif = JoinPath(h.pictures.Native(), "three.gif");
  const std::string bmp = JoinPath(h.pictures.Native(), "one.bmp");
  // Frames are numbered from 1, and a single picture such as the BMP also has frame 1.
  std::vector<WalkEntry> expected = {{gif, PictureFormat::Gif, 1},
                                     {gif, PictureFormat::Gif, 2},
                                     {gif, PictureFormat::Gif, 3}};
  // The BMP comes where the folder search lists it.
  const std::vector<std::string> order = SearchOrder(h.clock, h.pictures.Native());
  const WalkEntry single{bmp, PictureFormat::Bmp, 1};
  // The listing order depends on the file system. The GIF's images stay together, so the BMP can
  // only come before all three or after them.
  expected.insert(order.front() == "one.bmp" ? expected.begin() : expected.end(), single);
  EXPECT_EQ(entries, expected);
}

TEST(DispatchTest, AGifWithOneImageHasNoFrameCounter) {
  SaverHarness h;
  h.pictures.Write("one.gif", Gif("one_image.gif"));
  SaverContext& ctx = StartWalk(h.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  EXPECT_EQ(ctx.dispatch.frameCounterText, "");
  EXPECT_EQ(PixelAt(ctx.dispatch.pictureToShow, 4, 1), (Pixel{0, 255, 255}));
  EXPECT_EQ(ctx.dispatch.gif.frames.count, 0);
}

TEST(DispatchTest, TheLastFileTextCarriesTheFrameCounter) {
  SaverHarness h;
  h.pictures.Write("three.gif", Gif("three_images.gif"));
  h.Create();
  const std::vector<std::string> shown = h.Present(3);
  ASSERT_EQ(shown.size(), 3u);
  const std::string path = JoinPath(h.pictures.Native(), "three.gif");
  EXPECT_EQ(shown[0], path + " 1/3 x1.00");
  EXPECT_EQ(shown[2], path + " 3/3 x1.00");
}

TEST(DispatchTest, PassingOverAMultiPictureFile) {
  struct Case {
    int skipTarget;
    int found, position, frameIndex, frameCount;
  };
  const Case cases[] = {
      {3, 3, 2, 0, 0},    // the skip target lies at the file's end: passed over in one step
      {10, 3, 2, 0, 0},   // beyond it
      {2, 1, 0, 1, 3},    // inside it: only this frame is passed over
  };
  // With found at 0, the file's three images end at number 3. Targets 3 and 10 reach that far, so
  // one step takes found to 3 and leaves no file in progress. Target 2 falls short: found becomes
  // 1, and frame index 1 of 3 is next. In each case position is one less than found.
  for (const Case& c : cases) {
    SaverHarness h;
    h.pictures.Write("three.gif", Gif("three_images.gif"));
    SaverContext& ctx = StartWalk(h.Create());
    ctx.engine.skipTarget = c.skipTarget;
    ASSERT_EQ(HandleOne(ctx), kPictureHandled);
    EXPECT_EQ(ctx.engine.found, c.found) << c.skipTarget;
    EXPECT_EQ(ctx.engine.position, c.position) << c.skipTarget;
    EXPECT_EQ(ctx.dispatch.gif.frames.index, c.frameIndex) << c.skipTarget;
    EXPECT_EQ(ctx.dispatch.gif.frames.count, c.frameCount) << c.skipTarget;
    EXPECT_EQ(ctx.dispatch.pictureToShow, nullptr) << "nothing was decoded";
  }
}

TEST(DispatchTest, AContinuedShowPassesOverAWholeGif) {
  SaverHarness h;
  h.pictures.Write("three.gif", Gif("three_images.gif"));
  h.pictures.Write("after.bmp", SolidBmp(2, 2));
  const bool gifFirst = SearchOrder(h.clock, h.pictures.Native())[0] == "three.gif";
  // GIF first: its three images are passed over, the BMP is the fourth picture. BMP first:
  // all four pictures are passed over and the restarted pass shows the BMP as picture 1.
  h.SetKey("continued", 1);
  // With the GIF first, 3 pictures are skipped and the BMP is number 4, so 4 is stored. With the
  // BMP first it is number 1 and the GIF's images are 2 to 4; skipping all 4 ends the pass, and
  // the new pass stores 1.
  h.SetKey("count1", gifFirst ? 3 : 4);
  h.Create();
  const std::vector<std::string> shown = h.Present(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], JoinPath(h.pictures.Native(), "after.bmp") + " x1.00");
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), gifFirst ? 4 : 1);
}

// A GIF whose image is wider than its 2 x 2 logical screen: the count passes, the decoding of
// the image is refused.
std::string GifWithOversizedImage() {
  std::string g = "GIF89a";
  // The lengths are given because the data contains zero bytes; a string built from the bare
  // literal would end at the first of them. A changed literal needs its length changed too.
  g += std::string("\x02\x00\x02\x00\x80\x00\x00", 7);
  g += std::string("\x00\x00\x00\xff\xff\xff", 6);
  g += std::string("\x2c\x00\x00\x00\x00\x04\x00\x04\x00\x00", 10);
  g += std::string("\x02\x02\x44\x01\x00\x3b", 6);
  return g;
}

TEST(DispatchTest, AFailedGifDecodeBeforeAnyPictureShowsThePlaceholder) {
  const std::string bad = GifWithOversizedImage();
  BufferSlots probe;
  int count = 0, w = 0, h = 0;
  // Image number 0 asks ReadGif for the count alone, number 1 for decoding the first image. The
  // two checks prove that the file gets past the count and fails only in decoding, so the
  // placeholder below has the intended cause.
  ASSERT_EQ(ReadGif(probe, reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), 0, count, w, h), kGifOk);
  ASSERT_NE(ReadGif(probe, reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), 1, count, w, h), kGifOk);

  SaverHarness harness;
  harness.pictures.Write("bad.gif", bad);
  SaverContext& ctx = StartWalk(harness.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  ExpectPlaceholder(ctx.dispatch.pictureToShow);
}

TEST(DispatchTest, AFailedGifDecodeShowsThePreviousPictureAgain) {
  SaverHarness h;
  h.pictures.Write("one.gif", Gif("one_image.gif"));
  TempFolder second;
  second.Write("bad.gif", GifWithOversizedImage());
  SaverContext& ctx = StartWalk(h.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  ASSERT_EQ(HandleOne(ctx), kShowFinished);

  // The first walk has ended; pointing its folder elsewhere and starting the search again keeps
  // the same context, and with it the picture decoded from one.gif.
  ctx.walk.folderPaths[0] = second.Native();
  StartSearch(ctx);
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  EXPECT_EQ(ctx.walk.parts.name, "bad");
  // 5 x 2 and yellow are the size and colour of one.gif's image: the refused decode left the
  // earlier picture in place, though the walk already stands on bad.gif.
  ExpectSize(ctx.dispatch.pictureToShow, 5, 2);
  EXPECT_EQ(PixelAt(ctx.dispatch.pictureToShow, 0, 0), (Pixel{0, 255, 255}));
}

// A 2 x 2 GIF with a red and a white colour: first an image that decodes (red), then, when
// asked for, an image whose first data sub-block is empty.
std::string GifWithEmptyImage(bool decodedImageFirst) {
  std::string g = "GIF89a";
  g += std::string("\x02\x00\x02\x00\x80\x00\x00", 7);
  g += std::string("\xff\x00\x00\xff\xff\xff", 6);
  const std::string descriptor("\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00", 10);
  if (decodedImageFirst) g += descriptor + std::string("\x02\x02\x44\x01\x00", 5);
  g += descriptor + std::string("\x02\x00", 2);
  return g + ";";
}

// Unlike a refused decode, an image without data does not bring back the picture of an earlier
// file: the 5 x 2 picture is replaced by the placeholder.
TEST(DispatchTest, AGifImageWithoutDataShowsThePlaceholderNotAnotherFilesPicture) {
  SaverHarness h;
  h.pictures.Write("one.gif", Gif("one_image.gif"));
  TempFolder second;
  second.Write("empty.gif", GifWithEmptyImage(false));
  SaverContext& ctx = StartWalk(h.Create());
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  ExpectSize(ctx.dispatch.pictureToShow, 5, 2);
  ASSERT_EQ(HandleOne(ctx), kShowFinished);

  ctx.walk.folderPaths[0] = second.Native();
  StartSearch(ctx);
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  EXPECT_EQ(ctx.walk.parts.name, "empty");
  ExpectPlaceholder(ctx.dispatch.pictureToShow);
}

TEST(DispatchTest, AGifImageWithoutDataShowsTheFilesLastImageAgain) {
  SaverHarness h;
  h.pictures.Write("two.gif", GifWithEmptyImage(true));
  SaverContext& ctx = StartWalk(h.Create());
  // The image without data is counted like any other, so the counter goes on to 2/2 while the red
  // first image stays on show. It may be repeated because it comes from the same file.
  for (const char* counter : {" 1/2", " 2/2"}) {
    ASSERT_EQ(HandleOne(ctx), kPictureHandled) << counter;
    EXPECT_EQ(ctx.dispatch.frameCounterText, counter);
    ExpectSize(ctx.dispatch.pictureToShow, 2, 2);
    EXPECT_EQ(PixelAt(ctx.dispatch.pictureToShow, 0, 0), (Pixel{0, 0, 255})) << counter;
  }
}

// A GIF is checked while the walk looks for files, so this one is turned away like an unsuitable
// name: found stays 0 and no placeholder appears, unlike a broken BMP or JPEG.
TEST(DispatchTest, AGifThatFailsItsCountIsTurnedAway) {
  SaverHarness h;
  h.pictures.Write("fake.gif", "GIF7 is not a gif");
  SaverContext& ctx = StartWalk(h.Create());
  EXPECT_EQ(HandleOne(ctx), kShowFinished);
  EXPECT_EQ(ctx.engine.found, 0);
  EXPECT_EQ(ctx.dispatch.gif.frames.count, 0);
}

TEST(DispatchTest, PassedOverSinglePicturesAreNotDecoded) {
  SaverHarness h;
  h.pictures.Write("a.bmp", SolidBmp(2, 2));
  SaverContext& ctx = StartWalk(h.Create());
  ctx.engine.skipTarget = 1;
  ASSERT_EQ(HandleOne(ctx), kPictureHandled);
  EXPECT_EQ(ctx.engine.found, 1);
  EXPECT_EQ(ctx.dispatch.pictureToShow, nullptr);
  EXPECT_EQ(ctx.slots.GetSlot(SlotId::File, 0), nullptr) << "the file was not even loaded";
}

// Every file passed over reaches the show's listener with its refusal: one the walk's probe
// refused (a GIF without its signature), one whose decoder refused it (a TIFF without its byte
// order mark, shown as the placeholder); a picture shown is not reported.
TEST(DispatchTest, PassedOverFilesAreToldWithTheirRefusal) {
  SaverHarness h;
  h.pictures.Write("a.gif", "GIF7 this is no GIF file at all");
  h.pictures.Write("b.tif", "XX*\0 not a tiff");
  h.pictures.Write("c.bmp", SolidBmp(4, 4));
  SaverContext& ctx = StartWalk(h.Create());
  std::vector<std::string> told;
  ctx.passedOver = [&](const std::string& path, const Refusal& refusal) {
    const PathParts parts = SplitPath(path);
    told.push_back(parts.name + parts.extension + " " + RefusalMessage(refusal));
  };
  // The work is done in the condition: each call handles one picture and may report files on its
  // way, until the walk ends.
  while (HandleOne(ctx) != kShowFinished) {
  }
  // The reports come in the order the folder is listed, which is not fixed, so they are sorted
  // before comparing.
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::string>{
                      "a.gif refused: 11 (not a GIF file: no \"GIF8\" at its start)",
                      "b.tif refused: 12 (not a TIFF file: no \"II\" or \"MM\" at its start)"}));
}

}  // namespace
}  // namespace lumio::test
