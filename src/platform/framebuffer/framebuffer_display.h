// A Display in memory: 24-bit RGB pixels that tests read back and the headless show writes as
// PNG files. It draws what GDI would draw in the saver window: pictures clipped to the
// surface, black fills, the module icon blended on its alpha channel, and captions in a real
// font, black on opaque white.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_region.h"
#include "platform/framebuffer/caption_font.h"
#include "platform/framebuffer/module_icon.h"

namespace lumio {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class FramebufferDisplay : public ClippedDisplay {
 public:
  // A black width x height surface.
  FramebufferDisplay(int width, int height, const std::string& fontPath = kDefaultCaptionFont,
                     int fontPixels = kDefaultCaptionPixels);

  void FillBlack(const Rect& rect) override;
  void DrawPicture(int x, int y, const uint8_t* workingImage) override;
  void DrawIcon(int x, int y) override;
  TextSize MeasureText(std::string_view text) override;
  void WriteText(int x, int y, std::string_view text) override;
  int BitsPerPixel() override { return 24; }
  void SetClip(const Rect* area) override;

  // A new surface size. What was drawn stays centred on the new surface (cut where it no longer
  // fits); the area gained is black.
  void Resize(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row y from the top: Width() pixels, red-green-blue; y must lie inside the surface.
  const uint8_t* Row(int y) const { return &pixels_[static_cast<size_t>(y) * width_ * 3]; }
  // The pixel at (x, y) from the top-left corner; black outside the surface.
  Rgb Pixel(int x, int y) const;
  // Pictures drawn so far: every DrawPicture call is one presented frame.
  int PresentedFrames() const { return presentedFrames_; }
  // False when the caption font could not be loaded (captions then measure 0 x 0).
  bool HasFont() const { return font_.Loaded(); }
  // False when the module icon could not be read (DrawIcon then draws nothing).
  bool HasIcon() const { return icon_.has_value(); }

  bool WritePng(const std::string& path) const;

 private:
  // The surface rectangle (or the clip) intersected with rect; empty when they do not meet.
  Rect Clip(const Rect& rect) const;
  uint8_t* At(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 3]; }

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;  // rows from the top, red-green-blue
  CaptionFont font_;
  std::optional<IconImage> icon_;
  int presentedFrames_ = 0;
  std::optional<Rect> clip_;  // inside the surface
};

}  // namespace lumio
