/*
 * Keeps the back surface and the screen in step for stills, fades and motion frames. A still goes
 * through Convert, which draws it off screen and moves area.previous to its rectangle, and later
 * DrawPicture, which copies that rectangle joined with session.dirty. Between the two,
 * session.dirty still describes what is on screen, so the old picture gets erased. Fade steps and
 * motion frames write the back surface and copy it in one call, without touching session.dirty.
 */
#include "present/direct_draw_presenter.h"

#include <algorithm>

#include "base/picture.h"
#include "present/blend.h"
#include "present/diagnostics_log.h"
#include "present/placement.h"
#include "present/surface_conversion.h"
#include "present/surface_pixels.h"

namespace lumio {
namespace {

// Conversion and caption both take the placement from here, so the text lands on the picture as it
// was converted.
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

// A failed fill leaves previous unchanged, but it is already the new rectangle when Lock or Unlock
// fails.
int PrepareBackSurface(DirectDrawSession& session, Platform& log, const uint8_t* picture,
                       int screenWidth, int screenHeight, Rect& previous,
                       const uint8_t* backdrop) {
  PresentationSurfaces& surfaces = *session.surfaces;
  const PicturePlacement placement = PlaceWorkingImage(picture, screenWidth, screenHeight);
  // A backdrop overwrites the whole surface, so bands need blacking only without one.
  if (!backdrop) {
    // If previous spans x 0 to 800 and the new picture 100 to 700 at the same height, the strips 0
    // to 100 and 700 to 800 still hold old pixels.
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
  // The backdrop must go in first, or it would cover the picture.
  if (backdrop) ConvertPicture(backdrop, 0, 0, memory, session.depth, session.format);
  ConvertPicture(picture, placement.x, placement.y, memory, session.depth, session.format);
  if (const uint32_t e = surfaces.UnlockBack()) return Failed(log, "Unlock", e);
  return 1;
}

int PresentDirectDraw(DirectDrawSession& session, Platform& log, const uint8_t* picture,
                      int screenWidth, int screenHeight, const Rect& previous, bool showName,
                      std::string_view lastFileText) {
  PresentationSurfaces& surfaces = *session.surfaces;
  // Without this union, a narrower new picture would leave the old one's edges on screen. After a
  // failure the widened area stays, so the next copy still covers it.
  session.dirty.Add(previous);
  if (const uint32_t e = surfaces.WaitForVerticalBlank()) {
    return Failed(log, "WaitForVerticalBlank", e);
  }
  if (const uint32_t e = surfaces.CopyToScreen(session.dirty.Area())) {
    return Failed(log, "BltFast", e);
  }
  if (showName && session.caption != nullptr) {
    // Drawn after the copy, which would otherwise overwrite it. The placement is worked out again
    // because previous is the whole screen when there is a backdrop.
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
  // Clipping to the locked surface keeps the writes below inside its memory.
  const Rect area = Intersect(fade.Area(), Rect{0, 0, memory.width, memory.height});
  const int bytes = session.depth / 8;
  const BlendArea whole{0, 0, area.right - area.left, area.bottom - area.top};
  // Start of the area's first pixel: with a pitch of 3200, 32 bits, top 10 and left 100 it is 10 *
  // 3200 + 100 * 4 = 32400 bytes in.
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
    // Holds 512 pixels, so wider rows are mixed in pieces: 1280 pixels go as 512, 512 and 256. The
    // sources advance 3 bytes a pixel, the surface 4.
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
  // Reached for an empty area too, so the lock is always paired. DirectDraw does not blit from a
  // locked surface, hence the unlock before the copy.
  if (const uint32_t e = surfaces.UnlockBack()) return Failed(log, "Unlock", e);
  if (const uint32_t e = surfaces.WaitForVerticalBlank()) {
    return Failed(log, "WaitForVerticalBlank", e);
  }
  if (const uint32_t e = surfaces.CopyToScreen(area)) return Failed(log, "BltFast", e);
  return 1;
}

// Bands beside the frame are not blacked out here; only placement.visible reaches the screen.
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

bool DirectDrawPresenter::Convert(const uint8_t* picture, OutputArea& area) {
  return PrepareBackSurface(session_, log_, picture, area.width, area.height, area.previous,
                            area.backdrop) == 1;
}

// Valid only between Convert and DrawPicture, since DrawPicture resets the dirty area and the old
// picture's rectangle is then lost.
Rect DirectDrawPresenter::FadeArea(const uint8_t* /*shown*/, const OutputArea& area) const {
  // The dirty area holds the old picture's, previous the new one's since its conversion.
  return Union(session_.dirty.Area(), area.previous);
}

bool DirectDrawPresenter::DrawPicture(const Shown& shown, OutputArea& area) {
  return PresentDirectDraw(session_, log_, shown.picture, area.width, area.height, area.previous,
                           shown.showName, shown.text) == 1;
}

// Never answers End, as mixing here either succeeds or fails; on Failed, Step drops the fade and
// the next Present answers false.
EffectsPresenter::FadeStep DirectDrawPresenter::DrawFadeStep(int weight) {
  return PresentFadeStep(session_, log_, Fade(), weight) == 1 ? FadeStep::Drawn
                                                              : FadeStep::Failed;
}

// DrawPicture follows only if the last mix succeeded; it adds the caption, which fade steps leave
// out, and resets the dirty area.
bool DirectDrawPresenter::EndFade(const Shown& shown, OutputArea& area) {
  // The mix at the full weight is the converted picture: the back surface is whole again.
  return PresentFadeStep(session_, log_, Fade(), kFadeWeightMax) == 1 && DrawPicture(shown, area);
}

bool DirectDrawPresenter::DrawFrame(const uint8_t* frame, const PicturePlacement& at,
                                    const Shown& shown, OutputArea& area) {
  return PresentMotionFrame(session_, log_, frame, at, area.height, shown.showName,
                            shown.text) == 1;
}

// The base class goes first: it may finish a running fade, whose DrawPicture still needs the old
// dirty area.
void DirectDrawPresenter::Restart(OutputArea& area) {
  EffectsPresenter::Restart(area);
  session_.dirty.Reset(area.previous);
}

void DirectDrawPresenter::DrawMark(OutputArea& area, std::string_view text) {
  if (session_.caption == nullptr) return;
  // Written on the screen, not the back surface: the next copy to the screen covers it.
  session_.dirty.Add(DrawCornerMark(*session_.caption, area.height, text));
}

}  // namespace lumio
