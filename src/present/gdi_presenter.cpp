#include "present/gdi_presenter.h"

#include "base/picture.h"
#include "present/placement.h"

namespace lumio {

void PresentGdi(Display& display, const uint8_t* picture, int screenWidth, int screenHeight,
                Rect& previous, bool showName, std::string_view lastFileText,
                const uint8_t* backdrop) {
  const PictureView header(picture);
  const PicturePlacement placement =
      PlacePicture(header.Width(), header.Height(), screenWidth, screenHeight);

  if (backdrop) {
    // Every bar shows the backdrop, whatever was there; the picture goes over the rest.
    const Rect screen{0, 0, screenWidth, screenHeight};
    const UncoveredBands bars = FindUncoveredBands(screen, placement.visible);
    for (int i = 0; i < bars.count; ++i) display.DrawPictureArea(0, 0, backdrop, bars.bands[i].area);
    previous = screen;
  } else {
    // Only the area of the previous picture is erased; the rest of the display is black already.
    const UncoveredBands uncovered = FindUncoveredBands(previous, placement.visible);
    for (int i = 0; i < uncovered.count; ++i) display.FillBlack(uncovered.bands[i].area);
    previous = placement.visible;
  }
  display.DrawPicture(placement.x, placement.y, picture);

  if (showName) DrawCaption(display, placement, screenHeight, lastFileText);
}

bool DisplayPresenter::Present(const uint8_t* picture, OutputArea& area, bool showName,
                               std::string_view text) {
  PresentGdi(display_, picture, area.width, area.height, area.previous, showName, text,
             area.backdrop);
  return true;  // the drawing calls' results are not examined
}

}  // namespace lumio
