#include "present/direct_draw_presenter.h"

#include <algorithm>
#include <utility>

#include "base/picture.h"
#include "present/blend.h"
#include "present/diagnostics_log.h"
#include "present/placement.h"
#include "present/surface_conversion.h"
#include "present/surface_pixels.h"

namespace lumio {
namespace {

PicturePlacement PlaceWorkingImage(const uint8_t* picture, int screenWidth, int screenHeight) {
  const PictureView header(picture);
  return PlacePicture(header.Width(), header.Height(), screenWidth, screenHeight);
}

const char* FillStepName(BandSide side) {
  switch (side) {
    case BandSide::Above:
      return "Blt.top";
    case BandSide::Below:
      return "Blt.bottom";
    case BandSide::Left:
      return "Blt.left";
    case BandSide::Right:
      return "Blt.right";
  }
  return "Blt";
}

int Failed(Platform& log, const char* step, uint32_t code) {
  LogStep(log, step, code);
  return 0;
}

}  // namespace

int PrepareBackSurface(DirectDrawSession& session, Platform& log, const uint8_t* picture,
                       int screenWidth, int screenHeight, Rect& previous,
                       const uint8_t* backdrop) {
  PresentationSurfaces& surfaces = *session.surfaces;
  const PicturePlacement placement = PlaceWorkingImage(picture, screenWidth, screenHeight);
  if (!backdrop) {
    const UncoveredBands uncovered = FindUncoveredBands(previous, placement.visible);
    for (int i = 0; i < uncovered.count; ++i) {
      const UncoveredBand& band = uncovered.bands[i];
      if (const uint32_t e = surfaces.FillBack(band.area)) {
        return Failed(log, FillStepName(band.side), e);
      }
    }
  }
  previous = backdrop ? Rect{0, 0, screenWidth, screenHeight} : placement.visible;

  SurfaceMemory memory;
  if (const uint32_t e = surfaces.LockBack(memory)) return Failed(log, "Lock", e);
  if (backdrop) ConvertPicture(backdrop, 0, 0, memory, session.depth, session.format);
  ConvertPicture(picture, placement.x, placement.y, memory, session.depth, session.format);
  if (const uint32_t e = surfaces.UnlockBack()) return Failed(log, "Unlock", e);
  return 1;
}

int PresentDirectDraw(DirectDrawSession& session, Platform& log, const uint8_t* picture,
                      int screenWidth, int screenHeight, const Rect& previous, bool showName,
                      std::string_view lastFileText) {
  PresentationSurfaces& surfaces = *session.surfaces;
  session.dirty.Add(previous);
  if (const uint32_t e = surfaces.WaitForVerticalBlank()) {
    return Failed(log, "WaitForVerticalBlank", e);
  }
  if (const uint32_t e = surfaces.CopyToScreen(session.dirty.Area())) {
    return Failed(log, "BltFast", e);
  }
  if (showName && session.caption != nullptr) {
    DrawCaption(*session.caption, PlaceWorkingImage(picture, screenWidth, screenHeight),
                screenHeight, lastFileText);
  }
  session.dirty.Reset(previous);
  return 1;
}

int PresentFadeStep(DirectDrawSession& session, Platform& log, const CrossFade& fade,
                    int weight) {
  PresentationSurfaces& surfaces = *session.surfaces;
  SurfaceMemory memory;
  if (const uint32_t e = surfaces.LockBack(memory)) return Failed(log, "Lock", e);
  const Rect area = Intersect(fade.Area(), Rect{0, 0, memory.width, memory.height});
  const int bytes = session.depth / 8;
  const BlendArea whole{0, 0, area.right - area.left, area.bottom - area.top};
  const OutputRows out{memory.bits + ptrdiff_t{area.top} * memory.pitch + ptrdiff_t{area.left} * bytes,
                       memory.pitch};
  const FrameRows shown = fade.ShownRows(), next = fade.NextRows();
  if (whole.Empty()) {
    // nothing to mix
  } else if (session.depth == 16) {
    BlendFramesTo16(shown, next, out, session.format, whole, weight);
  } else if (session.depth == 24) {
    BlendFrames(shown, next, out, 3, whole, weight);
  } else if (session.depth == 32) {
    // Mixed three bytes a pixel, then put into the first three of four.
    const Put32Kernel put = ChoosePut32();
    uint8_t mixed[3 * 512];
    for (int y = 0; y < whole.height; ++y) {
      for (int done = 0; done < whole.width; done += 512) {
        const int count = std::min(512, whole.width - done);
        BlendBytes(shown.top + y * shown.stride + done * 3, next.top + y * next.stride + done * 3,
                   mixed, static_cast<size_t>(count) * 3, weight);
        put(mixed, out.top + y * out.stride + ptrdiff_t{done} * 4, count);
      }
    }
  }
  if (const uint32_t e = surfaces.UnlockBack()) return Failed(log, "Unlock", e);
  if (const uint32_t e = surfaces.WaitForVerticalBlank()) {
    return Failed(log, "WaitForVerticalBlank", e);
  }
  if (const uint32_t e = surfaces.CopyToScreen(area)) return Failed(log, "BltFast", e);
  return 1;
}

int PresentMotionFrame(DirectDrawSession& session, Platform& log, const uint8_t* frame,
                       const PicturePlacement& placement, int screenHeight, bool showName,
                       std::string_view lastFileText) {
  PresentationSurfaces& surfaces = *session.surfaces;
  SurfaceMemory memory;
  if (const uint32_t e = surfaces.LockBack(memory)) return Failed(log, "Lock", e);
  ConvertPicture(frame, placement.x, placement.y, memory, session.depth, session.format);
  if (const uint32_t e = surfaces.UnlockBack()) return Failed(log, "Unlock", e);
  if (const uint32_t e = surfaces.WaitForVerticalBlank()) {
    return Failed(log, "WaitForVerticalBlank", e);
  }
  if (const uint32_t e = surfaces.CopyToScreen(placement.visible)) return Failed(log, "BltFast", e);
  if (showName && session.caption != nullptr) {
    DrawCaption(*session.caption, placement, screenHeight, lastFileText);
  }
  return 1;
}

bool DirectDrawPresenter::Prepare(const uint8_t* picture, OutputArea& area) {
  if (area.motionMs > 0) {
    // The back surface holds the moving picture's frames until this one's time comes.
    const uint8_t* first = motion_.Prepare(picture, area.width, area.height);
    if (area.fadeMs > 0) fade_.ComposeNext(first, area.backdrop, area.width, area.height);
    return true;
  }
  if (area.fadeMs > 0) fade_.ComposeNext(picture, area.backdrop, area.width, area.height);
  return PrepareBackSurface(session_, log_, picture, area.width, area.height, area.previous,
                            area.backdrop) == 1;
}

bool DirectDrawPresenter::Present(const uint8_t* picture, OutputArea& area, bool showName,
                                  std::string_view text) {
  if (std::exchange(failed_, false)) return false;
  // With pan and zoom the first frame stands for the picture.
  const uint8_t* shown = motion_.Present(picture);
  if (area.motionMs > 0 && PrepareBackSurface(session_, log_, shown, area.width, area.height,
                                              area.previous, area.backdrop) != 1) {
    return false;
  }
  pending_ = Pending{shown, showName, std::string(text)};
  if (area.fadeMs > 0 && fade_.CanFade()) {
    // The dirty area is the old picture's and the new one's: where the fade mixes.
    fade_.Start(log_.TickCount(), area.fadeMs,
                Clip(Union(session_.dirty.Area(), area.previous), area.width, area.height));
    return true;
  }
  const bool presented = PresentDirectDraw(session_, log_, shown, area.width, area.height,
                                           area.previous, showName, text) == 1;
  if (area.fadeMs > 0) fade_.KeepNext();
  StartMotion(area, area.motionMs);
  return presented;
}

void DirectDrawPresenter::StartMotion(const OutputArea& area, int durationMs) {
  if (area.motionMs > 0) motion_.Shown().Start(log_.TickCount(), durationMs);
}

void DirectDrawPresenter::FinishFade(OutputArea& area) {
  fade_.Stop();
  // The mix at the full weight is the converted picture: the back surface is whole again.
  failed_ = PresentFadeStep(session_, log_, fade_, kFadeWeightMax) != 1 ||
            PresentDirectDraw(session_, log_, pending_.picture, area.width, area.height,
                              area.previous, pending_.showName, pending_.text) != 1;
  fade_.KeepNext();
  // The interval runs from the fade's start: the motion takes what is left of it.
  if (!failed_) StartMotion(area, area.motionMs - area.fadeMs);
}

void DirectDrawPresenter::DrawMotionFrame(OutputArea& area) {
  PanZoomMotion& motion = motion_.Shown();
  const uint8_t* frame = motion.FrameAt(log_.TickCount());
  if (!frame) return;
  const PicturePlacement& at = motion.FramePlacement();
  if (PresentMotionFrame(session_, log_, frame, at, area.height, pending_.showName,
                         pending_.text) != 1) {
    failed_ = true;
    motion.Stop();
    return;
  }
  if (area.fadeMs > 0) fade_.UpdateShown(frame, at.visible, at.x, at.y);
}

void DirectDrawPresenter::Step(OutputArea& area) {
  if (!fade_.Running()) {
    if (Animating()) DrawMotionFrame(area);
    return;
  }
  const CrossFade::Due due = fade_.Advance(log_.TickCount());
  if (due.kind == CrossFade::Due::End) {
    FinishFade(area);
  } else if (due.kind == CrossFade::Due::Draw &&
             PresentFadeStep(session_, log_, fade_, due.weight) != 1) {
    failed_ = true;
    fade_.Forget();
  }
}

uint32_t DirectDrawPresenter::MsUntilNextStep() const {
  if (fade_.Running()) return fade_.MsUntilNextStep(log_.TickCount());
  return motion_.Shown().MsUntilNextStep(log_.TickCount());
}

void DirectDrawPresenter::Restart(OutputArea& area) {
  if (fade_.Running()) FinishFade(area);
  fade_.Forget();
  motion_.Shown().Stop();
  session_.dirty.Reset(area.previous);
}

void DirectDrawPresenter::ShowMark(OutputArea& area, std::string_view text) {
  motion_.Shown().Stop();  // a paused picture stays still, and its frames do not cover the mark
  if (session_.caption == nullptr) return;
  // Written on the screen, not the back surface: the next copy to the screen covers it.
  session_.dirty.Add(DrawCornerMark(*session_.caption, area.height, text));
}

}  // namespace lumio
