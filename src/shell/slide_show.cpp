#include "shell/slide_show.h"

#include "platform/unicode_text.h"
#include "present/gdi_presenter.h"
#include "shell/folder_walk.h"
#include "shell/next_picture.h"
#include "shell/picture_probe.h"

namespace lumio {
namespace {

void ResetScreenArea(SaverContext& ctx) {
  ctx.previous = Rect{0, 0, ctx.screenWidth, ctx.screenHeight};
  if (ctx.directDraw) ctx.directDraw->dirty = ctx.previous;
}

Rect IconRect(const IdleIcon& icon) {
  return Rect{icon.x, icon.y, icon.x + kIconSide, icon.y + kIconSide};
}

void DrawIdleIcon(SaverContext& ctx) {
  if (ctx.display) ctx.display->DrawIcon(ctx.engine.icon.x, ctx.engine.icon.y);
  ctx.previous = IconRect(ctx.engine.icon);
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
  ResetScreenArea(ctx);
  engine.startTick = ctx.platform.TickCount();
  const uint32_t direction = engine.startTick & 3;
  engine.icon.dx = (direction & 2) ? -kIconStep : kIconStep;
  engine.icon.dy = (direction & 1) ? -kIconStep : kIconStep;
  engine.icon.x = (ctx.screenWidth - kIconSide) / 2;
  engine.icon.y = (ctx.screenHeight - kIconSide) / 2;
  DrawIdleIcon(ctx);
  engine.state = ctx.settings.slide == 0 ? EngineStep::IdleIcon : EngineStep::BeginShow;
}

// With DirectDraw the picture goes into the back surface as soon as it is prepared, while the
// previous one is still on screen. A failure ends the saver.
void PrepareForDisplay(SaverContext& ctx) {
  if (!ctx.directDraw || !ctx.dispatch.pictureToShow) return;
  if (PrepareBackSurface(*ctx.directDraw, ctx.platform, ctx.dispatch.pictureToShow,
                         ctx.screenWidth, ctx.screenHeight, ctx.previous) != 1) {
    ctx.engine.closeRequested = true;
  }
}

void PresentPicture(SaverContext& ctx) {
  const uint8_t* picture = ctx.dispatch.pictureToShow;
  if (!picture) return;
  const bool showName = ctx.settings.name != 0;
  if (ctx.directDraw) {
    if (PresentDirectDraw(*ctx.directDraw, ctx.platform, picture, ctx.screenWidth,
                          ctx.screenHeight, ctx.previous, showName, ctx.settings.last) != 1) {
      ctx.engine.closeRequested = true;
    }
  } else if (ctx.display) {
    PresentGdi(*ctx.display, picture, ctx.screenWidth, ctx.screenHeight, ctx.previous, showName,
               ctx.settings.last);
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
  engine.shown = true;
  engine.startTick = ctx.platform.TickCount();
  engine.state = EngineStep::NextPicture;
}

void AnimateIcon(SaverContext& ctx) {
  if (ctx.engine.holdingLastPicture) {
    if (!IntervalPassed(ctx)) return;
    ctx.engine.holdingLastPicture = false;
  }
  IdleIcon& icon = ctx.engine.icon;
  if (ctx.display) ctx.display->FillBlack(ctx.previous);
  Bounce(icon.x, icon.dx, ctx.screenWidth);
  Bounce(icon.y, icon.dy, ctx.screenHeight);
  DrawIdleIcon(ctx);
}

}  // namespace

void OnSaverCreate(SaverContext& ctx, int clientWidth, int clientHeight) {
  OnSaverResize(ctx, clientWidth, clientHeight);
  LoadSettings(ctx.platform, ctx.settings);
  ctx.engine.state = EngineStep::Start;
  ctx.engine.rejections = 0;
}

void OnSaverResize(SaverContext& ctx, int clientWidth, int clientHeight) {
  ctx.screenWidth = clientWidth;
  ctx.screenHeight = clientHeight;
  ResetScreenArea(ctx);
}

void SlideShowTick(SaverContext& ctx) {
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

void OnSaverDestroy(SaverContext& ctx) {
  Settings& settings = ctx.settings;
  if (ctx.engine.shown) {
    if (int* count = settings.CountOf(ctx.walk.activePath)) *count = ctx.engine.position;
  }
  settings.active = ctx.walk.activePath;
  settings.max = ctx.engine.maximum;
  SaveSettings(ctx.platform, settings);  // a failed save has nobody to tell while the saver ends
  CloseSearches(ctx.walk);
  ReleaseProbedFile(ctx);
  ctx.dispatch.pictureToShow = nullptr;
  ctx.slots.ReleaseSlots();
}

bool IsShowingIdleIcon(const SaverContext& ctx) {
  return ctx.engine.state == EngineStep::IdleIcon;
}

}  // namespace lumio
