// The saver window's client area as a Display: every call draws through a device context of
// the window with the DC's default font and text colours.
#pragma once

#include <windows.h>

#include "platform/display.h"

namespace lumio {

// Text in the default font and colours of dc.
TextSize MeasureTextOn(HDC dc, std::string_view text);
void WriteTextOn(HDC dc, int x, int y, std::string_view text);

class GdiDisplay : public Display {
 public:
  // icon is the module's 32 x 32 icon; the window and the icon must outlive the display.
  GdiDisplay(HWND window, HICON icon) : window_(window), icon_(icon) {}

  void FillBlack(const Rect& rect) override;
  void DrawPicture(int x, int y, const uint8_t* workingImage) override;
  void DrawPictureArea(int x, int y, const uint8_t* workingImage, const Rect& area) override;
  void DrawIcon(int x, int y) override;
  TextSize MeasureText(std::string_view text) override;
  void WriteText(int x, int y, std::string_view text) override;
  int BitsPerPixel() override;

 private:
  HWND window_;
  HICON icon_;
};

}  // namespace lumio
