#include "shell/slide_show.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "platform/unicode_text.h"
#include "shell/date_caption.h"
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

// The caption of the picture about to be shown: the last-file text, or with "name" 2 the date
// it was taken and its file name (the last-file text is still what is saved).
std::string CaptionText(SaverContext& ctx) {
  if (ctx.settings.name != kNameDateCaption) return ctx.settings.last;
  const std::string& path = ctx.dispatch.entry.path;
  return DateCaption(ctx.dispatch.dateTaken, ctx.platform.ModificationTime(path), path);
}

void PresentPicture(SaverContext& ctx) {
  if (!ctx.dispatch.pictureToShow) return;
  ++ctx.engine.presentations;
  const bool showName = ctx.settings.name != 0;
  const std::string caption = CaptionText(ctx);
  for (Output& output : ctx.outputs) {
    if (output.presenter && output.picture &&
        !output.presenter->Present(output.picture, output.area, showName, caption)) {
      ctx.engine.closeRequested = true;
    }
  }
}

// A picture that failed and was passed over is a picture passed in the pass like one shown, so
// the saved count and "continued" keep counting the same walk.
void CountPassedOver(EngineState& engine) {
  ++engine.position;
  engine.maximum = std::max(engine.maximum, engine.position);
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
// tick per file before the first picture. Ten turned-away entries (".", "..", folders, other
// files) end the tick only once the budget is spent too, or every folder of a large library
// would cost a tick of its own. Order and counts stay those of one picture per call.
void FirstPicture(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  const uint32_t tickStart = ctx.platform.TickCount();
  const auto budgetSpent = [&] {
    return ctx.platform.TickCount() - tickStart >= kPassOverBudgetMs;
  };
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
      if (budgetSpent()) return;
    } else if (r == kPicturePassedOver) {
      CountPassedOver(engine);
      if (budgetSpent()) return;
    } else if (r == kTurnedAwayTen) {
      if (budgetSpent()) return;
    } else {  // the walk is finished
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
      return;
    }
  }
}

