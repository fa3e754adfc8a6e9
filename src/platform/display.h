// A drawing surface the size of the saver window's client area. The presenters draw only
// through this interface, so the same code runs on GDI and on the software framebuffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rect.h"

namespace lumio {

struct TextSize {
  int width = 0;
  int height = 0;
};

// Where a caption can be written.
class TextSurface {
 public:
  virtual ~TextSurface() = default;
  // Size of text in the surface's default font.
  virtual TextSize MeasureText(std::string_view text) = 0;
  // Draws text black on opaque white with its top-left corner at (x, y).
  virtual void WriteText(int x, int y, std::string_view text) = 0;
};

class Display : public TextSurface {
 public:
  // Fills rect (clipped to the surface) with black.
  virtual void FillBlack(const Rect& rect) = 0;
  // Draws a working image (24-bit bottom-up picture with pixels at offset 54) with its top-left
  // corner at (x, y); parts outside the surface are clipped.
  virtual void DrawPicture(int x, int y, const uint8_t* workingImage) = 0;
  // Draws only the part inside area (display coordinates) of a working image placed with its
  // top-left corner at (x, y): the bands of a backdrop around a picture.
  virtual void DrawPictureArea(int x, int y, const uint8_t* workingImage, const Rect& area) = 0;
  // Draws the module's 32 x 32 icon (icon 100) with its top-left corner at (x, y).
  virtual void DrawIcon(int x, int y) = 0;
  // Colour depth of the surface in bits per pixel.
  virtual int BitsPerPixel() = 0;
};

}  // namespace lumio
