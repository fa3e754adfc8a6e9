#include "shell/x11/hack_loop.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "shell/slide_show.h"
#include "shell/pointer_anchor.h"
#include "shell/x11/steering_keys.h"
#include "shell/x11/stop_signals.h"
#include "shell/x11/tick_schedule.h"

namespace lumio {
namespace {

struct Input {
  bool endsOnInput;  // a window of its own: the user's input ends the show
  bool endsOnMouse;  // ... and so does moving the mouse, unless the "mouse" setting is 1
  PointerAnchor anchor;
};

// Applies the window's events; the reason to end, if one came.
// The show and the shows beside it on other monitors.
struct Shows {
  SaverContext& first;
  const MonitorShows* monitors;

  void Command(EngineCommand command) {
    OnSaverCommand(first, command);
    if (monitors) {
      for (const auto& other : monitors->others) OnSaverCommand(*other, command);
    }
  }
  bool TakeCloseRequest() {
    bool close = std::exchange(first.engine.closeRequested, false);
    if (monitors) {
      for (const auto& other : monitors->others) {
        close |= std::exchange(other->engine.closeRequested, false);
      }
    }
    return close;
  }
};

std::optional<HackEnd> HandleEvents(const std::vector<WindowEvent>& events, Shows& shows,
                                    X11Display& display, Input& input) {
  SaverContext& ctx = shows.first;
  using Kind = WindowEvent::Kind;
  for (const WindowEvent& event : events) {
    switch (event.kind) {
      case Kind::Resized:
        if (shows.monitors) break;  // a full-screen window keeps its monitors
        OnOutputResize(ctx.outputs.front(), event.width, event.height);
        display.Resize(event.width, event.height);
        break;
      case Kind::Exposed:
        display.Invalidate({event.x, event.y, event.x + event.width, event.y + event.height});
        break;
      case Kind::KeyOrButton:
        if (input.endsOnInput) {
          shows.Command(event.key != 0
                            ? CommandOfKey(SteeringKeyOfKeysym(static_cast<uint32_t>(event.key)),
                                           ctx.settings.keys == 1)
                            : CommandOfButton());
        }
        break;
      case Kind::PointerMoved:
        if (input.endsOnMouse && input.anchor.MovedTooFar(event.x, event.y)) {
          shows.Command(EngineCommand::End);
        }
        break;
      case Kind::CloseRequested:
      case Kind::Gone:
        return HackEnd::Closed;
    }
    if (shows.TakeCloseRequest()) return HackEnd::Input;
  }
  return std::nullopt;
}

// One line per picture shown (not per step of its fade or motion): how long the tick that
// prepared it took, and how long it was from the start of that tick until the picture (or the
// first step of its fade) had been sent to the server.
class Trace {
 public:
  explicit Trace(bool on) : on_(on) {}
  void BeforeTick(const SaverContext& ctx, uint32_t now) {
    if (on_) {
      tickStart_ = now;
      wasWaiting_ = ctx.engine.state == EngineStep::WaitAndShow;
    }
  }
  void AfterTick(const SaverContext& ctx, uint32_t now) {
    if (on_ && !wasWaiting_ && ctx.engine.state == EngineStep::WaitAndShow) {
      prepareStart_ = tickStart_;
      prepareMs_ = now - tickStart_;
    }
  }
  void AfterFlush(const SaverContext& ctx, uint32_t now) {
    if (!on_ || ctx.engine.presentations == pictures_) return;
    pictures_ = ctx.engine.presentations;
    std::fprintf(stderr, "lumio-x11: picture %d: prepared in %u ms, on screen %u ms after the "
                 "tick that prepared it: %s\n", pictures_, prepareMs_, now - prepareStart_,
                 ctx.settings.last.c_str());
  }

 private:
  bool on_;
  bool wasWaiting_ = false;
  uint32_t tickStart_ = 0, prepareStart_ = 0, prepareMs_ = 0;
  int pictures_ = 0;
};

}  // namespace

HackEnd RunHack(SaverContext& ctx, const MonitorShows* monitors, X11Window& window,
                X11Display& display, int stopFd, bool trace,
                const std::function<void()>& nothingToShow) {
  Shows shows{ctx, monitors};
  bool toldNothingToShow = false;
  Platform& platform = ctx.platform;
  Input input{window.OwnsWindow(), window.OwnsWindow() && ctx.settings.mouse == 0, {}};
  int x = 0, y = 0;
  // Measured from where the pointer is when the show starts.
  if (input.endsOnMouse && window.PointerPosition(x, y)) input.anchor.MovedTooFar(x, y);
  Trace timings(trace);
  std::vector<WindowEvent> events;
  uint32_t due = platform.TickCount();
  for (;;) {
    events.clear();
    window.TakeEvents(events);
    if (const auto end = HandleEvents(events, shows, display, input)) return *end;

    // A fade steps between the ticks, each step when it is due.
    if (FastStepsWanted(ctx)) StepTransitions(ctx);
    uint32_t now = platform.TickCount();
    if (MillisecondsUntil(due, now) == 0) {
      timings.BeforeTick(ctx, now);
      SlideShowTick(ctx);
      if (monitors) {
        for (const auto& other : monitors->others) SlideShowTick(*other);
      }
      if (!toldNothingToShow && IsShowingIdleIcon(ctx) && !ctx.engine.shown) {
        toldNothingToShow = true;
        nothingToShow();
      }
      now = platform.TickCount();
      timings.AfterTick(ctx, now);
      due = NextTickDue(due, now);
    }
    display.Flush();
    timings.AfterFlush(ctx, platform.TickCount());

    pollfd fds[2] = {{window.ConnectionFd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
    // Events that Xlib read while flushing are already queued: look at them without sleeping.
    int timeout = window.HasQueuedEvents() ? 0 : MillisecondsUntil(due, platform.TickCount());
    if (FastStepsWanted(ctx)) {
      timeout = std::min(timeout, static_cast<int>(MsUntilTransitionStep(ctx)));
    }
    poll(fds, stopFd >= 0 ? 2 : 1, timeout);
    if (StopRequested()) return HackEnd::Signal;
  }
}

}  // namespace lumio
