#include "present/direct_draw_presenter.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_direct_draw.h"
#include "recording_display.h"
#include "settings/settings.h"
#include "support/test_platform.h"
#include "working_image.h"

namespace lumio::test {
namespace {

constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;

// Uses the byte order of ScreenPixel, blue lowest, so that the two can be compared: Bgr{0, 0, 255}
// becomes 0xFF0000.
uint32_t Packed(Bgr c) { return uint32_t{c.blue} | uint32_t{c.green} << 8 | uint32_t{c.red} << 16; }

class PresenterTest : public ::testing::Test {
 protected:
  PresenterTest() {
    surfaces_.MakeSurfaces(kScreenWidth, kScreenHeight);
    session_.surfaces = &surfaces_;
    session_.caption = &caption_;
    session_.depth = 32;
    session_.dirty.Reset(previous_);
  }

  // Both steps for one picture, as the engine takes them; true when both succeeded.
  bool Show(const TestPicture& picture, bool showName = false) {
    if (PrepareBackSurface(session_, *platform_, picture.Data(), kScreenWidth, kScreenHeight,
                           previous_) != 1) {
      return false;
    }
    return PresentDirectDraw(session_, *platform_, picture.Data(), kScreenWidth, kScreenHeight,
                             previous_, showName, "A.BMP") == 1;
  }

