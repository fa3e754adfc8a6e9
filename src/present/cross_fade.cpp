/*
 * Keeps two 24-bit frames of the screen's size that swap roles through next_, and mixes them over
 * one rectangle while a schedule runs. A picture passes through ComposeNext, then, if CanFade
 * allows, Start and repeated Advance and DrawStep calls, and finally KeepNext once it is on
 * screen. Advance only decides what is due; drawing is left to the caller.
 */
#include "present/cross_fade.h"

#include <cstring>

#include "base/picture.h"
#include "present/placement.h"

namespace lumio {
namespace {

// A working image of width x height in slot, or null.
uint8_t* WorkingImageIn(BufferSlots& slots, SlotId slot, int width, int height) {
  const auto layout = PlanPicture(width, height, 24);
  if (!layout) return nullptr;
  uint8_t* block = slots.GetSlot(slot, layout->totalBytes);
  // The headers are written on every call because the size may differ from the last one, above all
  // for the mixed area. The pixels are left for the caller to fill.
  if (block) WritePictureHeaders(block, *layout, width, height, 24);
  return block;
}

FrameRows RowsOf(const uint8_t* frame, const Rect& area) {
  const PictureView view(frame);
  // Rows lie bottom-up in memory, so the next row down the screen is one stride earlier and the
  // stride is negated.
  return {view.RowFromTop(area.top) + ptrdiff_t{area.left} * 3, -ptrdiff_t{view.Stride()}};
}

}  // namespace

bool CrossFade::ComposeNext(const uint8_t* picture, const uint8_t* backdrop, int width,
                            int height) {
  // Cleared first, so a failure below leaves CanFade false.
  hasNext_ = false;
  uint8_t* frame = WorkingImageIn(slots_, kFrameSlots[next_], width, height);
  frames_[next_] = frame;
  if (!frame) return false;
  const PictureHeader out(frame);
  const size_t pixelBytes = size_t{out.Stride()} * static_cast<size_t>(height);
  if (backdrop) {
    // The pixels are copied as one block, which works only because the backdrop has the frame's
    // exact width and height.
    std::memcpy(out.Pixels(), PictureView(backdrop).Pixels(), pixelBytes);
  } else {
    std::memset(out.Pixels(), 0, pixelBytes);
  }
  const PictureView in(picture);
  const PicturePlacement placement = PlacePicture(in.Width(), in.Height(), width, height);
  const Rect& v = placement.visible;
  for (int y = v.top; y < v.bottom; ++y) {
    // visible is in screen coordinates; subtracting the placement gives the picture's own. With
    // placement.x at -100, screen column 0 reads picture column 100.
    std::memcpy(out.RowFromTop(y) + ptrdiff_t{v.left} * 3,
                in.RowFromTop(y - placement.y) + ptrdiff_t{v.left - placement.x} * 3,
                static_cast<size_t>(v.right - v.left) * 3);
  }
  hasNext_ = true;
  return true;
}

// Nothing is clipped here: visible must lie inside both the frame and the placed picture.
void CrossFade::UpdateShown(const uint8_t* picture, const Rect& visible, int x, int y) {
  if (!hasShown_) return;
  const PictureHeader out(frames_[next_ ^ 1]);
  const PictureView in(picture);
  for (int row = visible.top; row < visible.bottom; ++row) {
    std::memcpy(out.RowFromTop(row) + ptrdiff_t{visible.left} * 3,
                in.RowFromTop(row - y) + ptrdiff_t{visible.left - x} * 3,
                static_cast<size_t>(visible.right - visible.left) * 3);
  }
}

void CrossFade::KeepNext() {
  // If the last ComposeNext failed, this makes hasShown_ false too, and the following picture
  // cannot fade. Flipping the index swaps the roles without copying pixels.
  hasShown_ = hasNext_;
  hasNext_ = false;
  next_ ^= 1;
}

void CrossFade::Forget() {
  hasShown_ = false;
  hasNext_ = false;
  schedule_.reset();
}

void CrossFade::Start(uint32_t now, int fadeMs, const Rect& area) {
  schedule_.emplace(now, fadeMs);
  area_ = area;
  drawnStep_ = 0;  // step 0 is the frame on screen itself
}

CrossFade::Due CrossFade::Advance(uint32_t now) {
  if (!schedule_) return {};
  // Checked before the step, so a late caller goes straight to the end, and an empty area ends on
  // the first call.
  if (schedule_->Finished(now) || IsEmpty(area_)) {
    schedule_.reset();
    return {Due::End, kFadeWeightMax};
  }
  const int step = schedule_->StepAt(now);
  // Calls that fall within the same step draw once; a late call jumps to the current step without
  // catching up on those it missed.
  if (step == drawnStep_) return {};
  drawnStep_ = step;
  return {Due::Draw, schedule_->WeightAt(now)};
}

FrameRows CrossFade::ShownRows() const { return RowsOf(frames_[next_ ^ 1], area_); }
FrameRows CrossFade::NextRows() const { return RowsOf(frames_[next_], area_); }

bool CrossFade::DrawStep(Display& display, int weight) {
  const int width = area_.right - area_.left;
  const int height = area_.bottom - area_.top;
  uint8_t* mixed = WorkingImageIn(slots_, kMixSlot, width, height);
  if (!mixed) return false;
  const PictureHeader out(mixed);
  // The rows already start at the fade area's corner and the mixed image is just that large, so
  // the blend area begins at (0, 0).
  BlendFrames(ShownRows(), NextRows(), OutputRows{out.RowFromTop(0), -ptrdiff_t{out.Stride()}},
              3, BlendArea{0, 0, width, height}, weight);
  display.DrawPicture(area_.left, area_.top, mixed);
  return true;
}

}  // namespace lumio
