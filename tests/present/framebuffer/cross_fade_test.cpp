// The Display presenter's cross-fade on the software framebuffer: the steps mix the old and
// the new screen over the union of the two pictures' areas by the fade's weights, nothing
// outside that union is drawn, and the last step is the new picture exactly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/picture.h"
#include "platform/framebuffer/framebuffer_display.h"
#include "present/gdi_presenter.h"
#include "support/test_platform.h"
#include "../working_image.h"

namespace lumio::test {
namespace {

constexpr int kWidth = 160, kHeight = 120;

TestPicture Solid(int width, int height, Rgb colour) {
  return Solid(width, height, Bgr{colour.b, colour.g, colour.r});
}

uint8_t Mix(int old, int next, int weight) {
  return static_cast<uint8_t>((old * (256 - weight) + next * weight + 128) >> 8);
}
Rgb Mix(Rgb old, Rgb next, int weight) {
  return {Mix(old.r, next.r, weight), Mix(old.g, next.g, weight), Mix(old.b, next.b, weight)};
}

class CrossFadeTest : public ::testing::Test {
 protected:
  void Show(const TestPicture& picture) {
    ASSERT_TRUE(presenter.Prepare(picture.Data(), area));
    ASSERT_TRUE(presenter.Present(picture.Data(), area, false, ""));
  }
  void StepAt(uint32_t ms) {
    clock.SetTick(kStart + ms);
    presenter.Step(area);
  }

  static constexpr uint32_t kStart = 5000;
  TempFolder folder;
  std::unique_ptr<Platform> system = MakeSystemPlatform(folder.Native());
  ManualClockPlatform clock{*system};
  FramebufferDisplay display{kWidth, kHeight};
  DisplayPresenter presenter{display, &clock};
  OutputArea area{kWidth, kHeight, Rect{0, 0, kWidth, kHeight}, nullptr, 200};
};

TEST_F(CrossFadeTest, StepsMixOverTheUnionOfBothPicturesAndTheLastIsTheNewPicture) {
  const Rgb red{200, 0, 0}, blue{0, 40, 240}, black{};
  const auto tall = Solid(40, 100, red);   // at (60, 10)
  const auto wide = Solid(120, 20, blue);  // at (20, 50)
  clock.SetTick(kStart - 1000);
  Show(tall);  // the first picture is a cut
  EXPECT_FALSE(presenter.InTransition());
  EXPECT_EQ(display.Pixel(70, 20), red);

  clock.SetTick(kStart);
  Show(wide);
  EXPECT_TRUE(presenter.InTransition());
  EXPECT_EQ(display.Pixel(70, 20), red);  // step 0 is the old screen
  clock.SetTick(kStart + 10);
  EXPECT_EQ(presenter.MsUntilNextStep(), 15u);

  const int frames = display.PresentedFrames();
  for (const uint32_t ms : {25u, 100u, 175u}) {
    StepAt(ms + 3);  // a late wake shows the step that is due
    const int weight = static_cast<int>(ms * 256 / 200);
    EXPECT_EQ(display.Pixel(70, 20), Mix(red, black, weight)) << ms;   // the old picture only
    EXPECT_EQ(display.Pixel(70, 55), Mix(red, blue, weight)) << ms;    // both
    EXPECT_EQ(display.Pixel(25, 55), Mix(black, blue, weight)) << ms;  // the new picture only
    EXPECT_EQ(display.Pixel(25, 20), black) << ms;  // the union's corner outside both
    EXPECT_TRUE(presenter.InTransition());
  }
  EXPECT_EQ(display.PresentedFrames(), frames + 3);  // one drawing a step
  StepAt(178);  // the same step again draws nothing
  EXPECT_EQ(display.PresentedFrames(), frames + 3);

  StepAt(200);
  EXPECT_FALSE(presenter.InTransition());
  EXPECT_EQ(display.Pixel(70, 20), black);
  EXPECT_EQ(display.Pixel(70, 55), blue);
  EXPECT_EQ(display.Pixel(25, 55), blue);
  EXPECT_EQ(area.previous, (Rect{20, 50, 140, 70}));
}

// Only the union of the two pictures is drawn at each step: the rest of the screen is left as
// it is (here: a white mark drawn beforehand in a corner).
TEST_F(CrossFadeTest, NothingOutsideTheUnionIsDrawn) {
  const Rgb grey{90, 90, 90}, white{255, 255, 255};
  const auto small = Solid(20, 20, grey);  // at (70, 50)
  const auto other = Solid(10, 10, {10, 200, 10});
  clock.SetTick(kStart - 1000);
  Show(small);
  const auto mark = Solid(kWidth, 10, white);
  display.DrawPicture(0, 0, mark.Data());
  clock.SetTick(kStart);
  Show(other);
  StepAt(100);
  EXPECT_EQ(display.Pixel(70, 50), Mix(grey, Rgb{}, 128));
  EXPECT_EQ(display.Pixel(80, 5), white);
  EXPECT_EQ(display.Pixel(69, 50), Rgb{});
  StepAt(200);
  EXPECT_EQ(display.Pixel(80, 5), white);
  EXPECT_EQ(display.Pixel(70, 50), Rgb{});
}

TEST_F(CrossFadeTest, FadeZeroCutsAndARestartCutsTheNextPicture) {
  const Rgb red{200, 0, 0}, green{0, 200, 0};
  const auto a = Solid(40, 40, red), b = Solid(40, 40, green);
  area.fadeMs = 0;
  Show(a);
  Show(b);
  EXPECT_FALSE(presenter.InTransition());
  EXPECT_EQ(display.Pixel(80, 60), green);

  area.fadeMs = 200;
  Show(a);  // no frame of the screen was kept at fade 0: a cut
  EXPECT_FALSE(presenter.InTransition());
  presenter.Restart(area);
  Show(b);
  EXPECT_FALSE(presenter.InTransition());
  EXPECT_EQ(display.Pixel(80, 60), green);
}

}  // namespace
}  // namespace lumio::test
