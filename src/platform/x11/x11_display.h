// The Display of an X window. Everything is drawn into a software framebuffer first (the same
// drawing, captions and icon as the headless show); Flush sends only the rectangle that
// changed since the last flush, through a MIT-SHM shared image when the server offers one and
// with XPutImage otherwise. The framebuffer also answers the server's exposures.
#pragma once

#include <memory>
#include <string>

#include "platform/display_region.h"
#include "platform/framebuffer/framebuffer_display.h"
#include "platform/x11/x11_window.h"

namespace lumio {

class X11Display : public ClippedDisplay {
 public:
  X11Display(const NativeWindow& window, int width, int height);
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  // False, with the reason in Problem(), when the window's pixels cannot be packed or no image
  // of its size could be made.
  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  // Whether pictures go through shared memory.
  bool UsesSharedMemory() const;

  void FillBlack(const Rect& rect) override;
  void DrawPicture(int x, int y, const uint8_t* workingImage) override;
  void DrawIcon(int x, int y) override;
  TextSize MeasureText(std::string_view text) override;
  void WriteText(int x, int y, std::string_view text) override;
  int BitsPerPixel() override { return depth_; }
  void SetClip(const Rect* area) override { frame_.SetClip(area); }

  // A new window size: the drawing stays centred and the whole window is sent again.
  void Resize(int width, int height);
  // The server lost part of the window's contents: send it again on the next flush.
  void Invalidate(const Rect& rect);
  // Sends the changed rectangle to the server; answers it (empty when nothing changed).
  Rect Flush();

  const FramebufferDisplay& Frame() const { return frame_; }

 private:
  struct Image;
  void MakeImage();
  void Touch(const Rect& rect);

  NativeWindow window_;
  int depth_;
  FramebufferDisplay frame_;
  std::unique_ptr<Image> image_;
  void* gc_ = nullptr;
  DirtyArea dirty_;
  std::string problem_;
};

}  // namespace lumio
