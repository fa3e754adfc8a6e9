// DirectDraw as the set-up and the presenter use it: the calls they make, each answering the
// system's result code (0 for success), so that the order of the steps, their logging and
// their failure handling are plain code that runs against a real driver (win32/) or a test's
// stand-in.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/display.h"

namespace lumio {

struct DisplayMode {
  uint32_t width = 0, height = 0;
  uint32_t bits = 0;  // per pixel
};

// The red, green and blue masks of a display's pixel format.
struct PixelMasks {
  uint32_t red = 0, green = 0, blue = 0;
};

// Locked surface memory: rows of pitch bytes, width x height pixels.
struct SurfaceMemory {
  uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};

// Capability bits the set-up reads.
inline constexpr uint32_t kCapsBlit = 0x40;              // the driver blits in hardware
inline constexpr uint32_t kSurfaceSystemMemory = 0x800;  // surface capability bits
inline constexpr uint32_t kSurfaceVideoMemory = 0x4000;

// The set-up's calls, in the order it makes them. The two library steps answer the system's
// last error.
class DirectDrawDevice {
 public:
  virtual ~DirectDrawDevice() = default;
  virtual uint32_t LoadDirectDrawLibrary() = 0;
  virtual uint32_t FindCreateFunction() = 0;
  virtual uint32_t CreateDirectDraw() = 0;
  // Full screen, exclusive, reboot allowed, for the saver window.
  virtual uint32_t SetCooperativeLevel() = 0;
  // The driver's capability bits.
  virtual uint32_t GetCaps(uint32_t& caps) = 0;
  virtual uint32_t GetDisplayMode(DisplayMode& mode) = 0;
  // Calls visit for every display mode the driver lists.
  virtual uint32_t EnumDisplayModes(const std::function<void(const DisplayMode&)>& visit) = 0;
  virtual uint32_t SetDisplayMode(const DisplayMode& mode) = 0;
  virtual uint32_t CreatePrimarySurface() = 0;
  // The primary surface's pixel format.
  virtual uint32_t GetPrimaryFormat(PixelMasks& masks) = 0;
  virtual uint32_t FillPrimarySurface() = 0;
  virtual uint32_t CreateBackSurface(uint32_t width, uint32_t height) = 0;
  virtual uint32_t FillBackSurface() = 0;
  // The off-screen surface's capability bits.
  virtual uint32_t GetBackSurfaceCaps(uint32_t& caps) = 0;
  // Restores the display mode and releases the primary surface and the DirectDraw object; the
  // library stays loaded until the saver ends.
  virtual void ReleaseForGdi() = 0;
};

// The presenter's calls on the off-screen ("back") surface and the primary surface.
class PresentationSurfaces {
 public:
  virtual ~PresentationSurfaces() = default;
  // Colour-fills rect of the back surface with black, waiting for the blitter.
  virtual uint32_t FillBack(const Rect& rect) = 0;
  // Locks the whole back surface, waiting until it can be locked.
  virtual uint32_t LockBack(SurfaceMemory& memory) = 0;
  virtual uint32_t UnlockBack() = 0;
  // Waits for the vertical blank to begin.
  virtual uint32_t WaitForVerticalBlank() = 0;
  // Copies rect of the back surface to the same place of the primary surface, waiting until
  // the copy can be done.
  virtual uint32_t CopyToScreen(const Rect& rect) = 0;
};

}  // namespace lumio
