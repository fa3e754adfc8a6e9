// The monitors rule: which monitor shows what, and the engine with several outputs (each its
// own zoom and idle icon) or several shows.
#include "shell/monitor_plan.h"

#include <gtest/gtest.h>

#include "shell/file_path.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// Two monitors side by side and a third left of the primary, taller.
const Rect kPrimary{0, 0, 640, 480};
const Rect kRight{640, 0, 1280, 480};
const Rect kLeft{-800, 0, 0, 600};
const Rect kThree[] = {kPrimary, kRight, kLeft};

TEST(MonitorPlanTest, EachValueOnThreeMonitors) {
  struct Case {
    int setting;
    bool spanAllowed;
    std::vector<std::vector<Rect>> shows;
    std::vector<Rect> black;
  };
  const Case cases[] = {
      {0, true, {{kPrimary}}, {kRight, kLeft}},
      {1, true, {{kPrimary}, {kRight}, {kLeft}}, {}},
      {2, true, {{kPrimary, kRight, kLeft}}, {}},
      {3, true, {{Rect{-800, 0, 1280, 600}}}, {}},
      // DirectDraw sets up the primary monitor's mode alone: no span, the others black.
      {3, false, {{kPrimary}}, {kRight, kLeft}},
      {2, false, {{kPrimary, kRight, kLeft}}, {}},
  };
  for (const Case& c : cases) {
    const MonitorPlan plan = PlanMonitors(c.setting, kThree, kPrimary, c.spanAllowed);
    ASSERT_EQ(plan.shows.size(), c.shows.size()) << c.setting;
    for (size_t i = 0; i < c.shows.size(); ++i) {
      EXPECT_EQ(plan.shows[i].outputs, c.shows[i]) << c.setting << " show " << i;
    }
    EXPECT_EQ(plan.black, c.black) << c.setting;
  }
}

TEST(MonitorPlanTest, OneMonitorOrNoneListedIsOneShowWithNothingBlack) {
  const Rect area{0, 0, 1024, 768};
  for (int setting = 0; setting <= 3; ++setting) {
    for (const MonitorPlan& plan :
         {PlanMonitors(setting, {}, area, true), PlanMonitors(setting, {&area, 1}, area, true)}) {
      ASSERT_EQ(plan.shows.size(), 1u) << setting;
      EXPECT_EQ(plan.shows[0].outputs, std::vector<Rect>{area}) << setting;
      EXPECT_TRUE(plan.black.empty()) << setting;
    }
  }
}

TEST(MonitorPlanTest, LaterShowsStartFurtherOnAndTheFirstKeepsItsSettings) {
  Settings s;
  s.count1 = 5;
  s.count2 = 7;
  s.continued = 0;
  const Settings first = SettingsOfMonitorShow(s, 0);
  EXPECT_EQ(first.continued, 0);
  EXPECT_EQ(first.count1, 5);
  const Settings third = SettingsOfMonitorShow(s, 2);
  EXPECT_EQ(third.continued, 1);  // counts from the start of the pass: 0 + 2
  EXPECT_EQ(third.count1, 2);
  EXPECT_EQ(third.count2, 2);
  s.continued = 1;
  EXPECT_EQ(SettingsOfMonitorShow(s, 2).count1, 7);  // the saved count + 2
}

// A show with a second output of another size beside the harness's 640 x 480 one.
struct TwoOutputs {
  explicit TwoOutputs(SaverHarness& h, int width, int height) {
    SaverContext& ctx = h.Create(640, 480);
    ctx.outputs.resize(2);
    AttachOutput(ctx.outputs[1], &display, &presenter, width, height);
    OnOutputResize(ctx.outputs[1], width, height);
  }
  RecordingDisplay display;
  DisplayPresenter presenter{display};
};

