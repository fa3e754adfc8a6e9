#include "present/effects_presenter.h"

#include <utility>

namespace lumio {

bool EffectsPresenter::Prepare(const uint8_t* picture, OutputArea& area) {
  if (Moves(area)) {
    // The picture on screen moves until this one's time comes; it is converted then.
    const uint8_t* first = motion_.Prepare(picture, area.width, area.height);
    if (Fades(area)) fade_.ComposeNext(first, area.backdrop, area.width, area.height);
    return true;
  }
  if (Fades(area)) fade_.ComposeNext(picture, area.backdrop, area.width, area.height);
  return Convert(picture, area);
}

bool EffectsPresenter::Present(const uint8_t* picture, OutputArea& area, bool showName,
                               std::string_view text) {
  if (std::exchange(failed_, false)) return false;
  // With pan and zoom the first frame stands for the picture.
  const uint8_t* shown = motion_.Present(picture);
  if (Moves(area) && !Convert(shown, area)) return false;
  shown_ = Shown{shown, showName, std::string(text)};
  if (Fades(area) && fade_.CanFade()) {
    // The picture itself is drawn when the fade ends.
    fade_.Start(clock_->TickCount(), area.fadeMs,
                Clip(FadeArea(shown, area), area.width, area.height));
    return true;
  }
  const bool presented = DrawPicture(shown_, area);
  if (Fades(area)) fade_.KeepNext();
  StartMotion(area, area.motionMs);
  return presented;
}

void EffectsPresenter::StartMotion(const OutputArea& area, int durationMs) {
  if (Moves(area)) motion_.Shown().Start(clock_->TickCount(), durationMs);
}

void EffectsPresenter::FinishFade(OutputArea& area) {
  fade_.Stop();
  if (!EndFade(shown_, area)) failed_ = true;
  fade_.KeepNext();
  // The interval runs from the fade's start: the motion takes what is left of it.
  if (!failed_) StartMotion(area, area.motionMs - area.fadeMs);
}

void EffectsPresenter::StepMotion(OutputArea& area) {
  PanZoomMotion& motion = motion_.Shown();
  const uint8_t* frame = motion.FrameAt(clock_->TickCount());
  if (!frame) return;
  const PicturePlacement& at = motion.FramePlacement();
  if (!DrawFrame(frame, at, shown_, area)) {
    failed_ = true;
    motion.Stop();
    return;
  }
  if (Fades(area)) fade_.UpdateShown(frame, at.visible, at.x, at.y);
}

void EffectsPresenter::Step(OutputArea& area) {
  if (!fade_.Running()) {
    if (Animating()) StepMotion(area);
    return;
  }
  const CrossFade::Due due = fade_.Advance(clock_->TickCount());
  if (due.kind == CrossFade::Due::Nothing) return;
  const FadeStep step = due.kind == CrossFade::Due::End ? FadeStep::End : DrawFadeStep(due.weight);
  if (step == FadeStep::End) {
    FinishFade(area);
  } else if (step == FadeStep::Failed) {
    failed_ = true;
    fade_.Forget();
  }
}

void EffectsPresenter::Restart(OutputArea& area) {
  if (fade_.Running()) FinishFade(area);
  fade_.Forget();
  motion_.Shown().Stop();
}

uint32_t EffectsPresenter::MsUntilNextStep() const {
  if (clock_ == nullptr) return 0;
  if (fade_.Running()) return fade_.MsUntilNextStep(clock_->TickCount());
  return motion_.Shown().MsUntilNextStep(clock_->TickCount());
}

void EffectsPresenter::ShowMark(OutputArea& area, std::string_view text) {
  motion_.Shown().Stop();  // a paused picture stays still, and its frames do not cover the mark
  DrawMark(area, text);
}

}  // namespace lumio
