// What every presenter does the same way around its own drawing: the prepared picture's pan and
// zoom planned and its fade frame composed; from its presentation on, the fade stepped and ended
// with the picture itself, then its motion stepped over what is left of the interval; a pause
// stopping the motion. A failure of the drawing in a step makes the next Present answer false.
// Subclasses draw: on a Display (DisplayPresenter) or through DirectDraw (DirectDrawPresenter).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "present/cross_fade.h"
#include "present/pan_zoom_motion.h"
#include "present/placement.h"
#include "present/presenter.h"

namespace lumio {

class EffectsPresenter : public Presenter {
 public:
  bool Prepare(const uint8_t* picture, OutputArea& area) final;
  bool Present(const uint8_t* picture, OutputArea& area, bool showName,
               std::string_view text) final;
  void Step(OutputArea& area) final;
  void Restart(OutputArea& area) override;
  void ShowMark(OutputArea& area, std::string_view text) final;
  bool InTransition() const final { return fade_.Running(); }
  bool Animating() const final { return motion_.Shown().Running(); }
  uint32_t MsUntilNextStep() const final;

 protected:
  // Without a clock there are neither fades nor motion.
  explicit EffectsPresenter(Platform* clock) : clock_(clock) {}

  // What is on screen, or comes at the fade's end: the picture (or its first pan-and-zoom
  // frame) and its caption.
  struct Shown {
    const uint8_t* picture = nullptr;
    bool showName = false;
    std::string text;
  };
  enum class FadeStep { Drawn, End, Failed };

  // Makes ready what the presentation of picture draws from (DirectDraw's back surface): at
  // Prepare, or at Present for a picture after a moving one, whose frames use it till then.
  virtual bool Convert(const uint8_t* /*picture*/, OutputArea& /*area*/) { return true; }
  // The rectangle a fade to shown mixes over: the old picture's and the new one's.
  virtual Rect FadeArea(const uint8_t* shown, const OutputArea& area) const = 0;
  // Shows shown at once, caption and all, erasing what the previous picture leaves uncovered.
  virtual bool DrawPicture(const Shown& shown, OutputArea& area) = 0;
  // Draws the fade's mix at weight; End when it could not be mixed (the picture comes at once).
  virtual FadeStep DrawFadeStep(int weight) = 0;
  // The fade's last step: the picture itself.
  virtual bool EndFade(const Shown& shown, OutputArea& area) { return DrawPicture(shown, area); }
  // Draws a pan-and-zoom frame at its placement, with the caption of shown.
  virtual bool DrawFrame(const uint8_t* frame, const PicturePlacement& at, const Shown& shown,
                         OutputArea& area) = 0;
  // Writes text in the lower left corner over what is on screen.
  virtual void DrawMark(OutputArea& area, std::string_view text) = 0;

  CrossFade& Fade() { return fade_; }
  const CrossFade& Fade() const { return fade_; }

 private:
  bool Fades(const OutputArea& area) const { return clock_ != nullptr && area.fadeMs > 0; }
  bool Moves(const OutputArea& area) const { return clock_ != nullptr && area.motionMs > 0; }
  void FinishFade(OutputArea& area);
  // The picture (or its first pan-and-zoom frame) is on screen now: its motion starts.
  void StartMotion(const OutputArea& area, int durationMs);
  void StepMotion(OutputArea& area);

  Platform* clock_;
  CrossFade fade_;
  PanZoomTurns motion_;
  Shown shown_;
  bool failed_ = false;  // a step's drawing failed: the next Present answers false
};

}  // namespace lumio
