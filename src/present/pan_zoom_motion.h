// Pan and zoom of a picture on screen: from its presentation on, the view moves and zooms from
// the plan's start view to its end view (pipeline/pan_zoom.h) over a duration, one frame every
// kMotionStepMs, each frame the view resampled (bilinear, exact) into a working image of the
// picture's visible size, drawn where the picture is.
#pragma once

#include <cstdint>

#include "base/slots.h"
#include "pipeline/pan_zoom.h"
#include "present/placement.h"

namespace lumio {

inline constexpr uint32_t kMotionStepMs = 25;  // 40 frames a second

class PanZoomMotion {
 public:
  // Plans the motion of picture (a working image) on a screenWidth x screenHeight screen and
  // makes its first frame. Null when a frame could not be had (the picture then stays still).
  const uint8_t* Plan(const uint8_t* picture, int screenWidth, int screenHeight, uint32_t seed);
  // The motion runs from now for durationMs (the first frame until then when it is 0 or less).
  void Start(uint32_t now, int durationMs);
  void Stop() { running_ = false; }
  // Nothing to move: Start does nothing until the next Plan.
  void Forget() {
    running_ = false;
    picture_ = nullptr;
  }
  bool Running() const { return running_; }
  // The frame due at now when its step differs from the one made last, else null.
  const uint8_t* FrameAt(uint32_t now);
  uint32_t MsUntilNextStep(uint32_t now) const;
  // Where the frames go: the picture's visible rectangle, and its placement for the caption.
  const PicturePlacement& FramePlacement() const { return framePlacement_; }

 private:
  const uint8_t* Render(int64_t elapsedMs);

  // SlotId::Picture holds a copy of the picture, SlotId::Scaled the frame with the resampler's
  // scratch behind it.
  BufferSlots slots_;
  const uint8_t* picture_ = nullptr;
  PanZoomPlan plan_{};
  PicturePlacement framePlacement_{};
  uint32_t start_ = 0;
  int durationMs_ = 0;
  int64_t step_ = -1;
  bool running_ = false;
};

// The motions of a presenter's output: the one of the picture on screen and the one planned for
// the prepared picture, taking turns at its presentation. Each presenter draws the frames its
// own way.
class PanZoomTurns {
 public:
  // Plans the prepared picture's motion; answers what stands for the picture on screen: its
  // first frame, or the picture itself when no frame could be had.
  const uint8_t* Prepare(const uint8_t* picture, int screenWidth, int screenHeight);
  // The picture's time has come: the motion on screen stops, the one planned for picture (if
  // Prepare planned it) takes its place. Answers what stands for picture on screen.
  const uint8_t* Present(const uint8_t* picture);
  // The motion of the picture on screen (still when none was planned).
  PanZoomMotion& Shown() { return motions_[shown_]; }
  const PanZoomMotion& Shown() const { return motions_[shown_]; }

 private:
  PanZoomMotion motions_[2];
  int shown_ = 0;
  const uint8_t* preparedFor_ = nullptr;    // the picture Prepare planned a motion for
  const uint8_t* preparedFrame_ = nullptr;  // its first frame, null when none was had
  uint32_t seed_ = 0;
};

}  // namespace lumio
