#include "shell/engine_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "shell/file_path.h"
#include "shell/slide_show.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// Three pictures shown every 3 s; the first is on screen when a case starts.
class EngineCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 3; ++i) h.pictures.Write(NumberedName("p", i, ".bmp"), SolidBmp(4, 4));
    h.SetKey("interval", 3);
    h.Create();
    ASSERT_EQ(h.Present(1).size(), 1u);
    shownAt = h.clock.TickCount();
  }
  // Milliseconds from the first picture to the next one, or 0 when none came within 10 s.
  uint32_t UntilNextPicture() { return h.Present(1, 200).empty() ? 0 : h.clock.TickCount() - shownAt; }

  SaverHarness h;
  uint32_t shownAt = 0;
};

TEST_F(EngineCommandsTest, WithoutCommandsThePictureStaysItsInterval) {
  EXPECT_GE(UntilNextPicture(), 3000u);
}

TEST_F(EngineCommandsTest, NextShowsThePreparedPictureAtOnce) {
  EXPECT_TRUE(OnSaverCommand(*h.ctx, EngineCommand::Next));
  const uint32_t after = UntilNextPicture();
  EXPECT_GT(after, 0u);
  EXPECT_LT(after, 200u);
}

TEST_F(EngineCommandsTest, PauseHoldsThePictureUntilItComesAgain) {
  EXPECT_TRUE(OnSaverCommand(*h.ctx, EngineCommand::Pause));
  EXPECT_EQ(UntilNextPicture(), 0u);  // 10 s without a new picture
  EXPECT_TRUE(OnSaverCommand(*h.ctx, EngineCommand::Pause));
  EXPECT_GT(UntilNextPicture(), 0u);  // its interval is long over: at once
}

TEST_F(EngineCommandsTest, EndAsksTheFrontEndToCloseAndPreviousNeedsASteeredShow) {
  EXPECT_FALSE(OnSaverCommand(*h.ctx, EngineCommand::Previous));  // "keys" 0 keeps no history
  EXPECT_FALSE(h.ctx->engine.closeRequested);
  EXPECT_TRUE(OnSaverCommand(*h.ctx, EngineCommand::End));
  EXPECT_TRUE(h.ctx->engine.closeRequested);
}

TEST(EngineCommandsMapping, KeysEndTheSaverUnlessTheShowIsSteered) {
  struct Case {
    SteeringKey key;
    EngineCommand steered;
  };
  for (const Case& c : {Case{SteeringKey::Next, EngineCommand::Next},
                        Case{SteeringKey::Previous, EngineCommand::Previous},
                        Case{SteeringKey::Pause, EngineCommand::Pause},
                        Case{SteeringKey::Other, EngineCommand::End}}) {
    EXPECT_EQ(CommandOfKey(c.key, false), EngineCommand::End);
    EXPECT_EQ(CommandOfKey(c.key, true), c.steered);
  }
  EXPECT_EQ(CommandOfButton(), EngineCommand::End);
}

// The picture on screen as "p2:1": the file's name without its extension and the frame.
std::string Label(const WalkEntry& entry) {
  const std::string name = SplitPath(entry.path).name;
  return entry.frame > 1 || entry.format == PictureFormat::Gif
             ? name + ":" + std::to_string(entry.frame)
             : name;
}

