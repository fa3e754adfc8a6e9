/*
 * Turns the saver window's messages into creation, commands and teardown of the show.
 * ScreenSaverProc takes the module from the creation parameters, handles creation, size and
 * destruction, and passes to the system what window mode or the mouse setting exempts; the rest
 * goes on to DefaultSaverProc, where input becomes engine commands. On WM_DESTROY both act in
 * turn: OnDestroy saves the run, then DefaultSaverProc releases DirectDraw and posts the quit
 * message.
 */
#include "resource_ids.h"
#include "shell/slide_show.h"
#include "shell/win32/monitor_layout.h"
#include "shell/win32/saver_direct_draw.h"
#include "shell/win32/steering_keys.h"
#include "shell/win32/saver_windows.h"

namespace lumio {
namespace {

// A client area starts at 0, 0, so right and bottom are its width and height; both stay 0 if the
// call fails.
RECT ClientArea(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  return area;
}

void OnCreate(SaverModule& module, HWND window) {
  // CreateWindowExA has not returned yet, so its caller has not stored the handle.
  module.window = window;
  LoadModuleTexts(module);
  module.display =
      std::make_unique<GdiDisplay>(window, LoadIconA(module.instance, MAKEINTRESOURCEA(IDI_LUMIO)));
  module.gdiPresenter = std::make_unique<DisplayPresenter>(*module.display);
  const RECT area = ClientArea(window);
  AttachOutput(module.context.outputs.front(), module.display.get(), module.gdiPresenter.get(),
               area.right, area.bottom);
  LoadSettings(module.context.platform, module.settings);
  OnSaverCreate(module.context, module.settings);
  module.directDrawWanted = module.settings.ddraw != 0;
  // The test for empty keeps a full-screen run, whose marker is not filled, out of window mode
  // even if the section name is empty too.
  module.windowMode = !module.windowModeMarker.empty() &&
                      lstrcmpiA(module.windowModeMarker.c_str(), module.sectionName.c_str()) == 0;
}

void OnDestroy(SaverModule& module, HWND window) {
  StopTickTimer(window);
  RecordShowReport(OnSaverDestroy(module.context), module.settings);
  // A failed save has nobody to tell while the saver ends.
  SaveSettings(module.context.platform, module.settings);
  ReleaseMonitors(module);
  // The output lets go of the display and presenter before they are deleted below.
  AttachOutput(module.context.outputs.front(), nullptr, nullptr, 0, 0);
  module.gdiPresenter.reset();
  module.display.reset();
}

void OnMouseMove(SaverModule& module) {
  // The cursor is read in screen coordinates because lParam is relative to the window that got the
  // move, and monitor windows forward their moves here.
  POINT cursor{};
  GetCursorPos(&cursor);
  if (module.pointer.MovedTooFar(cursor.x, cursor.y)) {
    SendSaverCommand(module, EngineCommand::End);
  }
}

}  // namespace

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SaverModule* module = ModuleOfWindow(window);
  if (module == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      SendSaverCommand(*module, CommandOfButton());
      PostCloseIfRequested(*module, window);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const SteeringKey key = SteeringKeyOfVirtualKey(wParam);
      const bool steering = module->context.settings.keys == 1;
      // A steering key acts when it goes down; its release is no input of its own.
      if (message == WM_KEYDOWN || !steering || key == SteeringKey::Other) {
        SendSaverCommand(*module, CommandOfKey(key, steering));
      }
      PostCloseIfRequested(*module, window);
      break;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(*module);
      PostCloseIfRequested(*module, window);
      break;
    case WM_SYSCOMMAND:
      // The low four bits of the command are the system's own.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_CLOSE) return 0;
      break;
    case WM_DESTROY:
      ReleaseSaverDirectDraw(*module);
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace lumio

extern "C" LRESULT CALLBACK ScreenSaverProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  using namespace lumio;
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  SaverModule* module = ModuleOfWindow(window);
  // An overlapped window gets WM_GETMINMAXINFO before WM_NCCREATE, when no module is stored yet.
  if (module == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      OnCreate(*module, window);
      break;
    case WM_DESTROY:
      OnDestroy(*module, window);
      break;
    case WM_SIZE:
      // In full screen the size comes from the DirectDraw or monitor set-up instead.
      if (module->windowMode) {
        const RECT area = ClientArea(window);
        OnOutputResize(module->context.outputs.front(), area.right, area.bottom);
      }
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
      // In a window the show behaves like any program: clicks and activation do not end it.
      if (module->windowMode) return DefWindowProcA(window, message, wParam, lParam);
      break;
    case WM_MOUSEMOVE:
      if (module->windowMode || module->context.settings.mouse == 1) {
        return DefWindowProcA(window, message, wParam, lParam);
      }
      break;
    default:
      break;
  }
  return DefaultSaverProc(window, message, wParam, lParam);
}
