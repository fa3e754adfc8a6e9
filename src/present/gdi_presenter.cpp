#include "present/gdi_presenter.h"

#include <algorithm>

#include "base/picture.h"

namespace lumio {
namespace {

// Erases the parts of old that visible does not cover: the bands above, below, left and right
// of it, in that order. The rest of the display is black already.
void EraseUncovered(Display& display, const Rect& old, const Rect& visible) {
  if (old.top < visible.top) display.FillBlack({old.left, old.top, old.right, visible.top});
  if (old.bottom > visible.bottom) {
    display.FillBlack({old.left, visible.bottom, old.right, old.bottom});
  }
  if (old.left < visible.left) {
    display.FillBlack({old.left, visible.top, visible.left, visible.bottom});
  }
  if (old.right > visible.right) {
    display.FillBlack({visible.right, visible.top, old.right, visible.bottom});
  }
}

}  // namespace

void PresentGdi(Display& display, const uint8_t* picture, int screenWidth, int screenHeight,
                Rect& previous, bool showName, std::string_view lastFileText) {
  // The header is only read here.
  const PictureHeader header(const_cast<uint8_t*>(picture));
  const int width = header.Width();
  const int height = header.Height();
  // C++ division truncates toward zero, which places oversized pictures symmetrically.
  const int x = (screenWidth - width) / 2;
  const int y = (screenHeight - height) / 2;
  const Rect visible{std::max(x, 0), std::max(y, 0), std::min(x + width, screenWidth),
                     std::min(y + height, screenHeight)};

  EraseUncovered(display, previous, visible);
  previous = visible;
  display.DrawPicture(x, y, picture);

  if (!showName) return;
  const TextSize text = display.MeasureText(lastFileText);
  if (height >= text.height && width >= text.width) {
    display.WriteText(std::max(x, 0), std::min(screenHeight, y + height) - text.height,
                      lastFileText);
  }
}

}  // namespace lumio
