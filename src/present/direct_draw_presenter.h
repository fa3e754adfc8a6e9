// Presenting through DirectDraw in two steps: as soon as a picture is prepared it is converted
// into the off-screen surface (while the previous picture is still on screen); when its time
// comes, the changed rectangle is copied to the screen right after the vertical blank begins.
// Every failing call is logged under its step name and makes the step answer 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/platform.h"
#include "present/cross_fade.h"
#include "present/direct_draw_device.h"
#include "present/format16.h"
#include "present/pan_zoom_motion.h"
#include "present/placement.h"
#include "present/presenter.h"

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
// prepared, the changed rectangle copied to the screen when its time comes. With the area's
// fadeMs above 0 the new picture blends over the old one there, step by step, the back surface
// holding each mix before its copy; the last step is the converted picture itself. With its
// motionMs above 0 the picture pans and zooms, each frame converted and copied; the back surface
// then holds the moving picture, so the next one is converted when its time comes. The log's
// tick count is the clock of both.
class DirectDrawPresenter : public Presenter {
 public:
  DirectDrawPresenter(DirectDrawSession& session, Platform& log) : session_(session), log_(log) {}
  bool Prepare(const uint8_t* picture, OutputArea& area) override;
  bool Present(const uint8_t* picture, OutputArea& area, bool showName,
               std::string_view text) override;
  void Step(OutputArea& area) override;
  // The next copy covers the whole area.
  void Restart(OutputArea& area) override;
  void ShowMark(OutputArea& area, std::string_view text) override;
  bool InTransition() const override { return fade_.Running(); }
  bool Animating() const override { return motion_.Shown().Running(); }
  uint32_t MsUntilNextStep() const override;

 private:
  // The presentation the running fade ends with; a failure is kept for the next Present.
  void FinishFade(OutputArea& area);
  // The picture (or its first pan-and-zoom frame) is on screen now: its motion starts.
  void StartMotion(const OutputArea& area, int durationMs);
  void DrawMotionFrame(OutputArea& area);

  DirectDrawSession& session_;
  Platform& log_;
  CrossFade fade_;
  PanZoomTurns motion_;
  struct Pending {
    const uint8_t* picture = nullptr;
    bool showName = false;
    std::string text;
  } pending_;
  bool failed_ = false;  // a fade step failed: the next Present answers false
};

}  // namespace lumio
