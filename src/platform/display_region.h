// One monitor's part of a display that covers several (lumio-x11's full-screen window,
// lumio-show's framebuffer): a Display of its own size whose (0, 0) is the monitor's corner and
// whose drawing never reaches past the monitor's edges.
#pragma once

#include "platform/display.h"

namespace lumio {

// A display that can keep its drawing inside a rectangle.
class ClippedDisplay : public Display {
 public:
  // Drawing from now on stays inside *area (in the display's coordinates); null: the whole
  // display.
  virtual void SetClip(const Rect* area) = 0;
};

class DisplayRegion : public Display {
 public:
  // area: the monitor in screen's coordinates; screen must outlive the region.
  DisplayRegion(ClippedDisplay& screen, const Rect& area) : screen_(screen), area_(area) {}

  void FillBlack(const Rect& rect) override {
    Clipped clip(*this);
    screen_.FillBlack({rect.left + area_.left, rect.top + area_.top, rect.right + area_.left,
                       rect.bottom + area_.top});
  }
  void DrawPicture(int x, int y, const uint8_t* workingImage) override {
    Clipped clip(*this);
    screen_.DrawPicture(x + area_.left, y + area_.top, workingImage);
  }
  void DrawPictureArea(int x, int y, const uint8_t* workingImage, const Rect& area) override {
    Clipped clip(*this);
    screen_.DrawPictureArea(x + area_.left, y + area_.top, workingImage,
                            {area.left + area_.left, area.top + area_.top,
                             area.right + area_.left, area.bottom + area_.top});
  }
  void DrawIcon(int x, int y) override {
    Clipped clip(*this);
    screen_.DrawIcon(x + area_.left, y + area_.top);
  }
  TextSize MeasureText(std::string_view text) override { return screen_.MeasureText(text); }
  void WriteText(int x, int y, std::string_view text) override {
    Clipped clip(*this);
    screen_.WriteText(x + area_.left, y + area_.top, text);
  }
  int BitsPerPixel() override { return screen_.BitsPerPixel(); }

 private:
  // The screen clipped to the region for the length of one drawing call.
  struct Clipped {
    explicit Clipped(DisplayRegion& region) : screen(region.screen_) {
      screen.SetClip(&region.area_);
    }
    ~Clipped() { screen.SetClip(nullptr); }
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;
    ClippedDisplay& screen;
  };

  ClippedDisplay& screen_;
  Rect area_;
};

}  // namespace lumio
