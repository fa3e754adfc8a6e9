// A stand-in for DirectDraw: the set-up's calls answer what the test chose (one of them can be
// made to fail) and are recorded by name; the presenter's calls work on two 32-bit pixel
// buffers, the back surface and the screen, so a test can look at what ends up visible.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "present/direct_draw_device.h"

namespace lumio::test {

class FakeDirectDraw : public DirectDrawDevice, public PresentationSurfaces {
 public:
  // The call named failing answers failCode.
  std::string failing;
  uint32_t failCode = 0x88760091;

  uint32_t caps = kCapsBlit;
  DisplayMode mode{1024, 768, 32};
  std::vector<DisplayMode> modes;
  PixelMasks masks{0xF800, 0x07E0, 0x001F};
  uint32_t backCaps = kSurfaceVideoMemory;

  std::vector<std::string> calls;
  DisplayMode modeSet;
  uint32_t backWidth = 0, backHeight = 0;

  uint32_t LoadDirectDrawLibrary() override { return Call("LoadDirectDrawLibrary"); }
  uint32_t FindCreateFunction() override { return Call("FindCreateFunction"); }
  uint32_t CreateDirectDraw() override { return Call("CreateDirectDraw"); }
  uint32_t SetCooperativeLevel() override { return Call("SetCooperativeLevel"); }
  uint32_t GetCaps(uint32_t& c) override {
    c = caps;
    return Call("GetCaps");
  }
  uint32_t GetDisplayMode(DisplayMode& m) override {
    m = mode;
    return Call("GetDisplayMode");
  }
  uint32_t EnumDisplayModes(const std::function<void(const DisplayMode&)>& visit) override {
    for (const DisplayMode& m : modes) visit(m);
    return Call("EnumDisplayModes");
  }
  uint32_t SetDisplayMode(const DisplayMode& m) override {
    modeSet = m;
    return Call("SetDisplayMode");
  }
  uint32_t CreatePrimarySurface() override { return Call("CreatePrimarySurface"); }
  uint32_t GetPrimaryFormat(PixelMasks& m) override {
    m = masks;
    return Call("GetPrimaryFormat");
  }
  uint32_t FillPrimarySurface() override { return Call("FillPrimarySurface"); }
  uint32_t CreateBackSurface(uint32_t width, uint32_t height) override {
    backWidth = width;
    backHeight = height;
    return Call("CreateBackSurface");
  }
  uint32_t FillBackSurface() override { return Call("FillBackSurface"); }
  uint32_t GetBackSurfaceCaps(uint32_t& c) override {
    c = backCaps;
    return Call("GetBackSurfaceCaps");
  }
  void ReleaseForGdi() override { calls.emplace_back("ReleaseForGdi"); }

  // The presenter's side: width x height pixels of 4 bytes, rows padded by 8 bytes.
  void MakeSurfaces(int width, int height) {
    width_ = width;
    height_ = height;
    back.assign(Pitch() * height, 0);
    screen.assign(Pitch() * height, 0);
  }
  int Pitch() const { return width_ * 4 + 8; }
  // Blue, green, red of screen pixel (x, y).
  uint32_t ScreenPixel(int x, int y) const {
    const uint8_t* p = &screen[static_cast<size_t>(y * Pitch() + x * 4)];
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  }

  // Fills run in the order made; copies to the screen too.
  std::vector<Rect> fills;
  std::vector<Rect> copies;
  bool locked = false;

  uint32_t FillBack(const Rect& r) override {
    fills.push_back(r);
    if (const uint32_t e = Call("FillBack" + std::to_string(fills.size()))) return e;
    ForEachPixel(r, [this](size_t at) { std::memset(&back[at], 0, 4); });
    return 0;
  }
  uint32_t LockBack(SurfaceMemory& memory) override {
    if (const uint32_t e = Call("LockBack")) return e;
    locked = true;
    memory = {back.data(), Pitch(), width_, height_};
    return 0;
  }
  uint32_t UnlockBack() override {
    locked = false;
    return Call("UnlockBack");
  }
  uint32_t WaitForVerticalBlank() override { return Call("WaitForVerticalBlank"); }
  uint32_t CopyToScreen(const Rect& r) override {
    copies.push_back(r);
    if (const uint32_t e = Call("CopyToScreen")) return e;
    ForEachPixel(r, [this](size_t at) { std::memcpy(&screen[at], &back[at], 4); });
    return 0;
  }

  std::vector<uint8_t> back, screen;

 private:
  uint32_t Call(const std::string& name) {
    calls.push_back(name);
    return name == failing ? failCode : 0;
  }
  template <typename F>
  void ForEachPixel(const Rect& r, F f) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, width_); ++x) {
        f(static_cast<size_t>(y * Pitch() + x * 4));
      }
    }
  }

  int width_ = 0, height_ = 0;
};

}  // namespace lumio::test
