// The one interface through which the engine puts pictures on an output, whatever draws them
// (a Display: GDI, the software framebuffer, X11; or DirectDraw). A picture goes from
// "prepared" to "shown" in two calls, with a step on every timer tick in between and after,
// where a transition from the picture on screen to the prepared one can run.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rect.h"

namespace lumio {

// An output's screen as its presenter sees it: the display size SW x SH and the rectangle of
// the picture (or idle icon) drawn last, which the next drawing erases.
struct OutputArea {
  int width = 0;   // SW
  int height = 0;  // SH
  Rect previous;
  // The blurred backdrop of the picture prepared last (a working image of SW x SH), drawn
  // where the picture leaves bars; null: the bars are black.
  const uint8_t* backdrop = nullptr;
  // Milliseconds a new picture takes to blend over the one before (the "fade" setting; 0: cut).
  int fadeMs = 0;
  // Milliseconds a picture pans and zooms from its presentation on (the interval with the
  // "motion" setting; 0: it stays still).
  int motionMs = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // A picture (a working image) was prepared while the one before is still on screen. False
  // after a failure that ends the saver.
  virtual bool Prepare(const uint8_t* picture, OutputArea& area) = 0;
  // The prepared picture's time has come: on screen with it, and with text over its lower left
  // corner when showName is set. False after a failure that ends the saver.
  virtual bool Present(const uint8_t* picture, OutputArea& area, bool showName,
                       std::string_view text) = 0;
  // Time has passed (a timer tick, or a front end's faster timer while a transition runs): the
  // transition between the picture on screen and the presented one draws its due step.
  virtual void Step(OutputArea& /*area*/) {}
  // Whether a transition is running; the engine waits with the next picture until it ends.
  virtual bool InTransition() const { return false; }
  // Whether the picture on screen moves (pan and zoom): Step is wanted as often as a
  // transition's, but the next picture is prepared meanwhile.
  virtual bool Animating() const { return false; }
  // Milliseconds until the next step of the running transition or animation is due (0: due
  // now, or none runs).
  virtual uint32_t MsUntilNextStep() const { return 0; }
  // The whole area is to be drawn afresh (a show starts, the area changed size).
  virtual void Restart(OutputArea& /*area*/) {}
  // Writes a short text in the lower left corner over what is on screen (the show's "Paused");
  // the next picture's presentation erases it.
  virtual void ShowMark(OutputArea& /*area*/, std::string_view /*text*/) {}
};

}  // namespace lumio
