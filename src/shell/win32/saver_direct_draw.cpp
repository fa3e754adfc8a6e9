/*
 * Links the DirectDraw set-up to the saver module: its outcome decides whether the show presents
 * through a session, stays on GDI or loses its window. The context holds only a raw pointer to the
 * module's session, so that pointer is set once the session is filled and cleared before the
 * screen goes.
 */
#include "shell/win32/saver_direct_draw.h"

#include "present/direct_draw_setup.h"
#include "shell/slide_show.h"

namespace lumio {

void SetUpSaverDirectDraw(SaverModule& module) {
  if (!module.directDrawWanted) return;
  SaverContext& ctx = module.context;
  module.directDraw = std::make_unique<DirectDrawScreen>(module.window);
  const DirectDrawSetUp s = SetUpDirectDraw(*module.directDraw, ctx.platform, ctx.screenWidth,
                                            ctx.screenHeight, module.display->BitsPerPixel());
  if (s.libraryMissing) module.directDrawWanted = false;
  switch (s.outcome) {
    case DirectDrawOutcome::Ready:
      module.directDrawSession = {
          module.directDraw.get(), module.directDraw.get(), s.depth, s.format, {}};
      ctx.directDraw = &module.directDrawSession;
      OnSaverResize(ctx, s.screenWidth, s.screenHeight);
      break;
    case DirectDrawOutcome::UseGdi:
      OnSaverResize(ctx, s.screenWidth, s.screenHeight);
      break;
    case DirectDrawOutcome::DestroyWindow:
      // WM_DESTROY is handled before this call returns, so ReleaseSaverDirectDraw has already run
      // by then.
      DestroyWindow(module.window);
      break;
  }
}

void ReleaseSaverDirectDraw(SaverModule& module) {
  module.context.directDraw = nullptr;
  module.directDraw.reset();
}

}  // namespace lumio
