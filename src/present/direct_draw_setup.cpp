/*
 * Runs the DirectDraw start-up steps in a fixed order and gathers what they find in one
 * DirectDrawSetUp. SetUpDirectDraw starts from the window's size and depth, replaces them with the
 * display mode's, and replaces them again if it switches modes. The final depth decides between
 * releasing the device for GDI and going on to CreateSurfaces, which completes the record. The
 * first failing step ends the run, and the values found until then stay in the result.
 */
#include "present/direct_draw_setup.h"

#include <cstdio>

#include "present/diagnostics_log.h"
#include "present/display_mode_choice.h"

namespace lumio {
namespace {

// Clamps instead of wrapping, so a driver value of 0x80000000 becomes 0x7fffffff and not a
// negative size or depth.
int ToInt(uint32_t value) { return value > 0x7fffffffu ? 0x7fffffff : static_cast<int>(value); }

void LogFormat16(Platform& platform, const Format16& f) {
  char text[40];
  // Masks 0xf800, 0x07e0 and 0x001f are logged as positions 11:5:0 and, below, widths 5:6:5.
  std::snprintf(text, sizeof text, "%d:%d:%d", f.red.position, f.green.position, f.blue.position);
  LogEntry(platform, "Position16.R:G:B", text);
  std::snprintf(text, sizeof text, "%d:%d:%d", f.red.Width(), f.green.Width(), f.blue.Width());
  LogEntry(platform, "Bits16.R:G:B", text);
}

// Lists the driver's modes, logging each one, and picks the mode to switch to.
uint32_t ChooseDisplayMode(DirectDrawDevice& device, Platform& platform,
                           DisplayModeChoice& choice) {
  int counter = 0;
  // The visitor refers to the local counter and to choice, so the device must not keep it after
  // the enumeration returns. Modes that Offer turns down are logged as well.
  return device.EnumDisplayModes([&](const DisplayMode& mode) {
    char key[24];
    char value[40];
    // Numbering from 1 gives each mode a key of its own, so one entry does not replace another.
    std::snprintf(key, sizeof key, "EnumModes%d", ++counter);
    std::snprintf(value, sizeof value, "%ux%ux%u", static_cast<unsigned>(mode.width),
                  static_cast<unsigned>(mode.height), static_cast<unsigned>(mode.bits));
    LogEntry(platform, key, value);
    choice.Offer(mode);
  });
}

// A step after the library was found failed: it is logged and the saver window goes.
DirectDrawSetUp Failed(Platform& platform, DirectDrawSetUp s, const char* step, uint32_t code) {
  LogStep(platform, step, code);
  s.outcome = DirectDrawOutcome::DestroyWindow;
  s.result = 0;
  return s;
}

// The surfaces, once the display runs at a depth the presenter converts into.
DirectDrawSetUp CreateSurfaces(DirectDrawDevice& device, Platform& platform, DirectDrawSetUp s) {
  // Captures s by reference, so a failure after the format was analysed still returns that format.
  auto fail = [&](const char* step, uint32_t code) { return Failed(platform, s, step, code); };
  if (const uint32_t e = device.CreatePrimarySurface()) return fail("CreateSurface1", e);
  PixelMasks masks;
  if (const uint32_t e = device.GetPrimaryFormat(masks)) return fail("GetSurfaceDesc1", e);
  // At 24 and 32 bits format keeps its defaults, since those conversions do not use it.
  if (s.depth == 16) {
    s.format = AnalyseFormat16(masks);
    LogFormat16(platform, s.format);
  }
  if (const uint32_t e = device.FillPrimarySurface()) return fail("Blt1", e);
  // Both sizes have been through ToInt and are not negative, so the casts keep their values.
  if (const uint32_t e = device.CreateBackSurface(static_cast<uint32_t>(s.screenWidth),
                                                  static_cast<uint32_t>(s.screenHeight))) {
    return fail("CreateSurface2", e);
  }
  if (const uint32_t e = device.FillBackSurface()) return fail("Blt2", e);
  uint32_t caps = 0;
  if (const uint32_t e = device.GetBackSurfaceCaps(caps)) return fail("GetSurfaceDesc2", e);
  // This is logged for information only: a surface with neither bit gets no entry and the set-up
  // still succeeds.
  if (caps & kSurfaceSystemMemory) {
    LogEntry(platform, "Surface", "system");
  } else if (caps & kSurfaceVideoMemory) {
    LogEntry(platform, "Surface", "video");
  }
  s.outcome = DirectDrawOutcome::Ready;
  s.result = 1;
  return s;
}

}  // namespace

DirectDrawSetUp SetUpDirectDraw(DirectDrawDevice& device, Platform& platform, int clientWidth,
                                int clientHeight, int screenDepth) {
  DirectDrawSetUp s;
  s.screenWidth = clientWidth;
  s.screenHeight = clientHeight;
  s.depth = screenDepth;
  auto fail = [&](const char* step, uint32_t code) { return Failed(platform, s, step, code); };
  // Unlike fail, this leaves outcome at its default, UseGdi, so the window stays although result
  // is 0.
  auto missing = [&](const char* step, uint32_t code) {
    LogStep(platform, step, code);
    s.libraryMissing = true;
    return s;
  };

  if (const uint32_t e = device.LoadDirectDrawLibrary()) return missing("LoadLibrary", e);
  if (const uint32_t e = device.FindCreateFunction()) return missing("GetProcAddress", e);
  if (const uint32_t e = device.CreateDirectDraw()) return fail("DirectDrawCreate", e);
  if (const uint32_t e = device.SetCooperativeLevel()) return fail("SetCooperativeLevel", e);
  uint32_t caps = 0;
  if (const uint32_t e = device.GetCaps(caps)) return fail("GetCaps", e);
  LogEntry(platform, "Blitter", (caps & kCapsBlit) ? "hardware" : "no");

  DisplayMode mode;
  if (const uint32_t e = device.GetDisplayMode(mode)) return fail("GetDisplayMode", e);
  // From here the display's own size replaces the client size, also for a run that ends up with
  // GDI.
  s.screenWidth = ToInt(mode.width);
  s.screenHeight = ToInt(mode.height);
  s.depth = ToInt(mode.bits);

  if (s.depth < 16) {
    DisplayModeChoice choice;
    if (const uint32_t e = ChooseDisplayMode(device, platform, choice)) {
      // fail sets result to 0, so the enumeration's code is put back afterwards; the outcome is
      // still DestroyWindow.
      DirectDrawSetUp failed = fail("EnumDisplayModes", e);
      failed.result = e;
      return failed;
    }
    // Without a mode of 16 bits or more the display keeps its size and depth.
    if (const auto& chosen = choice.Chosen()) {
      s.screenWidth = ToInt(chosen->width);
      s.screenHeight = ToInt(chosen->height);
      s.depth = ToInt(chosen->bits);
      if (const uint32_t e = device.SetDisplayMode(*chosen)) return fail("SetDisplayMode", e);
    }
  }

  // Tested before any surface is created. An 8-bit desktop whose driver offers no suitable mode
  // arrives here with depth still 8 and is left to GDI.
  if (!IsPresentableDepth(static_cast<uint32_t>(s.depth))) {
    device.ReleaseForGdi();
    s.outcome = DirectDrawOutcome::UseGdi;
    s.result = 1;
    return s;
  }
  return CreateSurfaces(device, platform, s);
}

}  // namespace lumio
