// The engine with DirectDraw in use: when each presenter step runs, and what a failing one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/direct_draw_presenter.h"
#include "shell/slide_show.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// Records the presenter's calls on the surfaces; the call named failing fails.
class RecordingSurfaces : public PresentationSurfaces {
 public:
  std::string failing;
  std::vector<std::string> calls;
  std::vector<uint8_t> memory = std::vector<uint8_t>(640 * 480 * 4);

  uint32_t FillBack(const Rect&) override { return Call("fill"); }
  uint32_t LockBack(SurfaceMemory& m) override {
    m = {memory.data(), 640 * 4, 640, 480};
    return Call("lock");
  }
  uint32_t UnlockBack() override { return Call("unlock"); }
  uint32_t WaitForVerticalBlank() override { return Call("wait"); }
  uint32_t CopyToScreen(const Rect&) override { return Call("copy"); }

 private:
  uint32_t Call(const char* name) {
    calls.emplace_back(name);
    return name == failing ? 0x80004005u : 0u;
  }
};

class DirectDrawEngineTest : public ::testing::Test {
 protected:
  SaverContext& Create() {
    for (int i = 1; i <= 2; ++i) h_.pictures.Write(NumberedName("p", i, ".bmp"), SolidBmp(4, 4));
    h_.SetKey("interval", 1);
    SaverContext& ctx = h_.Create();
    session_.surfaces = &surfaces_;
    session_.depth = 32;
    ctx.outputs.front().presenter = &presenter_;
    return ctx;
  }
  // Ticks until the engine reaches state, at most 200 ticks of 50 ms.
  void TickUntil(SaverContext& ctx, EngineStep state) {
    for (int i = 0; i < 200 && ctx.engine.state != state; ++i) {
      SlideShowTick(ctx);
      h_.clock.Advance(50);
    }
    ASSERT_EQ(ctx.engine.state, state);
  }

  SaverHarness h_;
  RecordingSurfaces surfaces_;
  DirectDrawSession session_;
  DirectDrawPresenter presenter_{session_, h_.clock};
};

TEST_F(DirectDrawEngineTest, ConvertsWhenPreparedAndCopiesWhenTheIntervalHasPassed) {
  SaverContext& ctx = Create();
  TickUntil(ctx, EngineStep::WaitAndShow);
  // The idle icon's rectangle leaves four bands; then the conversion.
  const std::vector<std::string> prepared{"fill", "fill", "fill", "fill", "lock", "unlock"};
  EXPECT_EQ(surfaces_.calls, prepared);
  SlideShowTick(ctx);
  EXPECT_EQ(surfaces_.calls.size(), prepared.size());  // the interval has not passed
  TickUntil(ctx, EngineStep::NextPicture);
  EXPECT_EQ(surfaces_.calls.back(), "copy");
  EXPECT_TRUE(h_.display.pictures.empty());  // nothing went through GDI
  EXPECT_FALSE(ctx.engine.closeRequested);
  // The second picture is converted on the next tick, while the first is on screen.
  SlideShowTick(ctx);
  EXPECT_EQ(surfaces_.calls.back(), "unlock");
}

TEST_F(DirectDrawEngineTest, FailedConversionRequestsTheSaversEndAtOnce) {
  SaverContext& ctx = Create();
  surfaces_.failing = "lock";
  TickUntil(ctx, EngineStep::WaitAndShow);
  EXPECT_TRUE(ctx.engine.closeRequested);
}

TEST_F(DirectDrawEngineTest, FailedCopyRequestsTheSaversEnd) {
  SaverContext& ctx = Create();
  surfaces_.failing = "copy";
  TickUntil(ctx, EngineStep::WaitAndShow);
  EXPECT_FALSE(ctx.engine.closeRequested);
  TickUntil(ctx, EngineStep::NextPicture);
  EXPECT_TRUE(ctx.engine.closeRequested);
}

}  // namespace
}  // namespace lumio::test
