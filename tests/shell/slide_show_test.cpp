// The slide-show state machine on a simulated clock over real temporary folders.
#include "shell/slide_show.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "shell/file_path.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Writes n pictures and answers their paths in the order the folder search lists them.
std::vector<std::string> WritePictures(SaverHarness& h, int n) {
  for (int i = 1; i <= n; ++i) h.pictures.Write(NumberedName("p", i, ".bmp"), SolidBmp(4, 4));
  std::vector<std::string> paths;
  for (const std::string& name : SearchOrder(h.clock, h.pictures.Native())) {
    paths.push_back(JoinPath(h.pictures.Native(), name));
  }
  return paths;
}

TEST(IdleIconTest, SlideOffDrawsTheIconCentredAndBouncesWithoutSearching) {
  SaverHarness h;
  h.SetKey("slide", 0);
  WritePictures(h, 2);
  SaverContext& ctx = h.Create(640, 480);
  h.clock.SetTick(1000);  // low bits 0: the icon moves right and down
  SlideShowTick(ctx);
  ASSERT_EQ(h.display.icons.size(), 1u);
  EXPECT_EQ(h.display.icons[0].x, 304);
  EXPECT_EQ(h.display.icons[0].y, 224);
  EXPECT_TRUE(IsShowingIdleIcon(ctx));

  SlideShowTick(ctx);
  ASSERT_EQ(h.display.fills.size(), 1u);
  EXPECT_EQ(h.display.fills[0].left, 304);
  EXPECT_EQ(h.display.fills[0].top, 224);
  EXPECT_EQ(h.display.fills[0].right, 336);
  EXPECT_EQ(h.display.fills[0].bottom, 256);
  ASSERT_EQ(h.display.icons.size(), 2u);
  EXPECT_EQ(h.display.icons[1].x, 309);
  EXPECT_EQ(h.display.icons[1].y, 229);
  EXPECT_EQ(ctx.walk.activePath, 0);
  EXPECT_TRUE(h.display.pictures.empty());
}

TEST(IdleIconTest, InitialStepComesFromTheTwoLowBitsOfTheTick) {
  struct Case {
    uint32_t tick;
    int dx, dy;
  };
  for (const Case& c : {Case{1000, 5, 5}, Case{1001, 5, -5}, Case{1002, -5, 5},
                        Case{1003, -5, -5}, Case{0xFFFFFFFFu, -5, -5}}) {
    SaverHarness h;
    h.SetKey("slide", 0);
    SaverContext& ctx = h.Create(640, 480);
    h.clock.SetTick(c.tick);
    SlideShowTick(ctx);
    EXPECT_EQ(ctx.outputs.front().icon.dx, c.dx) << c.tick;
    EXPECT_EQ(ctx.outputs.front().icon.dy, c.dy) << c.tick;
  }
}

TEST(IdleIconTest, ReversesTwentyNinePixelsInsideTheEdges) {
  struct Case {
    int x, dx, y, dy;
    int expectX, expectDx, expectY, expectDy;
  };
  const Case cases[] = {
      {602, 5, 100, 5, 607, 5, 105, 5},     // not yet at the right edge
      {603, 5, 100, 5, 579, -5, 105, 5},    // x reaches 608 = 640 - 32
      {700, 5, 100, 5, 676, -5, 105, 5},    // beyond the edge after a resize
      {5, -5, 443, 5, 29, 5, 419, -5},      // left edge and the bottom (480 - 32 = 448)
      {6, -5, 6, -5, 1, -5, 1, -5},         // one step short of both edges
  };
  for (const Case& c : cases) {
    SaverHarness h;
    h.SetKey("slide", 0);
    SaverContext& ctx = h.Create(640, 480);
    SlideShowTick(ctx);
    ctx.outputs.front().icon = IdleIcon{c.x, c.y, c.dx, c.dy};
    SlideShowTick(ctx);
    EXPECT_EQ(ctx.outputs.front().icon.x, c.expectX) << c.x;
    EXPECT_EQ(ctx.outputs.front().icon.dx, c.expectDx) << c.x;
    EXPECT_EQ(ctx.outputs.front().icon.y, c.expectY) << c.y;
    EXPECT_EQ(ctx.outputs.front().icon.dy, c.expectDy) << c.y;
    EXPECT_EQ(ctx.outputs.front().area.previous.left, c.expectX);
    EXPECT_EQ(ctx.outputs.front().area.previous.bottom, c.expectY + 32);
  }
}