// Pictures that failed and were passed over ("skipfailed") cost no interval: the next one is
// looked for in the same tick while kPassOverBudgetMs lasts.
void NextPictureStep(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  // A decode during a fade would stall its steps; the next picture waits until it has ended.
  if (TransitionRunning(ctx)) return;
  const uint32_t tickStart = ctx.platform.TickCount();
  int r;
  while ((r = NextPicture(ctx)) == kPicturePassedOver) {
    CountPassedOver(engine);
    if (ctx.platform.TickCount() - tickStart >= kPassOverBudgetMs) return;
  }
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

// A steered show keeps the last pictures displayed to go back to.
void RecordShown(SaverContext& ctx) {
  if (ctx.settings.keys != 1) return;
  std::deque<WalkEntry>& shown = ctx.engine.history.shown;
  shown.push_back(ctx.engine.onScreen);
  if (shown.size() > kHistoryLength) shown.pop_front();
}

void WaitAndShow(SaverContext& ctx) {
  EngineState& engine = ctx.engine;
  if (!IntervalPassed(ctx)) return;
  ctx.settings.last = LastFileText(ctx);
  ++engine.position;
  if (engine.position > engine.maximum) engine.maximum = engine.position;
  PresentPicture(ctx);
  engine.onScreen = ctx.dispatch.entry;
  RecordShown(ctx);
  engine.shown = true;
  engine.startTick = ctx.platform.TickCount();
  engine.state = EngineStep::NextPicture;
}

// The live show comes back: the picture it had prepared and the multi-picture file it had in
// progress are made again, so the show goes on with the picture it would have shown next.
void ResumeLiveShow(SaverContext& ctx) {
  ShowHistory& history = ctx.engine.history;
  history.browsing = false;
  const bool inProgress = history.parked.has_value();
  if (history.pending) {
    PrepareWalkEntry(ctx, *history.pending, inProgress);
    PrepareForDisplay(ctx);
  } else if (inProgress) {
    PrepareWalkEntry(ctx, *history.parked, true);
    ctx.dispatch.pictureToShow = nullptr;
  }
  if (inProgress) {
    if (FrameSequence* frames = FramesOf(ctx.dispatch, history.parked->format)) {
      frames->index = std::min(history.parked->frame, frames->count);
    }
  }
  history.pending.reset();
  history.parked.reset();
}

// Puts the picture the history's step back names on screen for an interval. Leaving the live
// show first puts aside what it had in hand (the slots and the probe state are needed for the
// pictures looked back at); stepping forward to the newest picture brings it back.
void ShowHistoryPicture(SaverContext& ctx) {
  ShowHistory& history = ctx.engine.history;
  history.redraw = false;
  if (!history.browsing) {
    history.browsing = true;
    history.pending.reset();
    if (ctx.engine.state == EngineStep::WaitAndShow) history.pending = ctx.dispatch.entry;
    history.parked = FileInProgress(ctx);
    ReleaseProbedFile(ctx);
  }
  const WalkEntry entry = history.shown[history.shown.size() - 1 - history.back];
  if (PrepareWalkEntry(ctx, entry, false)) {
    ctx.settings.last = LastFileText(ctx);
    PrepareForDisplay(ctx);
    PresentPicture(ctx);
    ctx.engine.onScreen = entry;
  }
  ctx.engine.startTick = ctx.platform.TickCount();
  if (history.back == 0) ResumeLiveShow(ctx);
}

// While the user looks back the live show waits; a picture of the history stays its interval,
// then the show steps forward again by itself. True when the tick was the history's.
bool BrowseHistory(SaverContext& ctx) {
  ShowHistory& history = ctx.engine.history;
  if (!history.redraw) {
    if (history.back == 0 || !IntervalPassed(ctx)) return history.back != 0;
    --history.back;
  }
  ShowHistoryPicture(ctx);
  return true;
}

// Whether a picture of the show is on screen to step back from: also while the last picture of
// a pass is held before the idle icon.
bool ShowIsRunning(const EngineState& engine) {
  return engine.state == EngineStep::NextPicture || engine.state == EngineStep::WaitAndShow ||
         engine.holdingLastPicture;
}

// "Paused" in the lower left corner, erased by the next picture's presentation.
void DrawPauseMark(SaverContext& ctx) {
  Output& output = ctx.outputs.front();
  if (output.presenter) output.presenter->ShowMark(output.area, "Paused");
}

void AnimateIcon(SaverContext& ctx) {
  if (TransitionRunning(ctx)) return;  // the last picture's fade draws until its end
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
  for (Output& output : ctx.outputs) {
    output.area.fadeMs = ctx.settings.fade;
    output.area.motionMs = ctx.settings.motion == 1 ? ctx.settings.interval * 1000 : 0;
  }
  RestartOutputs(ctx);
  ctx.engine.state = EngineStep::Start;
  ctx.engine.rejections = 0;
}

void OnOutputResize(Output& output, int width, int height) {
  output.area.width = width;
  output.area.height = height;
  RestartArea(output);
}

bool TransitionRunning(const SaverContext& ctx) {
  for (const Output& output : ctx.outputs) {
    if (output.presenter && output.presenter->InTransition()) return true;
  }
  return false;
}

bool FastStepsWanted(const SaverContext& ctx) {
  for (const Output& output : ctx.outputs) {
    if (output.presenter && (output.presenter->InTransition() || output.presenter->Animating())) {
      return true;
    }
  }
  return false;
}

void StepTransitions(SaverContext& ctx) {
  for (Output& output : ctx.outputs) {
    if (output.presenter) output.presenter->Step(output.area);
  }
}

uint32_t MsUntilTransitionStep(const SaverContext& ctx) {
  uint32_t wait = UINT32_MAX;
  for (const Output& output : ctx.outputs) {
    if (output.presenter && (output.presenter->InTransition() || output.presenter->Animating())) {
      wait = std::min(wait, output.presenter->MsUntilNextStep());
    }
  }
  return wait == UINT32_MAX ? 0 : wait;
}

void SlideShowTick(SaverContext& ctx) {
  StepTransitions(ctx);
  if (BrowseHistory(ctx)) return;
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
  const ShuffledPass& pass = ctx.walk.shuffled;
  const int seed = ctx.settings.order == 1 && pass.seed != 0 ? static_cast<int>(pass.seed)
                                                              : ctx.settings.seed;
  return ShowReport{ctx.engine.shown, ctx.walk.activePath, ctx.engine.position,
                    ctx.engine.maximum, ctx.settings.last, seed};
}

void RecordShowReport(const ShowReport& report, Settings& settings) {
  if (report.shown) {
    if (int* count = settings.CountOf(report.activePath)) *count = report.position;
    settings.seed = report.seed;  // the order the position counts in
  }
  settings.active = report.activePath;
  settings.max = report.maximum;
  settings.last = report.last;
}

bool OnSaverCommand(SaverContext& ctx, EngineCommand command) {
  EngineState& engine = ctx.engine;
  ShowHistory& history = engine.history;
  switch (command) {
    case EngineCommand::Next:
      if (history.back > 0) {
        --history.back;
        history.redraw = true;
      } else {
        engine.showNow = true;
      }
      engine.paused = false;
      return true;
    case EngineCommand::Previous:
      // At the first picture kept, nothing happens.
      if (!ShowIsRunning(engine) || history.back + 1 >= history.shown.size()) return false;
      ++history.back;
      history.redraw = true;
      return true;
    case EngineCommand::Pause:
      engine.paused = !engine.paused;
      if (engine.paused) DrawPauseMark(ctx);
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