  // Every screen pixel is colour inside rect and black outside it.
  void ExpectScreenShows(const Rect& rect, Bgr colour) const {
    // Counting the wrong pixels gives one failure message instead of up to 3072. The right and
    // bottom edges of the rectangle are exclusive.
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        if (surfaces_.ScreenPixel(x, y) != (inside ? Packed(colour) : 0u)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  std::string Logged(const std::string& key) {
    return platform_->ReadProfileText(kSettingsSection, key, "<none>", kSettingsFile, 260);
  }

  TempFolder folder_;
  // Initialised from folder_, which therefore has to be declared before it.
  std::unique_ptr<Platform> platform_ = MakeSystemPlatform(folder_.Native());
  FakeDirectDraw surfaces_;
  // Every text measures 10 x 4 on this display, which the caption test relies on.
  RecordingDisplay caption_{{10, 4}};
  DirectDrawSession session_;
  // Starts as the whole screen, so the first showing clears and copies all of it.
  Rect previous_{0, 0, kScreenWidth, kScreenHeight};
};

TEST_F(PresenterTest, FirstPictureCentredOnBlackAndTheWholeScreenCopied) {
  const Bgr red{0, 0, 255};
  ASSERT_TRUE(Show(Solid(20, 10, red)));
  ExpectScreenShows({22, 19, 42, 29}, red);
  ASSERT_EQ(surfaces_.copies.size(), 1u);
  EXPECT_EQ(surfaces_.copies[0], (Rect{0, 0, kScreenWidth, kScreenHeight}));
  EXPECT_EQ(previous_, (Rect{22, 19, 42, 29}));
  EXPECT_EQ(session_.dirty.Area(), previous_);
  EXPECT_FALSE(surfaces_.locked);
}

TEST_F(PresenterTest, SmallPictureAfterALargeOneLeavesNothingOfTheLargeOne) {
  const Bgr blue{255, 0, 0};
  const Bgr green{0, 255, 0};
  ASSERT_TRUE(Show(Solid(60, 40, blue)));
  // Only the second showing is to be examined. The fake also numbers its fills by the size of this
  // list, so clearing it restarts them at FillBack1.
  surfaces_.fills.clear();
  surfaces_.copies.clear();
  ASSERT_TRUE(Show(Solid(10, 6, green)));
  ExpectScreenShows({27, 21, 37, 27}, green);
  // The four bands of the large picture, above, below, left and right, then one copy of the
  // large picture's area: the union of the two.
  const std::vector<Rect> bands{{2, 4, 62, 21}, {2, 27, 62, 44}, {2, 21, 27, 27}, {37, 21, 62, 27}};
  EXPECT_EQ(surfaces_.fills, bands);
  ASSERT_EQ(surfaces_.copies.size(), 1u);
  EXPECT_EQ(surfaces_.copies[0], (Rect{2, 4, 62, 44}));
}

// With a backdrop the back surface is the backdrop with the picture over it: nothing is blacked
// out, the whole screen is copied, and a smaller picture next leaves nothing of the larger one.
TEST_F(PresenterTest, ABackdropFillsTheBarsAndTheWholeScreenIsCopied) {
  const Bgr blue{255, 0, 0}, green{0, 255, 0};
  TestPicture backdrop(kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) backdrop.Set(x, y, Bgr{uint8_t(x), uint8_t(y), 9});
  }
  for (const TestPicture& picture : {Solid(60, 40, blue), Solid(10, 6, green)}) {
    surfaces_.copies.clear();
    ASSERT_EQ(PrepareBackSurface(session_, *platform_, picture.Data(), kScreenWidth,
                                 kScreenHeight, previous_, backdrop.Data()), 1);
    ASSERT_EQ(PresentDirectDraw(session_, *platform_, picture.Data(), kScreenWidth, kScreenHeight,
                                previous_, false, ""), 1);
    EXPECT_TRUE(surfaces_.fills.empty());
    EXPECT_EQ(previous_, (Rect{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(surfaces_.copies, (std::vector<Rect>{{0, 0, kScreenWidth, kScreenHeight}}));
  }
  // The 10 x 6 picture at (27, 21); the bars are the backdrop's pixels.
  EXPECT_EQ(surfaces_.ScreenPixel(30, 23), Packed(green));
  EXPECT_EQ(surfaces_.ScreenPixel(5, 7), Packed(Bgr{5, 7, 9}));
  EXPECT_EQ(surfaces_.ScreenPixel(40, 23), Packed(Bgr{40, 23, 9}));
}

TEST_F(PresenterTest, CopyCoversOnlyTheOldAndTheNewPicture) {
  const Bgr grey{128, 128, 128};
  ASSERT_TRUE(Show(Solid(10, 10, grey)));
  ASSERT_TRUE(Show(Solid(30, 4, grey)));
  ASSERT_TRUE(Show(Solid(4, 30, grey)));
  ASSERT_EQ(surfaces_.copies.size(), 3u);
  EXPECT_EQ(surfaces_.copies[1], (Rect{17, 19, 47, 29}));  // 10 x 10 at (27, 19) with 30 x 4
  EXPECT_EQ(surfaces_.copies[2], (Rect{17, 9, 47, 39}));   // 30 x 4 at (17, 22) with 4 x 30
  ExpectScreenShows({30, 9, 34, 39}, grey);
}

TEST_F(PresenterTest, IdleIconAreaIsBlackedOutOnTheBackSurface) {
  previous_ = {16, 8, 48, 40};  // the icon drawn before the first picture
  ASSERT_TRUE(Show(Solid(8, 8, {1, 2, 3})));
  // The picture covers (28, 20) to (36, 28). The upper and lower bands span the full width of the
  // icon, and the side bands only the rows between them, so no pixel is filled twice.
  const std::vector<Rect> bands{
      {16, 8, 48, 20}, {16, 28, 48, 40}, {16, 20, 28, 28}, {36, 20, 48, 28}};
  EXPECT_EQ(surfaces_.fills, bands);
}

TEST_F(PresenterTest, OversizedPictureFillsTheScreenFromItsMiddle) {
  TestPicture picture(70, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 70; ++x) {
      // The colour encodes the position, so a picture shifted by even one pixel would be noticed.
      picture.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9});
    }
  }
  ASSERT_TRUE(Show(picture));
  EXPECT_EQ(previous_, (Rect{0, 0, kScreenWidth, kScreenHeight}));
  // x = (64 - 70) / 2 = -3, y = (48 - 50) / 2 = -1.
  EXPECT_EQ(surfaces_.ScreenPixel(0, 0), Packed({3, 1, 9}));
  EXPECT_EQ(surfaces_.ScreenPixel(63, 47), Packed({66, 48, 9}));
}

TEST_F(PresenterTest, CaptionIsWrittenAfterTheCopyOnThePicturesLowerLeftCorner) {
  ASSERT_TRUE(Show(Solid(20, 10, {1, 1, 1}), true));
  ASSERT_EQ(caption_.texts.size(), 1u);
  EXPECT_EQ(caption_.texts[0].x, 22);
  // The bottom edge of the picture, 29, less the text height of 4.
  EXPECT_EQ(caption_.texts[0].y, 29 - 4);
  EXPECT_EQ(caption_.texts[0].text, "A.BMP");
  ASSERT_TRUE(Show(Solid(8, 10, {1, 1, 1}), true));  // narrower than the text
  // The picture is 8 wide and the text 10, so no caption is added and the count stays at 1.
  EXPECT_EQ(caption_.texts.size(), 1u);
  ASSERT_TRUE(Show(Solid(20, 10, {1, 1, 1}), false));
  EXPECT_EQ(caption_.texts.size(), 1u);
}

struct StepFailure {
  const char* call;
  const char* logKey;
};

class PresenterFailureTest : public PresenterTest,
                             public ::testing::WithParamInterface<StepFailure> {};

// The 8 x 8 picture lands on (28, 20) to (36, 28), well inside the previous rectangle, so all four
// fills are made and each case reaches its call.
TEST_P(PresenterFailureTest, FailingCallIsLoggedAndTheStepAnswersZero) {
  const StepFailure& c = GetParam();
  // A picture centred inside the previous one leaves bands on all four sides.
  previous_ = {10, 10, 54, 38};
  surfaces_.failing = c.call;
  surfaces_.failCode = 0x887601C2;
  EXPECT_FALSE(Show(Solid(8, 8, {5, 5, 5})));
  // The failing call is the last one made; after a failed lock, for instance, no unlock follows.
  EXPECT_EQ(surfaces_.calls.back(), c.call);
  EXPECT_EQ(Logged(c.logKey), "887601c2");
}

// The fake numbers the fills in the order they are made, which is top, bottom, left, right when
// all four are needed.
INSTANTIATE_TEST_SUITE_P(
    Steps, PresenterFailureTest,
    ::testing::Values(StepFailure{"FillBack1", "Blt.top"}, StepFailure{"FillBack2", "Blt.bottom"},
                      StepFailure{"FillBack3", "Blt.left"}, StepFailure{"FillBack4", "Blt.right"},
                      StepFailure{"LockBack", "Lock"}, StepFailure{"UnlockBack", "Unlock"},
                      StepFailure{"WaitForVerticalBlank", "WaitForVerticalBlank"},
                      StepFailure{"CopyToScreen", "BltFast"}),
    [](const auto& testInfo) { return std::string(testInfo.param.call); });

TEST_F(PresenterTest, BandsAreLoggedBySideWhicheverComesFirst) {
  // Only a band on the right: the first fill is logged as the right one.
  previous_ = {27, 19, 50, 29};
  // The 10 x 10 picture covers (27, 19) to (37, 29), which leaves only columns 37 to 50. That band
  // is therefore FillBack1, though its log key has to name the right side.
  surfaces_.failing = "FillBack1";
  EXPECT_FALSE(Show(Solid(10, 10, {5, 5, 5})));
  EXPECT_NE(Logged("Blt.right"), "<none>");
  EXPECT_EQ(Logged("Blt.top"), "<none>");
}

uint8_t Mix(int old, int next, int weight) {
  return static_cast<uint8_t>((old * (256 - weight) + next * weight + 128) >> 8);
}

// A fade step writes the mix of the two frames into the back surface in the depth's pixels:
// 16 bits packed as the conversion packs (here 5-6-5), 24 bits as blue, green, red, 32 bits in
// the first three bytes of four (the fourth left as it was), and copies only the fade's area.
TEST_F(PresenterTest, AFadeStepMixesIntoTheBackSurfaceInEachDepth) {
  const Bgr old{200, 100, 40}, next{10, 250, 130};
  const auto a = Solid(20, 10, old), b = Solid(20, 10, next);  // both at (22, 19)
  for (const int depth : {16, 24, 32}) {
    session_.depth = depth;
    session_.format = AnalyseFormat16(PixelMasks{0xF800, 0x07E0, 0x001F});
    CrossFade fade;
    ASSERT_TRUE(fade.ComposeNext(a.Data(), nullptr, kScreenWidth, kScreenHeight));
    fade.KeepNext();
    ASSERT_TRUE(fade.ComposeNext(b.Data(), nullptr, kScreenWidth, kScreenHeight));
    fade.Start(0, 200, Rect{20, 18, 44, 30});
    std::fill(surfaces_.back.begin(), surfaces_.back.end(), uint8_t{0xEE});
    surfaces_.copies.clear();
    ASSERT_EQ(PresentFadeStep(session_, *platform_, fade, 64), 1);
    EXPECT_EQ(surfaces_.copies, (std::vector<Rect>{{20, 18, 44, 30}}));
    const int bytes = depth / 8;
    const uint8_t* in = &surfaces_.back[static_cast<size_t>(25 * surfaces_.Pitch() + 30 * bytes)];
    const uint8_t* bar = &surfaces_.back[static_cast<size_t>(18 * surfaces_.Pitch() + 20 * bytes)];
    const uint8_t blue = Mix(old.blue, next.blue, 64), green = Mix(old.green, next.green, 64),
                  red = Mix(old.red, next.red, 64);
    if (depth == 16) {
      const int packed = (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
      EXPECT_EQ(in[0] | in[1] << 8, packed);
      EXPECT_EQ(bar[0] | bar[1] << 8, 0);  // black in both frames
    } else {
      EXPECT_EQ((std::vector<int>{in[0], in[1], in[2]}), (std::vector<int>{blue, green, red}))
          << depth;
      EXPECT_EQ(bar[0] | bar[1] | bar[2], 0) << depth;
      if (depth == 32) {
        EXPECT_EQ(in[3], 0xEE);
      }
    }
    // Outside the fade's area nothing is written.
    EXPECT_EQ(surfaces_.back[static_cast<size_t>(17 * surfaces_.Pitch() + 20 * bytes)], 0xEE);
  }
}

// Through the presenter: the second picture fades in over the first on the screen, its steps
// by the log's clock, and the last step leaves the converted picture exactly.
TEST_F(PresenterTest, TheSecondPictureFadesInAndEndsAsTheConvertedPicture) {
  ManualClockPlatform clock(*platform_);
  DirectDrawPresenter presenter(session_, clock);
  OutputArea area{kScreenWidth, kScreenHeight, previous_, nullptr, 100};
  const Bgr red{0, 0, 255}, green{0, 255, 0};
  const auto wide = Solid(40, 10, red), tall = Solid(10, 30, green);
  ASSERT_TRUE(presenter.Prepare(wide.Data(), area));
  ASSERT_TRUE(presenter.Present(wide.Data(), area, false, ""));
  EXPECT_FALSE(presenter.InTransition());
  ASSERT_TRUE(presenter.Prepare(tall.Data(), area));
  clock.SetTick(1000);
  ASSERT_TRUE(presenter.Present(tall.Data(), area, false, ""));
  EXPECT_TRUE(presenter.InTransition());
  EXPECT_EQ(surfaces_.ScreenPixel(15, 23), Packed(red));  // still the first picture
  clock.SetTick(1050);
  presenter.Step(area);
  const uint32_t half = Packed(Bgr{0, 0, Mix(255, 0, 128)});
  EXPECT_EQ(surfaces_.ScreenPixel(15, 23), half);  // the wide picture alone, half gone
  EXPECT_EQ(surfaces_.ScreenPixel(30, 23), Packed(Bgr{0, Mix(0, 255, 128), Mix(255, 0, 128)}));
  clock.SetTick(1100);
  presenter.Step(area);
  EXPECT_FALSE(presenter.InTransition());
  ExpectScreenShows({27, 9, 37, 39}, green);
}

// With pan and zoom the back surface holds the moving picture: each 25 ms a frame is converted
// and only the picture's rectangle copied; the next picture, prepared meanwhile, leaves the back
// surface alone and is converted when its time comes, erasing the first. A pause stops the
// motion, so the mark stays; a failing copy ends the motion and the next presentation.
TEST_F(PresenterTest, AMovingPictureOwnsTheBackSurfaceUntilTheNextOnesTime) {
  ManualClockPlatform clock(*platform_);
  DirectDrawPresenter presenter(session_, clock);
  OutputArea area{kScreenWidth, kScreenHeight, previous_};
  area.motionMs = 1000;
  TestPicture ramp(40, 30);  // at (12, 9)
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ramp.Set(x, y, Bgr{uint8_t(x * 6), uint8_t(y * 8), 90});
  }
  const Rect place{12, 9, 52, 39};
  ASSERT_TRUE(presenter.Prepare(ramp.Data(), area));
  EXPECT_TRUE(surfaces_.calls.empty());  // converted at its time, not before
  ASSERT_TRUE(presenter.Present(ramp.Data(), area, false, ""));
  EXPECT_TRUE(presenter.Animating());
  EXPECT_FALSE(presenter.InTransition());

  const Bgr red{0, 0, 255};
  const auto next = Solid(10, 10, red);
  ASSERT_TRUE(presenter.Prepare(next.Data(), area));
  const std::vector<uint8_t> before = surfaces_.screen;
  surfaces_.copies.clear();
  for (uint32_t ms = 25; ms <= 100; ms += 25) {
    clock.SetTick(ms);
    presenter.Step(area);
  }
  EXPECT_EQ(surfaces_.copies, std::vector<Rect>(4, place));
  EXPECT_NE(surfaces_.screen, before);
  EXPECT_NE(surfaces_.ScreenPixel(27, 19), Packed(red));  // still the ramp, moved

  presenter.ShowMark(area, "Paused");
  EXPECT_FALSE(presenter.Animating());
  const std::vector<uint8_t> paused = surfaces_.screen;
  clock.SetTick(125);
  presenter.Step(area);
  EXPECT_EQ(surfaces_.screen, paused);

  ASSERT_TRUE(presenter.Present(next.Data(), area, false, ""));
  ExpectScreenShows({27, 19, 37, 29}, red);

  surfaces_.failing = "CopyToScreen";
  clock.SetTick(150);
  presenter.Step(area);
  EXPECT_FALSE(presenter.Animating());
  EXPECT_EQ(Logged("BltFast"), "88760091");
  surfaces_.failing.clear();
  EXPECT_FALSE(presenter.Present(next.Data(), area, false, ""));
}

}  // namespace
}  // namespace lumio::test