TEST(ContinuedShowTest, TheSavedCountIsPassedOverAndTheNewPositionSaved) {
  struct Case {
    int continued, savedCount;
    std::vector<int> shown;  // indices in search order of the pictures displayed
    int saved;               // the count written at the end of the run
  };
  const Case cases[] = {
      {1, 5, {5, 6}, 7},  // pictures 1 to 5 passed over, 6 and 7 shown
      {1, 20, {0}, 1},    // beyond the folder: the pass restarts at picture 1
      {0, 2, {0}, 1},     // without "continued" the saved count is not skipped
  };
  for (const Case& c : cases) {
    SaverHarness h;
    const std::vector<std::string> order = WritePictures(h, 8);
    h.SetKey("continued", c.continued);
    h.SetKey("count1", c.savedCount);
    h.Create();
    const std::vector<std::string> shown = h.Present(static_cast<int>(c.shown.size()));
    ASSERT_EQ(shown.size(), c.shown.size()) << c.savedCount;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(StartsWith(shown[i], order[c.shown[i]])) << c.savedCount << ": " << shown[i];
    }
    h.Destroy();
    EXPECT_EQ(h.ReadKey("count1"), c.saved) << c.savedCount;
    EXPECT_EQ(h.ReadKey("max"), c.saved) << c.savedCount;
    EXPECT_EQ(h.ReadKey("active"), 1);
  }
}

// A clock that moves by one millisecond at every reading, as if each step of the engine took
// that long.
class WorkingClock : public ManualClockPlatform {
 public:
  using ManualClockPlatform::ManualClockPlatform;
  uint32_t TickCount() override {
    Advance(1);
    return ManualClockPlatform::TickCount();
  }
};

// Passing over a large saved count takes many pictures a tick, within the tick's time budget,
// and leaves the order and the counts as they were; entries turned away end a tick only once the
// budget is spent.
TEST(ContinuedShowTest, ALargeSavedCountIsPassedOverManyPicturesATick) {
  struct Case {
    // Entries the walk turns away, named after their picture so that they stand between the
    // pictures in a listing sorted by name (Wine's) as in one in creation order.
    int textFilesPerPicture;
    // The budget is 20 clock readings: one after each picture passed over and one after each
    // ten entries turned away, which end the tick only once the budget is spent.
    int fewestInFirstTick, mostInFirstTick;
  };
  for (const Case& c : {Case{0, 20, 20}, Case{3, 12, 19}}) {
    SaverHarness h;
    constexpr int kPictures = 300;
    for (int i = 1; i <= kPictures; ++i) {
      h.pictures.Write(NumberedName("p", i, ".bmp"), SolidBmp(2, 2));
      // Named beside their picture, so that a listing sorted by name mixes them in as well.
      const char* const suffixes[] = {"_0.txt", "_1.txt", "_2.txt"};
      for (int t = 0; t < c.textFilesPerPicture; ++t)
        h.pictures.Write(NumberedName("p", i, suffixes[t]), "x");
    }
    std::vector<std::string> order;
    for (const std::string& name : SearchOrder(h.clock, h.pictures.Native()))
      if (name.ends_with(".bmp")) order.push_back(JoinPath(h.pictures.Native(), name));
    h.SetKey("continued", 1);
    h.SetKey("count1", 250);
    WorkingClock clock(*h.system);
    SaverContext ctx(clock);
    AttachOutput(ctx.outputs.front(), &h.display, &h.presenter, 640, 480);
    Settings loaded;
    LoadSettings(clock, loaded);
    OnSaverCreate(ctx, loaded);
    SlideShowTick(ctx);  // start
    SlideShowTick(ctx);  // begin the show
    SlideShowTick(ctx);
    EXPECT_GE(ctx.engine.position, c.fewestInFirstTick) << c.textFilesPerPicture;
    EXPECT_LE(ctx.engine.position, c.mostInFirstTick) << c.textFilesPerPicture;
    int ticks = 3;
    while (h.display.pictures.size() < 2 && ticks < 2000) {
      SlideShowTick(ctx);
      clock.Advance(50);
      ++ticks;
    }
    ASSERT_EQ(h.display.pictures.size(), 2u) << c.textFilesPerPicture;
    // Without the budget one picture a tick: 250 ticks before the first display.
    EXPECT_LT(ticks, 250 / c.fewestInFirstTick + 20) << c.textFilesPerPicture;
    EXPECT_TRUE(StartsWith(ctx.settings.last, order[251])) << ctx.settings.last;
    SaveAfterRun(clock, loaded, OnSaverDestroy(ctx));
    EXPECT_EQ(h.ReadKey("count1"), 252);
    EXPECT_EQ(h.ReadKey("max"), 252);
  }
}

TEST(RepeatTest, RepeatOffEndsWithTheBouncingIcon) {
  SaverHarness h;
  const std::vector<std::string> order = WritePictures(h, 2);
  SaverContext& ctx = h.Create();
  EXPECT_EQ(h.Present(3).size(), 2u);
  EXPECT_TRUE(IsShowingIdleIcon(ctx));
  const size_t icons = h.display.icons.size();
  SlideShowTick(ctx);
  EXPECT_EQ(h.display.icons.size(), icons + 1);
}