// A steered show over p1.bmp, p2.gif (three images) and p3.bmp, every 3 s. Each step is 'w'
// (wait for the next picture), '>' (Next), '<' (Previous), '!' (Previous, which the engine
// refuses: nothing changes) or '.' (half a second passes); answers the picture on screen after
// each step but '.', the first one before them.
std::vector<std::string> Steer(SaverHarness& h, int keys, const std::string& steps) {
  h.pictures.Write("p1.bmp", SolidBmp(4, 4, 255));
  h.pictures.Write("p2.gif", ReadFileBytes(std::string(LUMIO_FIXTURES) +
                                           "/shell/three_images.gif"));
  h.pictures.Write("p3.bmp", SolidBmp(4, 4, 0, 255));
  h.SetKey("interval", 3);
  h.SetKey("keys", keys);
  SaverContext& ctx = h.Create();
  std::vector<std::string> labels;
  const auto nextDisplay = [&] {
    const size_t before = h.display.pictures.size();
    for (int tick = 0; tick < 200 && h.display.pictures.size() == before; ++tick) {
      SlideShowTick(ctx);
      h.clock.Advance(50);
    }
    labels.push_back(h.display.pictures.size() > before ? Label(ctx.engine.onScreen) : "none");
  };
  nextDisplay();
  for (const char step : steps) {
    if (step == '!') {
      EXPECT_FALSE(OnSaverCommand(ctx, EngineCommand::Previous));
      continue;
    }
    if (step == '.') {
      for (int tick = 0; tick < 10; ++tick) {
        SlideShowTick(ctx);
        h.clock.Advance(50);
      }
      continue;
    }
    if (step != 'w') {
      EXPECT_TRUE(OnSaverCommand(ctx, step == '>' ? EngineCommand::Next
                                                  : EngineCommand::Previous));
    }
    nextDisplay();
  }
  return labels;
}

TEST(SteeringTest, BackAndForwardThroughTheHistoryAndOnWithTheShow) {
  struct Case {
    const char* steps;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // Back to the first, where Previous does nothing, forward to the newest, then the show
      // goes on with the picture it had prepared.
      {"ww<<!>>ww", {"p1", "p2:1", "p2:2", "p2:1", "p1", "p2:1", "p2:2", "p2:3", "p3"}},
      // Back while the GIF is in progress: after the interval the show steps forward by
      // itself and carries on with the GIF's next image.
      {"w<wwww", {"p1", "p2:1", "p1", "p2:1", "p2:2", "p2:3", "p3"}},
      // Next shows the prepared picture at once.
      {">>", {"p1", "p2:1", "p2:2"}},
      // The pass's last picture is held before the idle icon: Left still goes back, and the
      // show steps forward to it again by itself.
      {"wwww.<w", {"p1", "p2:1", "p2:2", "p2:3", "p3", "p2:3", "p3"}},
  };
  for (const Case& c : cases) {
    SaverHarness h;
    EXPECT_EQ(Steer(h, 1, c.steps), c.shown) << c.steps;
    h.Destroy();
    // Only the live show's pictures count: going back does not move the position.
    const auto live = std::count(c.steps, c.steps + std::strlen(c.steps), 'w') +
                      std::count(c.steps, c.steps + std::strlen(c.steps), '>') + 1 -
                      std::count(c.steps, c.steps + std::strlen(c.steps), '<');
    EXPECT_EQ(h.ReadKey("count1"), live) << c.steps;
  }
}

TEST(SteeringTest, WithoutSteeringThereIsNoWayBack) {
  SaverHarness h;
  EXPECT_EQ(Steer(h, 0, "w!w"), (std::vector<std::string>{"p1", "p2:1", "p2:2"}));
}

TEST(SteeringTest, TheHistoryKeepsTheLastHundredPictures) {
  SaverHarness h;
  constexpr int kPictures = 105;
  for (int i = 1; i <= kPictures; ++i) h.pictures.Write(NumberedName("p", i, ".bmp"), SolidBmp(2, 2));
  h.SetKey("interval", 0);
  h.SetKey("keys", 1);
  h.SetKey("repeat", 1);
  SaverContext& ctx = h.Create();
  ASSERT_EQ(h.Present(kPictures).size(), static_cast<size_t>(kPictures));
  int steps = 0;
  while (OnSaverCommand(ctx, EngineCommand::Previous)) ++steps;
  EXPECT_EQ(steps, 99);
}
}  // namespace
}  // namespace lumio::test
