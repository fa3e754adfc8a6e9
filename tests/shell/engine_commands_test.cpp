#include "shell/engine_commands.h"

#include <gtest/gtest.h>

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

TEST_F(EngineCommandsTest, EndAsksTheFrontEndToCloseAndPreviousIsNotYetPossible) {
  EXPECT_FALSE(OnSaverCommand(*h.ctx, EngineCommand::Previous));
  EXPECT_FALSE(h.ctx->engine.closeRequested);
  EXPECT_TRUE(OnSaverCommand(*h.ctx, EngineCommand::End));
  EXPECT_TRUE(h.ctx->engine.closeRequested);
}

TEST(EngineCommandsMapping, EveryKeyAndButtonEndsTheSaver) {
  for (uint32_t key : {0x20u, 0x1Bu, 0x27u, 0xFF53u, 0x70u}) {
    EXPECT_EQ(CommandOfKey(key), EngineCommand::End) << key;
  }
  EXPECT_EQ(CommandOfButton(), EngineCommand::End);
}

}  // namespace
}  // namespace lumio::test