TEST(RepeatTest, TheLastPictureKeepsItsIntervalBeforeTheIconBounces) {
  SaverHarness h;
  WritePictures(h, 1);
  h.SetKey("interval", 2);
  SaverContext& ctx = h.Create();
  h.clock.SetTick(10000);
  uint32_t shownAt = 0;
  for (int i = 0; i < 200 && shownAt == 0; ++i, h.clock.Advance(50)) {
    SlideShowTick(ctx);
    if (!h.display.pictures.empty()) shownAt = h.clock.TickCount();
  }
  ASSERT_NE(shownAt, 0u);
  const size_t iconsAtDisplay = h.display.icons.size();
  uint32_t iconAt = 0;
  for (int i = 0; i < 200 && iconAt == 0; ++i) {
    h.clock.Advance(50);
    SlideShowTick(ctx);
    if (h.display.icons.size() > iconsAtDisplay) iconAt = h.clock.TickCount();
  }
  EXPECT_TRUE(IsShowingIdleIcon(ctx));
  EXPECT_GE(iconAt - shownAt, 2000u);
  EXPECT_LE(iconAt - shownAt, 2050u);
}

TEST(RepeatTest, RepeatOnStartsAgainWithTheFirstPicture) {
  SaverHarness h;
  const std::vector<std::string> order = WritePictures(h, 2);
  h.SetKey("repeat", 1);
  SaverContext& ctx = h.Create();
  const std::vector<std::string> shown = h.Present(5);
  ASSERT_EQ(shown.size(), 5u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(StartsWith(shown[i], order[i % 2])) << i << ": " << shown[i];
  }
  EXPECT_FALSE(IsShowingIdleIcon(ctx));
}

TEST(RepeatTest, ANewPassStartsCountingAgain) {
  // The third picture is the first of the second pass: one picture into path 1 again, and the
  // largest count reached stays that of the whole pass.
  SaverHarness h;
  WritePictures(h, 2);
  h.SetKey("repeat", 1);
  h.Create();
  ASSERT_EQ(h.Present(3).size(), 3u);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 1);
  EXPECT_EQ(h.ReadKey("max"), 2);
}

// Ticks every 50 ms from start and answers the tick counts at which pictures were displayed.
std::vector<uint32_t> DisplayTicks(SaverHarness& h, uint32_t start, int ticks) {
  std::vector<uint32_t> at;
  h.clock.SetTick(start);
  for (int i = 0; i < ticks; ++i) {
    const size_t before = h.display.pictures.size();
    SlideShowTick(*h.ctx);
    if (h.display.pictures.size() > before) at.push_back(h.clock.TickCount());
    h.clock.Advance(50);
  }
  return at;
}

TEST(IntervalTest, APictureStaysAtLeastTheInterval) {
  SaverHarness h;
  WritePictures(h, 3);
  h.SetKey("interval", 3);
  h.SetKey("repeat", 1);
  h.Create();
  const std::vector<uint32_t> at = DisplayTicks(h, 100000, 300);
  ASSERT_GE(at.size(), 3u);
  EXPECT_GE(at[0] - 100000, 3000u);  // the first picture waits the interval from state 0
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 3000u);
    EXPECT_LE(at[i] - at[i - 1], 3100u);
  }
}

TEST(IntervalTest, ATickCountThatWrapsAroundEndsTheWaitAtOnce) {
  SaverHarness h;
  WritePictures(h, 2);
  h.SetKey("interval", 3);
  h.Create();
  const uint32_t start = 0xFFFFFFFFu - 1000;
  const std::vector<uint32_t> at = DisplayTicks(h, start, 40);
  ASSERT_FALSE(at.empty());
  EXPECT_LT(at[0], 100u);  // just after the wrap, well before 3 s have passed
}

TEST(IntervalTest, IntervalZeroDisplaysEverySecondTick) {
  SaverHarness h;
  WritePictures(h, 4);
  h.Create();
  const std::vector<uint32_t> at = DisplayTicks(h, 0, 40);
  ASSERT_EQ(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 100u);
}

TEST(SavedCountTest, ARunEndingBeforeTheFirstDisplayLeavesTheCountsUnchanged) {
  SaverHarness h;
  WritePictures(h, 3);
  h.SetKey("interval", 3);
  h.SetKey("count1", 4);
  h.SetKey("count2", 9);
  SaverContext& ctx = h.Create();
  DisplayTicks(h, 0, 20);  // one second: a picture is prepared, none displayed
  EXPECT_EQ(ctx.engine.state, EngineStep::WaitAndShow);
  EXPECT_TRUE(h.display.pictures.empty());
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 4);
  EXPECT_EQ(h.ReadKey("count2"), 9);
  EXPECT_EQ(h.ReadKey("count3"), 0);
}

