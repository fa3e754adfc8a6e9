/*
 * Animates a picture by resampling a changing view of a private copy into one reused frame buffer.
 * Plan copies the picture and renders the view at time 0, Start sets the clock, and FrameAt
 * renders again when the step number changes. PanZoomTurns holds two motions, so planning the next
 * picture leaves the buffers of the one on screen alone; Present then swaps their roles.
 */
#include "present/pan_zoom_motion.h"

#include <cstring>
#include <utility>

#include "base/picture.h"

namespace lumio {

const uint8_t* PanZoomMotion::Plan(const uint8_t* picture, int screenWidth, int screenHeight,
                                   uint32_t seed) {
  running_ = false;
  // The next picture is decoded while this one moves: the motion keeps its own copy.
  const PictureView source(picture);
  uint8_t* copy = slots_.GetSlot(SlotId::Picture, source.TotalSize());
  picture_ = copy;
  if (!copy) return nullptr;
  std::memcpy(copy, picture, source.TotalSize());
  const PictureView in(copy);
  const PicturePlacement placement = PlacePicture(in.Width(), in.Height(), screenWidth,
                                                  screenHeight);
  const Rect& v = placement.visible;
  // The frame is the visible part's size, placed as the picture's visible part is.
  framePlacement_ = PlacePicture(v.right - v.left, v.bottom - v.top, screenWidth, screenHeight);
  plan_ = PlanPanZoom(in.Width(), in.Height(), v.right - v.left, v.bottom - v.top, seed);
  step_ = 0;
  const uint8_t* first = Render(0);
  // Start tests picture_, so clearing it keeps a motion without a first frame from running.
  if (!first) picture_ = nullptr;  // nothing to move
  return first;
}

void PanZoomMotion::Start(uint32_t now, int durationMs) {
  start_ = now;
  durationMs_ = durationMs;
  step_ = 0;
  running_ = durationMs > 0 && picture_ != nullptr;
}

const uint8_t* PanZoomMotion::Render(int64_t elapsedMs) {
  const int width = framePlacement_.width, height = framePlacement_.height;
  const auto layout = PlanPicture(width, height, 24);
  if (!layout) return nullptr;
  // Rounds the frame's size up to a multiple of 4, where the scratch begins: 1254 bytes put it at
  // 1256.
  const size_t scratchAt = (size_t{layout->totalBytes} + 3) & ~size_t{3};
  uint8_t* block =
      slots_.GetSlot(SlotId::Scaled, scratchAt + ViewResampleScratchBytes(width));
  if (!block) return nullptr;
  WritePictureHeaders(block, *layout, width, height, 24);
  const PictureView in(picture_);
  const PictureHeader out(block);
  // Rows lie bottom-up in memory, so both sides start at the top row and step by a negative
  // stride.
  ResampleView(PixelRows{in.RowFromTop(0), -ptrdiff_t{in.Stride()}, in.Width(), in.Height()},
               PanZoomViewAt(plan_, elapsedMs, durationMs_),
               TargetRows{out.RowFromTop(0), -ptrdiff_t{out.Stride()}, width, height},
               block + scratchAt);
  return block;
}

const uint8_t* PanZoomMotion::FrameAt(uint32_t now) {
  if (!running_) return nullptr;
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const uint32_t elapsed = now - start_;
  const int64_t step = elapsed / kMotionStepMs;
  // At 60 ms the step is 2, and a call at 70 ms makes nothing new. A late call skips the steps it
  // missed.
  if (step == step_) return nullptr;
  step_ = step;
  if (elapsed >= static_cast<uint32_t>(durationMs_)) running_ = false;  // the end view stays
  return Render(elapsed);
}

uint32_t PanZoomMotion::MsUntilNextStep(uint32_t now) const {
  if (!running_) return 0;
  // Between 1 and a whole step: 60 ms in, 15 remain. 0 is kept for a motion that is not running.
  return kMotionStepMs - (now - start_) % kMotionStepMs;
}

const uint8_t* PanZoomTurns::Prepare(const uint8_t* picture, int screenWidth, int screenHeight) {
  preparedFor_ = picture;
  preparedFrame_ =
      motions_[shown_ ^ 1].Plan(picture, screenWidth, screenHeight, ++seed_ * 2654435761u);
  return preparedFrame_ ? preparedFrame_ : picture;
}

const uint8_t* PanZoomTurns::Present(const uint8_t* picture) {
  motions_[shown_].Stop();
  // The exchange lets a prepared frame be used once; presenting the same picture again without
  // Prepare leaves it still.
  if (picture != std::exchange(preparedFor_, nullptr) || preparedFrame_ == nullptr) {
    motions_[shown_].Forget();  // the picture on screen now stays still
    return picture;
  }
  shown_ ^= 1;
  return preparedFrame_;
}

}  // namespace lumio
