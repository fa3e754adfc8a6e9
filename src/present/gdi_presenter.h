// Draws the picture to show centred on the display, erases what the previous picture left
// uncovered and, when asked, writes the last-file text over the picture's lower left corner.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display.h"
#include "platform/platform.h"
#include "present/effects_presenter.h"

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
// PresentGdi when the picture's time comes. Given a clock it cross-fades and pans and zooms as
// the area asks: a fade's steps are each drawn as one picture of the mixed area, a motion's
// frames where the picture is.
class DisplayPresenter : public EffectsPresenter {
 public:
  explicit DisplayPresenter(Display& display, Platform* clock = nullptr)
      : EffectsPresenter(clock), display_(display) {}

 private:
  Rect FadeArea(const uint8_t* shown, const OutputArea& area) const override;
  bool DrawPicture(const Shown& shown, OutputArea& area) override;
  FadeStep DrawFadeStep(int weight) override;
  bool DrawFrame(const uint8_t* frame, const PicturePlacement& at, const Shown& shown,
                 OutputArea& area) override;
  void DrawMark(OutputArea& area, std::string_view text) override;

  Display& display_;
};

}  // namespace lumio
