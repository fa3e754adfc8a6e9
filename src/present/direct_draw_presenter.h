// Presenting through DirectDraw in two steps: as soon as a picture is prepared it is converted
// into the off-screen surface (while the previous picture is still on screen); when its time
// comes, the changed rectangle is copied to the screen right after the vertical blank begins.
// Every failing call is logged under its step name and makes the step answer 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display.h"
#include "platform/platform.h"
#include "present/cross_fade.h"
#include "present/direct_draw_device.h"
#include "present/effects_presenter.h"
#include "present/format16.h"
#include "present/placement.h"

namespace lumio {

// What presenting needs from the set-up, and the rectangle it keeps between pictures.
struct DirectDrawSession {
  PresentationSurfaces* surfaces = nullptr;
  TextSurface* caption = nullptr;  // where the caption is written over the picture
  int depth = 0;                   // 16, 24 or 32
  Format16 format;                 // on a 16-bit display
  // What the next copy to the screen must cover: the union of the picture on screen and the
  // one converted since. The whole client area when a show starts.
  DirtyArea dirty;
};

// Blacks out, on the back surface, what the picture (a working image) leaves uncovered of
// previous (the rectangle of the picture converted last, or of the idle icon), converts the
// picture into the back surface centred on screenWidth x screenHeight, and makes previous its
// visible rectangle. With a backdrop (a working image of the screen's size) the whole back
// surface is the backdrop first, the picture over it, and previous the whole screen. 1 on
// success, 0 after a logged failure.
int PrepareBackSurface(DirectDrawSession& session, Platform& log, const uint8_t* picture,
                       int screenWidth, int screenHeight, Rect& previous,
                       const uint8_t* backdrop = nullptr);

// Copies session.dirty widened to previous from the back surface to the screen after the
// vertical blank begins, then, when showName is set, writes lastFileText over the picture's
// lower left corner as the GDI presenter does; session.dirty becomes previous. 1 on success, 0
// after a logged failure.
int PresentDirectDraw(DirectDrawSession& session, Platform& log, const uint8_t* picture,
                      int screenWidth, int screenHeight, const Rect& previous, bool showName,
                      std::string_view lastFileText);

// Mixes the fade's area of its two frames at weight into the back surface in the session's
// depth (16 bits packed as the conversion packs, 24 bits as they are, 32 bits into the first
// three bytes of four), then copies that area to the screen after the vertical blank begins.
// 1 on success, 0 after a logged failure.
int PresentFadeStep(DirectDrawSession& session, Platform& log, const CrossFade& fade, int weight);

// Converts a pan-and-zoom frame (a working image) into the back surface at its placement and
// copies that rectangle to the screen after the vertical blank begins, then, when showName is
// set, writes lastFileText over its lower left corner. 1 on success, 0 after a logged failure.
int PresentMotionFrame(DirectDrawSession& session, Platform& log, const uint8_t* frame,
                       const PicturePlacement& placement, int screenHeight, bool showName,
                       std::string_view lastFileText);

// The presenter of a DirectDraw session: the picture converted into the back surface when it is
// prepared, the changed rectangle copied to the screen when its time comes. A fade's steps are
// mixed into the back surface before each copy, the last step being the converted picture
// itself; a motion's frames are converted and copied one by one, the back surface then holding
// the moving picture, so the next one is converted when its time comes. The log's tick count is
// the clock of both.
class DirectDrawPresenter : public EffectsPresenter {
 public:
  DirectDrawPresenter(DirectDrawSession& session, Platform& log)
      : EffectsPresenter(&log), session_(session), log_(log) {}
  // The next copy covers the whole area.
  void Restart(OutputArea& area) override;

 private:
  bool Convert(const uint8_t* picture, OutputArea& area) override;
  Rect FadeArea(const uint8_t* shown, const OutputArea& area) const override;
  bool DrawPicture(const Shown& shown, OutputArea& area) override;
  FadeStep DrawFadeStep(int weight) override;
  bool EndFade(const Shown& shown, OutputArea& area) override;
  bool DrawFrame(const uint8_t* frame, const PicturePlacement& at, const Shown& shown,
                 OutputArea& area) override;
  void DrawMark(OutputArea& area, std::string_view text) override;

  DirectDrawSession& session_;
  Platform& log_;
};

}  // namespace lumio
