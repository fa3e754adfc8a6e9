#include "shell/slide_show.h"

#include <utility>

#include "platform/unicode_text.h"
#include "shell/folder_walk.h"
#include "shell/next_picture.h"
#include "shell/picture_probe.h"

namespace lumio {
namespace {

// The output's whole area counts as drawn: the next picture erases all of it.
void RestartArea(Output& output) {
  output.area.previous = Rect{0, 0, output.area.width, output.area.height};
  if (output.presenter) output.presenter->Restart(output.area);
}

void RestartOutputs(SaverContext& ctx) {
  for (Output& output : ctx.outputs) RestartArea(output);
}

Rect IconRect(const IdleIcon& icon) {
  return Rect{icon.x, icon.y, icon.x + kIconSide, icon.y + kIconSide};
}

void DrawIdleIcon(Output& output) {
  if (output.display) output.display->DrawIcon(output.icon.x, output.icon.y);
  output.area.previous = IconRect(output.icon);
}

// Moves one coordinate of the icon by its step and turns it 29 pixels inside an edge.
void Bounce(int& position, int& step, int extent) {
  position += step;
  if (position >= extent - kIconSide) {
    position -= kIconBounceInset;
    step = -step;
  }
  if (position <= 0) {
    position += kIconBounceInset;
    step = -step;
  }
}

void Start(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  RestartOutputs(ctx);
  engine.startTick = ctx.platform.TickCount();
  const uint32_t direction = engine.startTick & 3;
  for (Output& output : ctx.outputs) {
    IdleIcon& icon = output.icon;
    icon.dx = (direction & 2) ? -kIconStep : kIconStep;
    icon.dy = (direction & 1) ? -kIconStep : kIconStep;
    icon.x = (output.area.width - kIconSide) / 2;
    icon.y = (output.area.height - kIconSide) / 2;
    DrawIdleIcon(output);
  }
  engine.state = ctx.settings.slide == 0 ? EngineStep::IdleIcon : EngineStep::BeginShow;
}

// The prepared picture goes to every presenter at once, while the previous one is still on
// screen (DirectDraw converts it into its back surface now). A failure ends the saver.
void PrepareForDisplay(SaverContext& ctx) {
  if (!ctx.dispatch.pictureToShow) return;
  for (Output& output : ctx.outputs) {
    if (output.presenter && output.picture &&
        !output.presenter->Prepare(output.picture, output.area)) {
      ctx.engine.closeRequested = true;
    }
  }
}

void PresentPicture(SaverContext& ctx) {
  if (!ctx.dispatch.pictureToShow) return;
  const bool showName = ctx.settings.name != 0;
  for (Output& output : ctx.outputs) {
    if (output.presenter && output.picture &&
        !output.presenter->Present(output.picture, output.area, showName, ctx.settings.last)) {
      ctx.engine.closeRequested = true;
    }
  }
}

void BeginShow(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  CloseSearches(ctx.walk);
  ChooseSearchPath(ctx);
  StartSearch(ctx);
  engine.found = 0;
  engine.skipTarget = ctx.settings.continued == 1 ? engine.position : 0;
  engine.position = 0;
  engine.maximum = 0;
  engine.state = ctx.walk.activePath == 0 ? EngineStep::IdleIcon : EngineStep::FirstPicture;
}

// Passing over the saved count costs no decoding, so one tick passes over as many pictures as
// fit in kPassOverBudgetMs by the tick count; a large saved count would otherwise take one
// tick per file before the first picture. Order, counts and the rejection rule stay those of
// one picture per call.
void FirstPicture(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  const uint32_t tickStart = ctx.platform.TickCount();
  for (;;) {
    const int r = NextPicture(ctx);
    if (r == kPictureHandled) {
      if (engine.found > engine.skipTarget) {
        engine.skipTarget = 0;
        PrepareForDisplay(ctx);
        engine.state = EngineStep::WaitAndShow;
        return;
      }
      ++engine.position;
      if (ctx.platform.TickCount() - tickStart >= kPassOverBudgetMs) return;
    } else {
      if (r == kShowFinished) {
        if (engine.found > 0) {
          // Every picture of the pass was passed over: start it again and show from the first.
          StartSearch(ctx);
          engine.position = 0;
          engine.skipTarget = 0;
          engine.state = EngineStep::NextPicture;
        } else {
          engine.position = 0;
          engine.state = EngineStep::IdleIcon;
        }
      }
      return;
    }
  }
}

void NextPictureStep(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  const int r = NextPicture(ctx);
  if (r == kPictureHandled) {
    PrepareForDisplay(ctx);
    engine.state = EngineStep::WaitAndShow;
  } else if (r == kShowFinished) {
    if (engine.found > 0 && ctx.settings.repeat == 1) {
      StartSearch(ctx);
      engine.position = 0;
    } else {
      if (engine.found <= 0) engine.position = 0;
      engine.holdingLastPicture = engine.shown;
      engine.state = EngineStep::IdleIcon;
    }
  }
}

std::string LastFileText(const SaverContext& ctx) {
  const DispatchState& d = ctx.dispatch;
  std::string text = ctx.walk.currentFile + d.formatText + d.frameCounterText + d.zoomCaption;
  CutToUtf16Length(text, kMaxPathLength);  // whole characters, as the system counts them
  return text;
}

// Whether the interval has passed since the last display. A tick count that wrapped around
// below the start tick ends the wait.
bool IntervalPassed(SaverContext& ctx) {
  if (ctx.engine.paused) return false;
  if (std::exchange(ctx.engine.showNow, false)) return true;
  const uint32_t now = ctx.platform.TickCount();
  const uint32_t elapsed = now - ctx.engine.startTick;
  const uint32_t interval = static_cast<uint32_t>(ctx.settings.interval) * 1000u;
  return elapsed >= interval || now < ctx.engine.startTick;
}

void WaitAndShow(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  if (!IntervalPassed(ctx)) return;
  ctx.settings.last = LastFileText(ctx);
  ++engine.position;
  if (engine.position > engine.maximum) engine.maximum = engine.position;
  PresentPicture(ctx);
  engine.onScreen = ctx.dispatch.entry;
  engine.shown = true;
  engine.startTick = ctx.platform.TickCount();
  engine.state = EngineStep::NextPicture;
}

void AnimateIcon(SaverContext& ctx) {
  if (ctx.engine.holdingLastPicture) {
    if (!IntervalPassed(ctx)) return;
    ctx.engine.holdingLastPicture = false;
  }
  for (Output& output : ctx.outputs) {
    if (output.display) output.display->FillBlack(output.area.previous);
    Bounce(output.icon.x, output.icon.dx, output.area.width);
    Bounce(output.icon.y, output.icon.dy, output.area.height);
    DrawIdleIcon(output);
  }
}

}  // namespace

void OnSaverCreate(SaverContext& ctx, Settings settings) {
  ctx.settings = std::move(settings);
  RestartOutputs(ctx);
  ctx.engine.state = EngineStep::Start;
  ctx.engine.rejections = 0;
}

void OnOutputResize(Output& output, int width, int height) {
  output.area.width = width;
  output.area.height = height;
  RestartArea(output);
}

void SlideShowTick(SaverContext& ctx) {
  for (Output& output : ctx.outputs) {
    if (output.presenter) output.presenter->Step(output.area);
  }
  switch (ctx.engine.state) {
    case EngineStep::Start:
      Start(ctx);
      break;
    case EngineStep::BeginShow:
      BeginShow(ctx);
      break;
    case EngineStep::FirstPicture:
      FirstPicture(ctx);
      break;
    case EngineStep::NextPicture:
      NextPictureStep(ctx);
      break;
    case EngineStep::WaitAndShow:
      WaitAndShow(ctx);
      break;
    case EngineStep::IdleIcon:
      AnimateIcon(ctx);
      break;
  }
}

ShowReport OnSaverDestroy(SaverContext& ctx) {
  CloseSearches(ctx.walk);
  ReleaseProbedFile(ctx);
  ctx.dispatch.pictureToShow = nullptr;
  ctx.slots.ReleaseSlots();
  for (Output& output : ctx.outputs) {
    output.picture = nullptr;
    output.scaled.ReleaseSlots();
  }
  return ShowReport{ctx.engine.shown, ctx.walk.activePath, ctx.engine.position,
                    ctx.engine.maximum, ctx.settings.last};
}

void RecordShowReport(const ShowReport& report, Settings& settings) {
  if (report.shown) {
    if (int* count = settings.CountOf(report.activePath)) *count = report.position;
  }
  settings.active = report.activePath;
  settings.max = report.maximum;
  settings.last = report.last;
}

bool OnSaverCommand(SaverContext& ctx, EngineCommand command) {
  EngineState& engine = ctx.engine;
  switch (command) {
    case EngineCommand::Next:
      engine.showNow = true;
      engine.paused = false;
      return true;
    case EngineCommand::Previous:
      return false;
    case EngineCommand::Pause:
      engine.paused = !engine.paused;
      return true;
    case EngineCommand::End:
      engine.closeRequested = true;
      return true;
  }
  return false;
}

bool IsShowingIdleIcon(const SaverContext& ctx) {
  return ctx.engine.state == EngineStep::IdleIcon;
}

}  // namespace lumio
