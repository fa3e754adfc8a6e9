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

Rect DisplayPresenter::FadeArea(const uint8_t* shown, const OutputArea& area) const {
  // All of the screen with a backdrop, whose bars change too.
  if (area.backdrop) return Rect{0, 0, area.width, area.height};
  const PictureView header(shown);
  return Union(area.previous,
               PlacePicture(header.Width(), header.Height(), area.width, area.height).visible);
}

bool DisplayPresenter::DrawPicture(const Shown& shown, OutputArea& area) {
  PresentGdi(display_, shown.picture, area.width, area.height, area.previous, shown.showName,
             shown.text, area.backdrop);
  return true;  // the drawing calls' results are not examined
}

EffectsPresenter::FadeStep DisplayPresenter::DrawFadeStep(int weight) {
  // Without memory for the mixed area the picture comes at once.
  return Fade().DrawStep(display_, weight) ? FadeStep::Drawn : FadeStep::End;
}

bool DisplayPresenter::DrawFrame(const uint8_t* frame, const PicturePlacement& at,
                                 const Shown& shown, OutputArea& area) {
  display_.DrawPicture(at.x, at.y, frame);
  if (shown.showName) DrawCaption(display_, at, area.height, shown.text);
  return true;
}

void DisplayPresenter::DrawMark(OutputArea& area, std::string_view text) {
  // It becomes part of the area drawn last, so the next picture's erasing covers it.
  area.previous = Union(area.previous, DrawCornerMark(display_, area.height, text));
}

}  // namespace lumio
