// DirectDraw on the saver window: the library loaded at run time ("DDRAW.DLL", its creation
// function found by name), the DirectDraw object, the primary surface and the off-screen
// surface. The set-up and the presenter drive it through the portable interfaces; it releases
// everything it made when destroyed.
#pragma once

#include <ddraw.h>
#include <windows.h>

#include "present/direct_draw_device.h"

namespace lumio {

class DirectDrawScreen : public DirectDrawDevice, public PresentationSurfaces, public TextSurface {
 public:
  explicit DirectDrawScreen(HWND window);
  // Restores the display mode, releases the off-screen surface, the primary surface and the
  // object, and unloads the library.
  ~DirectDrawScreen() override;
  DirectDrawScreen(const DirectDrawScreen&) = delete;
  DirectDrawScreen& operator=(const DirectDrawScreen&) = delete;

  // Whether the set-up left a DirectDraw object.
  bool HasObject() const { return object_ != nullptr; }

  uint32_t LoadDirectDrawLibrary() override;
  uint32_t FindCreateFunction() override;
  uint32_t CreateDirectDraw() override;
  uint32_t SetCooperativeLevel() override;
  uint32_t GetCaps(uint32_t& caps) override;
  uint32_t GetDisplayMode(DisplayMode& mode) override;
  uint32_t EnumDisplayModes(const std::function<void(const DisplayMode&)>& visit) override;
  uint32_t SetDisplayMode(const DisplayMode& mode) override;
  uint32_t CreatePrimarySurface() override;
  uint32_t GetPrimaryFormat(PixelMasks& masks) override;
  uint32_t FillPrimarySurface() override;
  uint32_t CreateBackSurface(uint32_t width, uint32_t height) override;
  uint32_t FillBackSurface() override;
  uint32_t GetBackSurfaceCaps(uint32_t& caps) override;
  void ReleaseForGdi() override;

  uint32_t FillBack(const Rect& rect) override;
  uint32_t LockBack(SurfaceMemory& memory) override;
  uint32_t UnlockBack() override;
  uint32_t WaitForVerticalBlank() override;
  uint32_t CopyToScreen(const Rect& rect) override;

  // Text on the primary surface through a device context of the surface, so that it is drawn
  // in order with the copy just made: a driver may still be carrying that copy out when a
  // window's device context would draw, and would then cover the text. A surface that gives no
  // device context measures the text as empty and writes nothing.
  TextSize MeasureText(std::string_view text) override;
  void WriteText(int x, int y, std::string_view text) override;

 private:
  using CreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);

  HWND window_;
  HMODULE library_ = nullptr;
  CreateFunction create_ = nullptr;
  IDirectDraw* object_ = nullptr;
  IDirectDrawSurface* primary_ = nullptr;
  IDirectDrawSurface* back_ = nullptr;
  // The description the set-up's steps share: the display mode, then each surface's.
  DDSURFACEDESC description_;
};

}  // namespace lumio
