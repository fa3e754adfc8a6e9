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
  // One timer tick has passed. Pictures change at once, so there is nothing to do yet.
  virtual void Step(OutputArea& /*area*/) {}
  // The whole area is to be drawn afresh (a show starts, the area changed size).
  virtual void Restart(OutputArea& /*area*/) {}
};

}  // namespace lumio
