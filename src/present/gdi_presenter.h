// Draws the picture to show centred on the display, erases what the previous picture left
// uncovered and, when asked, writes the last-file text over the picture's lower left corner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/platform.h"
#include "present/cross_fade.h"
#include "present/pan_zoom_motion.h"
#include "present/presenter.h"

namespace lumio {

// picture is a working image. previous is the rectangle the last picture (or the idle icon)
// occupied; on return it is the visible part of this picture. The caption is drawn only when
// showName is set and the picture is at least as wide and as tall as the text. With a backdrop
// (a working image of the display's size) the bars around the picture show it instead of
// black, and previous becomes the whole display.
void PresentGdi(Display& display, const uint8_t* picture, int screenWidth, int screenHeight,
                Rect& previous, bool showName, std::string_view lastFileText,
                const uint8_t* backdrop = nullptr);

// The presenter of every Display (GDI in the Windows module, the software framebuffer, X11):
// PresentGdi when the picture's time comes. Given a clock it cross-fades when the area's fadeMs
// is above 0: the prepared picture is composed into a frame of the screen at once, and from
// its presentation on each Step draws the fade's due step, the last one the picture itself.
class DisplayPresenter : public Presenter {
 public:
  explicit DisplayPresenter(Display& display, Platform* clock = nullptr)
      : display_(display), clock_(clock) {}
  bool Prepare(const uint8_t* picture, OutputArea& area) override;
  bool Present(const uint8_t* picture, OutputArea& area, bool showName,
               std::string_view text) override;
  void Step(OutputArea& area) override;
  void Restart(OutputArea& area) override;
  void ShowMark(OutputArea& area, std::string_view text) override;
  bool InTransition() const override { return fade_.Running(); }
  bool Animating() const override { return motion_.Shown().Running(); }
  uint32_t MsUntilNextStep() const override;

 private:
  bool Fades(const OutputArea& area) const { return clock_ != nullptr && area.fadeMs > 0; }
  bool Moves(const OutputArea& area) const { return clock_ != nullptr && area.motionMs > 0; }
  // The presentation the running fade ends with.
  void FinishFade(OutputArea& area);
  // The picture (or its first pan-and-zoom frame) is on screen now: its motion starts.
  void StartMotion(const OutputArea& area, int durationMs);
  void DrawMotionFrame(const OutputArea& area);

  Display& display_;
  Platform* clock_;
  CrossFade fade_;
  PanZoomTurns motion_;
  struct Pending {
    const uint8_t* picture = nullptr;
    bool showName = false;
    std::string text;
  } pending_;
};

}  // namespace lumio
