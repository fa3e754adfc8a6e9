// The Display presenter's pan and zoom: from the presentation on, a frame every 25 ms, each the
// plan's view of the picture resampled into the picture's place, made from the presenter's own
// copy (the next picture is decoded into the same memory meanwhile), never a transition that
// holds back the next picture. DirectDraw's presenter puts the same screens up, step by step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/picture.h"
#include "platform/framebuffer/framebuffer_display.h"
#include "present/direct_draw_presenter.h"
#include "present/gdi_presenter.h"
#include "../fake_direct_draw.h"
#include "../working_image.h"
#include "support/test_platform.h"

namespace lumio::test {
namespace {

constexpr int kWidth = 200, kHeight = 150;

// A picture whose every pixel differs from its neighbours, so any movement of the view shows.
TestPicture Detailed(int width, int height, int salt) {
  TestPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.Set(x, y, {static_cast<uint8_t>(x * 2 + salt), static_cast<uint8_t>(y * 3),
                         static_cast<uint8_t>((x * y) % 251)});
    }
  }
  return picture;
}

// The screen's pixels inside rect, as one list of bytes.
std::vector<uint8_t> PixelsOf(const FramebufferDisplay& display, const Rect& rect) {
  std::vector<uint8_t> pixels;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const Rgb p = display.Pixel(x, y);
      pixels.insert(pixels.end(), {p.r, p.g, p.b});
    }
  }
  return pixels;
}

// A Display presenter on the framebuffer, its pictures moving for a second.
class PanZoomShow : public ::testing::Test {
 protected:
  PanZoomShow() { area.motionMs = 1000; }

  TempFolder folder;
  std::unique_ptr<Platform> system = MakeSystemPlatform(folder.Native());
  ManualClockPlatform clock{*system};
  FramebufferDisplay display{kWidth, kHeight};
  DisplayPresenter presenter{display, &clock};
  OutputArea area{kWidth, kHeight, Rect{0, 0, kWidth, kHeight}};
};

TEST_F(PanZoomShow, FramesMoveEvery25MsFromACopyAndStopAtTheIntervalsEnd) {
  auto picture = Detailed(120, 90, 0);  // at (40, 30)
  const Rect place{40, 30, 160, 120};
  clock.SetTick(100);
  ASSERT_TRUE(presenter.Prepare(picture.Data(), area));
  ASSERT_TRUE(presenter.Present(picture.Data(), area, false, ""));
  EXPECT_TRUE(presenter.Animating());
  EXPECT_FALSE(presenter.InTransition());  // the next picture is prepared meanwhile
  EXPECT_EQ(presenter.MsUntilNextStep(), 25u);
  // The next picture overwrites the memory of this one, as the decoders do.
  picture = Detailed(120, 90, 99);

  // Distinct screens, each as its bytes.
  const auto key = [](const std::vector<uint8_t>& pixels) {
    return std::string(pixels.begin(), pixels.end());
  };
  std::unordered_set<std::string> frames{key(PixelsOf(display, place))};
  int drawn = display.PresentedFrames();
  for (uint32_t ms = 25; ms <= 1000; ms += 25) {
    clock.SetTick(100 + ms);
    presenter.Step(area);
    EXPECT_EQ(display.PresentedFrames(), ++drawn) << ms;
    frames.insert(key(PixelsOf(display, place)));
  }
  EXPECT_GE(frames.size(), 30u);  // the view moved at nearly every step
  EXPECT_FALSE(presenter.Animating());
  // Made from the copy: the overwritten memory's blue (x * 2 + 99) never appears at the
  // picture's left edge, where the views keep near x = 0..10.
  EXPECT_LT(display.Pixel(40, 60).b, 60);
  EXPECT_EQ(display.Pixel(39, 60), Rgb{});  // nothing drawn outside the picture's place
  clock.SetTick(1300);
  presenter.Step(area);
  EXPECT_EQ(display.PresentedFrames(), drawn);  // the end view stays
}

