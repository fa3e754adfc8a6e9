/*
 * Puts DirectDraw in place of GDI as the presenter of the saver window's output, and takes it away
 * at the end. The presenter's session points at the screen object, so set-up builds the screen
 * first and release deletes it last.
 */
#include "shell/win32/saver_direct_draw.h"

#include "present/direct_draw_setup.h"
#include "shell/slide_show.h"

namespace lumio {

void SetUpSaverDirectDraw(SaverModule& module) {
  if (!module.directDrawWanted) return;
  Platform& platform = module.context.platform;
  Output& output = module.context.outputs.front();
  module.directDraw = std::make_unique<DirectDrawScreen>(module.window);
  const DirectDrawSetUp s = SetUpDirectDraw(*module.directDraw, platform, output.area.width,
                                            output.area.height, module.display->BitsPerPixel());
  if (s.libraryMissing) module.directDrawWanted = false;
  switch (s.outcome) {
    case DirectDrawOutcome::Ready:
      module.directDrawSession = {
          module.directDraw.get(), module.directDraw.get(), s.depth, s.format, {}};
      module.directDrawPresenter =
          std::make_unique<DirectDrawPresenter>(module.directDrawSession, platform);
      output.presenter = module.directDrawPresenter.get();
      OnOutputResize(output, s.screenWidth, s.screenHeight);
      break;
    case DirectDrawOutcome::UseGdi:
      OnOutputResize(output, s.screenWidth, s.screenHeight);
      break;
    // DestroyWindow runs the WM_DESTROY handling before it returns, and that already calls
    // ReleaseSaverDirectDraw: nothing after this may use directDraw or its presenter.
    case DirectDrawOutcome::DestroyWindow:
      DestroyWindow(module.window);
      break;
  }
}

void ReleaseSaverDirectDraw(SaverModule& module) {
  Output& output = module.context.outputs.front();
  // The output must not keep a pointer to the presenter deleted next.
  if (output.presenter == module.directDrawPresenter.get()) output.presenter = nullptr;
  module.directDrawPresenter.reset();
  module.directDraw.reset();
}

}  // namespace lumio
