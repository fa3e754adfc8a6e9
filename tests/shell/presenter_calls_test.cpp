// The engine's side of the presenter interface: what it asks of an output's presenter, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/slide_show.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

class RecordingPresenter : public Presenter {
 public:
  bool Prepare(const uint8_t*, OutputArea&) override { return Call("prepare"); }
  bool Present(const uint8_t*, OutputArea&, bool, std::string_view text) override {
    texts.emplace_back(text);
    return Call("present");
  }
  void Step(OutputArea&) override { ++steps; }
  bool InTransition() const override { return transitioning; }
  void Restart(OutputArea& area) override {
    restartedWith = area.previous;
    Call("restart");
  }

  std::vector<std::string> calls;
  std::vector<std::string> texts;
  std::string failing;
  int steps = 0;
  bool transitioning = false;
  Rect restartedWith;

 private:
  bool Call(const char* name) {
    calls.emplace_back(name);
    return failing != name;
  }
};

class PresenterCallsTest : public ::testing::Test {
 protected:
  SaverContext& Create() {
    h.pictures.Write("a.bmp", SolidBmp(4, 4));
    h.SetKey("interval", 1);
    SaverContext& ctx = h.Create();
    ctx.outputs.front().presenter = &presenter;
    return ctx;
  }
  void Ticks(SaverContext& ctx, int count) {
    for (int i = 0; i < count; ++i) {
      SlideShowTick(ctx);
      h.clock.Advance(kTickPeriodMs);
    }
  }

  SaverHarness h;
  RecordingPresenter presenter;
};

TEST_F(PresenterCallsTest, PreparedAtOnceShownAfterTheIntervalSteppedEveryTick) {
  SaverContext& ctx = Create();
  Ticks(ctx, 3);  // start, begin the show, prepare the first picture
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"restart", "prepare"}));
  EXPECT_EQ(presenter.restartedWith, (Rect{0, 0, 640, 480}));
  Ticks(ctx, 17);  // the interval has not quite passed since state 0
  EXPECT_EQ(presenter.calls.size(), 2u);
  Ticks(ctx, 1);
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"restart", "prepare", "present"}));
  ASSERT_EQ(presenter.texts.size(), 1u);
  EXPECT_EQ(presenter.texts[0], ctx.settings.last);
  EXPECT_EQ(presenter.steps, 21);
}

TEST_F(PresenterCallsTest, AFailedPreparationEndsTheSaver) {
  presenter.failing = "prepare";
  SaverContext& ctx = Create();
  Ticks(ctx, 3);
  EXPECT_TRUE(ctx.engine.closeRequested);
}

TEST_F(PresenterCallsTest, AFailedPresentationEndsTheSaver) {
  presenter.failing = "present";
  SaverContext& ctx = Create();
  Ticks(ctx, 20);
  EXPECT_FALSE(ctx.engine.closeRequested);
  Ticks(ctx, 1);
  EXPECT_TRUE(ctx.engine.closeRequested);
}

// While a presenter's transition runs the next picture is not decoded (nor the idle icon
// drawn); the interval still runs from one presentation to the next.
TEST_F(PresenterCallsTest, TheNextPictureWaitsForTheTransitionAndTheIntervalRunsFromDisplay) {
  h.pictures.Write("b.bmp", SolidBmp(4, 4));
  SaverContext& ctx = Create();
  ctx.settings.repeat = 1;
  Ticks(ctx, 21);  // the first picture presented
  ASSERT_EQ(presenter.calls.back(), "present");
  const uint32_t shownAt = h.clock.TickCount() - kTickPeriodMs;
  presenter.transitioning = true;
  EXPECT_TRUE(TransitionRunning(ctx));
  Ticks(ctx, 10);
  EXPECT_EQ(presenter.calls.back(), "present");  // nothing prepared during the transition
  presenter.transitioning = false;
  Ticks(ctx, 1);
  EXPECT_EQ(presenter.calls.back(), "prepare");
  while (presenter.calls.back() != "present") Ticks(ctx, 1);
  EXPECT_EQ(h.clock.TickCount() - kTickPeriodMs - shownAt, 1000u);
}

}  // namespace
}  // namespace lumio::test
