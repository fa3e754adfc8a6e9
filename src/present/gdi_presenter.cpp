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

bool DisplayPresenter::Prepare(const uint8_t* picture, OutputArea& area) {
  const uint8_t* shown = Moves(area) ? motion_.Prepare(picture, area.width, area.height) : picture;
  if (Fades(area)) fade_.ComposeNext(shown, area.backdrop, area.width, area.height);
  return true;
}

bool DisplayPresenter::Present(const uint8_t* picture, OutputArea& area, bool showName,
                               std::string_view text) {
  // With pan and zoom the first frame stands for the picture.
  const uint8_t* shown = motion_.Present(picture);
  pending_ = Pending{shown, showName, std::string(text)};
  if (Fades(area) && fade_.CanFade()) {
    // The fade covers the old picture's area and the new one's (all of the screen with a
    // backdrop); the picture itself is drawn when it ends.
    const PictureView header(shown);
    const PicturePlacement placement =
        PlacePicture(header.Width(), header.Height(), area.width, area.height);
    const Rect next = area.backdrop ? Rect{0, 0, area.width, area.height} : placement.visible;
    fade_.Start(clock_->TickCount(), area.fadeMs,
                Clip(Union(area.previous, next), area.width, area.height));
    return true;
  }
  PresentGdi(display_, shown, area.width, area.height, area.previous, showName, text,
             area.backdrop);
  if (Fades(area)) fade_.KeepNext();
  StartMotion(area, area.motionMs);
  return true;  // the drawing calls' results are not examined
}

void DisplayPresenter::StartMotion(const OutputArea& area, int durationMs) {
  if (Moves(area)) motion_.Shown().Start(clock_->TickCount(), durationMs);
}

void DisplayPresenter::FinishFade(OutputArea& area) {
  PresentGdi(display_, pending_.picture, area.width, area.height, area.previous,
             pending_.showName, pending_.text, area.backdrop);
  fade_.KeepNext();
  // The interval runs from the fade's start: the motion takes what is left of it.
  StartMotion(area, area.motionMs - area.fadeMs);
}

void DisplayPresenter::DrawMotionFrame(const OutputArea& area) {
  PanZoomMotion& motion = motion_.Shown();
  const uint8_t* frame = motion.FrameAt(clock_->TickCount());
  if (!frame) return;
  const PicturePlacement& at = motion.FramePlacement();
  display_.DrawPicture(at.x, at.y, frame);
  if (pending_.showName) DrawCaption(display_, at, area.height, pending_.text);
  if (Fades(area)) fade_.UpdateShown(frame, at.visible, at.x, at.y);
}

void DisplayPresenter::Step(OutputArea& area) {
  if (!fade_.Running()) {
    if (Animating()) DrawMotionFrame(area);
    return;
  }
  const CrossFade::Due due = fade_.Advance(clock_->TickCount());
  // Without memory for the mixed area the picture comes at once.
  if (due.kind == CrossFade::Due::End ||
      (due.kind == CrossFade::Due::Draw && !fade_.DrawStep(display_, due.weight))) {
    fade_.Stop();
    FinishFade(area);
  }
}

void DisplayPresenter::Restart(OutputArea& area) {
  if (fade_.Running()) FinishFade(area);
  fade_.Forget();
  motion_.Shown().Stop();
}

uint32_t DisplayPresenter::MsUntilNextStep() const {
  if (fade_.Running()) return fade_.MsUntilNextStep(clock_->TickCount());
  return motion_.Shown().MsUntilNextStep(clock_->TickCount());
}

void DisplayPresenter::ShowMark(OutputArea& area, std::string_view text) {
  motion_.Shown().Stop();  // a paused picture stays still, and its frames do not cover the mark
  // It becomes part of the area drawn last, so the next picture's erasing covers it.
  area.previous = Union(area.previous, DrawCornerMark(display_, area.height, text));
}

}  // namespace lumio