TEST(SavedCountTest, TheLastFileTextNamesThePictureAndItsZoom) {
  SaverHarness h;
  const std::vector<std::string> order = WritePictures(h, 1);
  h.Create();
  const std::vector<std::string> shown = h.Present(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], order[0] + " x1.00");
  h.Destroy();
  EXPECT_EQ(h.clock.ReadProfileText(kSettingsSection, "last", "", kSettingsFile, 260),
            order[0] + " x1.00");
}

TEST(SavedCountTest, APictureThatCouldNotBePreparedIsCountedButNotDrawn) {
  SaverHarness h;
  WritePictures(h, 2);
  SaverContext& ctx = h.Create();
  while (ctx.engine.state != EngineStep::WaitAndShow) SlideShowTick(ctx);
  ctx.dispatch.pictureToShow = nullptr;  // as when not even the placeholder could be had
  SlideShowTick(ctx);
  EXPECT_TRUE(h.display.pictures.empty());
  EXPECT_EQ(ctx.engine.position, 1);
  EXPECT_EQ(ctx.engine.state, EngineStep::NextPicture);
  EXPECT_EQ(h.Present(1).size(), 1u) << "the show goes on";
}

TEST(SearchPathTest, FoldersWithoutPicturesEndInTheIdleIcon) {
  SaverHarness h;
  h.pictures.Write("notes.txt", "not a picture");
  SaverContext& ctx = h.Create();
  for (int i = 0; i < 20 && !IsShowingIdleIcon(ctx); ++i) SlideShowTick(ctx);
  EXPECT_TRUE(IsShowingIdleIcon(ctx));
  EXPECT_EQ(ctx.walk.activePath, 1);
  EXPECT_TRUE(h.display.pictures.empty());
}

TEST(SearchPathTest, AMissingPathOneFallsBackToPathTwo) {
  SaverHarness h;
  TempFolder second;
  second.Write("only.bmp", SolidBmp(2, 2));
  h.SetKey("path1", h.pictures.Native() + "\\missing");
  h.SetKey("path2", second.Native());
  h.SetKey("count2", 3);
  SaverContext& ctx = h.Create();
  const std::vector<std::string> shown = h.Present(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(StartsWith(shown[0], JoinPath(second.Native(), "only.bmp")));
  EXPECT_EQ(ctx.walk.activePath, 2);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count2"), 1);
  EXPECT_EQ(h.ReadKey("active"), 2);
}

#ifndef _WIN32
// FIFOs named like pictures of every probing and non-probing kind: the walk and the drivers
// pass them by (an open would wait for a writer), and the real picture behind them is shown.
// The alarm ends a test that hangs.
TEST(PosixFilesTest, FifosNamedLikePicturesNeverHangTheShow) {
  SaverHarness h;
  for (const char* name : {"a.gif", "b.pcd", "c.jpg", "d.bmp", "e.tif", "f.mag"}) {
    ASSERT_EQ(::mkfifo((h.pictures.Native() + "/" + name).c_str(), 0644), 0) << name;
  }
  h.pictures.Write("z.bmp", SolidBmp(3, 2));
  h.Create();
  ::alarm(20);
  const std::vector<std::string> shown = h.Present(10);
  ::alarm(0);
  bool sawReal = false;
  for (const std::string& text : shown) sawReal |= StartsWith(text, h.pictures.Native() + "/z.bmp");
  EXPECT_TRUE(sawReal);
}

// A file name may hold line breaks; its last-file text must stay one value of the section.
TEST(PosixFilesTest, ALineBreakInAFileNameWritesNoOtherKey) {
  SaverHarness h;
  h.pictures.Write("a\ncount1=99\r\n[Other]\nx.bmp", SolidBmp(2, 2));
  h.SetKey("count1", 0);
  h.Create();
  ASSERT_EQ(h.Present(1).size(), 1u);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 1);
  const std::string last = h.clock.ReadProfileText(kSettingsSection, "last", "", kSettingsFile, 260);
  EXPECT_EQ(last.find('\n'), std::string::npos);
  EXPECT_NE(last.find("a count1=99  [Other] x.bmp"), std::string::npos) << last;
  const std::string ini = ReadFileBytes(h.windows.Native() + "/" + kSettingsFile);
  EXPECT_EQ(ini.find("\ncount1=99"), std::string::npos);
  EXPECT_EQ(ini.find("[Other]"), ini.find(" [Other]") + 1) << ini;
}
#endif

}  // namespace
}  // namespace lumio::test
