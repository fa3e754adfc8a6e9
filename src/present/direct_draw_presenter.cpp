#include "present/direct_draw_presenter.h"

#include "base/picture.h"
#include "present/diagnostics_log.h"
#include "present/placement.h"
#include "present/surface_conversion.h"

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

bool DirectDrawPresenter::Prepare(const uint8_t* picture, OutputArea& area) {
  return PrepareBackSurface(session_, log_, picture, area.width, area.height, area.previous,
                            area.backdrop) == 1;
}

bool DirectDrawPresenter::Present(const uint8_t* picture, OutputArea& area, bool showName,
                                  std::string_view text) {
  return PresentDirectDraw(session_, log_, picture, area.width, area.height, area.previous,
                           showName, text) == 1;
}

}  // namespace lumio