// A pause stops the motion: the picture stays as it is, and no frame covers the mark written
// over its lower left corner.
TEST_F(PanZoomShow, APauseStopsTheMotionUnderItsMark) {
  const auto picture = Detailed(kWidth, kHeight, 0);  // the whole screen, mark and all
  ASSERT_TRUE(presenter.Prepare(picture.Data(), area));
  ASSERT_TRUE(presenter.Present(picture.Data(), area, false, ""));
  clock.SetTick(50);
  presenter.Step(area);
  presenter.ShowMark(area, "Paused");
  EXPECT_FALSE(presenter.Animating());
  const Rect screen{0, 0, kWidth, kHeight};
  const std::vector<uint8_t> paused = PixelsOf(display, screen);
  for (uint32_t ms = 75; ms <= 300; ms += 25) {
    clock.SetTick(ms);
    presenter.Step(area);
  }
  EXPECT_EQ(PixelsOf(display, screen), paused);
}

// Both presenters over one clock, with pan and zoom alone, with a fade, and with a fade over
// a backdrop: at every step the DirectDraw screen is the Display's, pixel for pixel, through the
// first picture's motion, the next picture prepared meanwhile, the fade and the next motion.
TEST(PanZoomShowBoth, DirectDrawShowsTheDisplaysScreenAtEveryStep) {
  struct Case {
    int fadeMs;
    bool backdrop;
  };
  for (const Case c : {Case{0, false}, Case{200, false}, Case{200, true}}) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fadeMs << (c.backdrop ? " backdrop" : ""));
    TempFolder folder;
    const auto system = MakeSystemPlatform(folder.Native());
    ManualClockPlatform clock(*system);
    FramebufferDisplay display(kWidth, kHeight);
    DisplayPresenter gdi(display, &clock);
    FakeDirectDraw surfaces;
    surfaces.MakeSurfaces(kWidth, kHeight);
    DirectDrawSession session;
    session.surfaces = &surfaces;
    session.depth = 32;
    session.dirty.Reset(Rect{0, 0, kWidth, kHeight});
    DirectDrawPresenter directDraw(session, clock);

    const auto backdrop = Detailed(kWidth, kHeight, 50);
    OutputArea area{kWidth, kHeight, Rect{0, 0, kWidth, kHeight}};
    area.backdrop = c.backdrop ? backdrop.Data() : nullptr;
    area.fadeMs = c.fadeMs;
    area.motionMs = 1000;
    OutputArea gdiArea = area, directDrawArea = area;
    const auto wide = Detailed(150, 70, 0), tall = Detailed(61, 149, 7);

    int mismatches = 0;
    std::unordered_set<std::string> screens;
    const auto compare = [&](uint32_t ms) {
      std::string screen;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const Rgb p = display.Pixel(x, y);
          const uint32_t packed = uint32_t{p.b} | uint32_t{p.g} << 8 | uint32_t{p.r} << 16;
          if (surfaces.ScreenPixel(x, y) != packed && mismatches++ < 3) {
            ADD_FAILURE() << "at " << ms << " ms, pixel (" << x << ", " << y << ")";
          }
          screen += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
        }
      }
      screens.insert(screen);
    };
    const auto both = [&](const auto& call) {
      call(static_cast<Presenter&>(gdi), gdiArea);
      call(static_cast<Presenter&>(directDraw), directDrawArea);
    };
    both([&](Presenter& p, OutputArea& a) { ASSERT_TRUE(p.Prepare(wide.Data(), a)); });
    both([&](Presenter& p, OutputArea& a) { ASSERT_TRUE(p.Present(wide.Data(), a, false, "")); });
    compare(0);
    for (uint32_t ms = 25; ms <= 2000; ms += 25) {
      clock.SetTick(ms);
      if (ms == 500) both([&](Presenter& p, OutputArea& a) { ASSERT_TRUE(p.Prepare(tall.Data(), a)); });
      if (ms == 900) {
        both([&](Presenter& p, OutputArea& a) { ASSERT_TRUE(p.Present(tall.Data(), a, false, "")); });
      } else {
        both([&](Presenter& p, OutputArea& a) { p.Step(a); });
      }
      compare(ms);
    }
    EXPECT_EQ(mismatches, 0);
    // Both pictures moved, and the fade showed its steps.
    EXPECT_GE(screens.size(), c.fadeMs > 0 ? 70u : 65u);
    EXPECT_FALSE(directDraw.Animating());
  }
}

}  // namespace
}  // namespace lumio::test