TEST(MonitorOutputsTest, EveryOutputShowsThePictureZoomedForItsOwnSize) {
  // A 400 x 300 picture, "shrink" on, beside the 640 x 480 output where it fits as it is.
  struct Case {
    int width, height;      // of the second output
    int shownW, shownH, x;  // the picture drawn there
  };
  const Case cases[] = {
      {200, 400, 200, 150, 0},   // narrower: shrunk to its width
      {640, 200, 266, 200, 187},  // as wide as the first, lower: shrunk to its height
  };
  for (const Case& c : cases) {
    SaverHarness h;
    h.SetKey("shrink", 1);
    h.pictures.Write("wide.bmp", SolidBmp(400, 300));
    TwoOutputs second(h, c.width, c.height);
    ASSERT_EQ(h.Present(1).size(), 1u);
    ASSERT_EQ(h.display.pictures.size(), 1u);
    EXPECT_EQ(h.display.pictures[0].width, 400);
    EXPECT_EQ(h.display.pictures[0].x, 120);
    ASSERT_EQ(second.display.pictures.size(), 1u);
    EXPECT_EQ(second.display.pictures[0].width, c.shownW) << c.width;
    EXPECT_EQ(second.display.pictures[0].height, c.shownH) << c.width;
    EXPECT_EQ(second.display.pictures[0].x, c.x) << c.width;
    // The caption's zoom text is the first output's.
    EXPECT_NE(h.ctx->settings.last.find(" x1.00"), std::string::npos) << h.ctx->settings.last;
  }
}

TEST(MonitorOutputsTest, OutputsOfOneSizeShareOneZoom) {
  SaverHarness h;
  h.SetKey("shrink", 1);
  h.pictures.Write("big.bmp", SolidBmp(800, 600));
  TwoOutputs second(h, 640, 480);
  ASSERT_EQ(h.Present(1).size(), 1u);
  ASSERT_EQ(second.display.pictures.size(), 1u);
  EXPECT_EQ(second.display.pictures[0].width, 640);
  EXPECT_EQ(h.ctx->outputs[1].picture, h.ctx->outputs[0].picture);
}

TEST(MonitorOutputsTest, EachOutputBouncesAnIconCentredOnItself) {
  SaverHarness h;
  h.SetKey("slide", 0);
  TwoOutputs second(h, 320, 200);
  h.clock.SetTick(1000);  // right and down
  SlideShowTick(*h.ctx);
  SlideShowTick(*h.ctx);
  ASSERT_EQ(h.display.icons.size(), 2u);
  EXPECT_EQ(h.display.icons[1].x, 309);
  ASSERT_EQ(second.display.icons.size(), 2u);
  EXPECT_EQ(second.display.icons[0].x, 144);
  EXPECT_EQ(second.display.icons[0].y, 84);
  EXPECT_EQ(second.display.icons[1].x, 149);
  ASSERT_EQ(second.display.fills.size(), 1u);  // its own icon's rectangle is erased
  EXPECT_EQ(second.display.fills[0], (Rect{144, 84, 176, 116}));
}

TEST(MonitorShowsTest, ASecondShowStartsWithTheNextPicture) {
  SaverHarness h;
  h.SetKey("interval", 0);
  for (int i = 1; i <= 3; ++i) h.pictures.Write(NumberedName("p", i, ".bmp"), SolidBmp(4, 4));
  const std::vector<std::string> order = SearchOrder(h.clock, h.pictures.Native());
  SaverContext& first = h.Create();
  SaverContext second(h.clock);
  RecordingDisplay display;
  DisplayPresenter presenter{display};
  AttachOutput(second.outputs.front(), &display, &presenter, 640, 480);
  OnSaverCreate(second, SettingsOfMonitorShow(h.loaded, 1));
  std::string firstShown, secondShown;
  for (int tick = 0; tick < 200 && (firstShown.empty() || secondShown.empty()); ++tick) {
    SlideShowTick(first);
    SlideShowTick(second);
    if (firstShown.empty() && !h.display.pictures.empty()) firstShown = first.settings.last;
    if (secondShown.empty() && !display.pictures.empty()) secondShown = second.settings.last;
    h.clock.Advance(50);
  }
  EXPECT_EQ(firstShown.rfind(JoinPath(h.pictures.Native(), order[0]), 0), 0u) << firstShown;
  EXPECT_EQ(secondShown.rfind(JoinPath(h.pictures.Native(), order[1]), 0), 0u) << secondShown;
}

}  // namespace
}  // namespace lumio::test
