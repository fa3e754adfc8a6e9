// The cross-fade of a presenter. It keeps the screen it showed last as a frame of the screen's
// size (the picture over black, or over its backdrop); the next picture is composed the same
// way when it is prepared, and when its time comes the two are mixed over the union of the two
// pictures' areas at each step of a FadeSchedule: drawn as one picture on a Display
// (DrawStep), or mixed into a DirectDraw back surface from ShownRows and NextRows. The
// presenter shows the picture itself at the last step, caption and all.
#pragma once

#include <cstdint>
#include <optional>

#include "base/slots.h"
#include "platform/display.h"
#include "present/blend.h"
#include "present/fade_schedule.h"

namespace lumio {

class CrossFade {
 public:
  // Composes picture (a working image) over backdrop (a working image of width x height, or
  // null: black) as the next frame. False when the frame could not be had; a fade to it is then
  // a cut.
  bool ComposeNext(const uint8_t* picture, const uint8_t* backdrop, int width, int height);
  // The frame composed last is now on screen.
  void KeepNext();
  // A picture placed at (x, y) was drawn over visible, its part on screen (a pan-and-zoom
  // frame): the frame on screen follows.
  void UpdateShown(const uint8_t* picture, const Rect& visible, int x, int y);
  // Nothing on screen is known (the area was drawn afresh, or a picture was shown without its
  // frame): the next picture is a cut.
  void Forget();
  // Whether a fade from the frame on screen to the next one can start.
  bool CanFade() const { return hasShown_ && hasNext_; }

  // Starts the fade over area (inside the frames) at now.
  void Start(uint32_t now, int fadeMs, const Rect& area);
  bool Running() const { return schedule_.has_value(); }
  // What is due at now: nothing new, a step to draw with its weight (0..256), or the end (the
  // fade is over; the caller shows the new picture).
  struct Due {
    enum Kind { Nothing, Draw, End } kind = Nothing;
    int weight = 0;
  };
  Due Advance(uint32_t now);
  // Mixes the fade's area at weight and draws it on display as one picture. False when the
  // mixed area could not be had (the fade should end).
  bool DrawStep(Display& display, int weight);
  // Rows of the frame on screen and of the next frame from the fade area's top-left pixel.
  FrameRows ShownRows() const;
  FrameRows NextRows() const;
  const Rect& Area() const { return area_; }
  void Stop() { schedule_.reset(); }
  uint32_t MsUntilNextStep(uint32_t now) const {
    return schedule_ ? schedule_->MsUntilNextStep(now) : 0;
  }

 private:
  // The presenter's own slots: two frames that take turns at being on screen and next, and the
  // mixed area drawn at each step.
  static constexpr SlotId kFrameSlots[2] = {SlotId::Picture, SlotId::Conversion};
  static constexpr SlotId kMixSlot = SlotId::Scaled;

  BufferSlots slots_;
  uint8_t* frames_[2] = {nullptr, nullptr};
  int next_ = 0;  // index of the next frame; the other one is on screen
  bool hasShown_ = false;
  bool hasNext_ = false;
  std::optional<FadeSchedule> schedule_;
  Rect area_;
  int drawnStep_ = 0;
};

}  // namespace lumio
