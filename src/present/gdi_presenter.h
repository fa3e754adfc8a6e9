// Draws the picture to show centred on the display, erases what the previous picture left
// uncovered and, when asked, writes the last-file text over the picture's lower left corner.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display.h"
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
// nothing to prepare, PresentGdi when the picture's time comes.
class DisplayPresenter : public Presenter {
 public:
  explicit DisplayPresenter(Display& display) : display_(display) {}
  bool Prepare(const uint8_t*, OutputArea&) override { return true; }
  bool Present(const uint8_t* picture, OutputArea& area, bool showName,
               std::string_view text) override;

 private:
  Display& display_;
};

}  // namespace lumio
