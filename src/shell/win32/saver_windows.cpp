/*
 * Creates the saver window, full screen or as an ordinary window, and runs the show from a timer.
 * Both creation functions register the class, create the window, whose WM_CREATE handling runs
 * before CreateWindowExA returns, and arm the timer last; they return 0 when no window was made.
 * From then on SaverTimerProc advances the module's shows, and PostCloseIfRequested turns a
 * request to end into WM_CLOSE.
 */
#include "shell/win32/saver_windows.h"

#include <utility>

#include "resource_ids.h"
#include "settings/win32/config_dialog.h"
#include "shell/slide_show.h"
#include "shell/win32/monitor_layout.h"
#include "shell/win32/saver_direct_draw.h"

namespace lumio {
namespace {

constexpr UINT kFullScreenClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
constexpr UINT kWindowedClassStyle = CS_VREDRAW | CS_HREDRAW;
constexpr UINT_PTR kTickTimerId = 0;

// LoadStringA counts the terminating zero in capacity, so 13 leaves room for 12 characters and a
// longer text is cut. A missing resource gives length 0 and an empty text.
std::string LoadResourceText(HINSTANCE instance, UINT id, int capacity) {
  std::string text(static_cast<size_t>(capacity), '\0');
  const int length = LoadStringA(instance, id, text.data(), capacity);
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return text;
}

bool RegisterSaverClass(const SaverModule& module, UINT style) {
  WNDCLASSA windowClass{};
  windowClass.style = style;
  windowClass.lpfnWndProc = ScreenSaverProc;
  windowClass.hInstance = module.instance;
  windowClass.hIcon = LoadIconA(module.instance, MAKEINTRESOURCEA(IDI_LUMIO));
  windowClass.hCursor = nullptr;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kSaverClassName;
  return RegisterClassA(&windowClass) != 0;
}

void CALLBACK SaverTimerProc(HWND window, UINT, UINT_PTR, DWORD) {
  SaverModule* module = ModuleOfWindow(window);
  if (module == nullptr) return;
  SlideShowTick(module->context);
  // PostCloseIfRequested looks only at the first show's flag, so a request from another monitor's
  // show is carried over to it.
  if (TickOtherShows(*module)) module->context.engine.closeRequested = true;
  PostCloseIfRequested(*module, window);
}

void ArmTickTimer(HWND window) {
  SetTimer(window, kTickTimerId, kTickPeriodMs, SaverTimerProc);
}

}  // namespace

void LoadModuleTexts(SaverModule& module) {
  module.sectionName = LoadResourceText(module.instance, IDS_INI_SECTION, 40);
  module.settingsFileName = LoadResourceText(module.instance, IDS_INI_FILE, 13);
  module.saverKeyText = LoadResourceText(module.instance, IDS_APP_NAME, 22);
}

void StopTickTimer(HWND window) { KillTimer(window, kTickTimerId); }

void PostCloseIfRequested(SaverModule& module, HWND window) {
  // The exchange makes one request post one message. Posting lets the current handler finish
  // before WM_CLOSE leads to the window's destruction.
  if (std::exchange(module.context.engine.closeRequested, false)) {
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

int CreateSaverWindow(SaverModule& module, int showState) {
  if (!RegisterSaverClass(module, kFullScreenClassStyle)) return 0;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, kSaverClassName, kSaverTitle,
                                WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, module.instance, &module);
  if (window == nullptr) return 0;
  module.window = window;
  ShowWindow(window, showState);
  SetFocus(window);
  ShowCursor(FALSE);
  // SetUpMonitors has to know whether DirectDraw presents, so it comes second. If this call
  // destroyed the window, 1 is still returned and the quit message already queued ends the message
  // loop.
  SetUpSaverDirectDraw(module);
  SetUpMonitors(module);
  ArmTickTimer(window);
  return 1;
}

int CreateWindowedSaver(SaverModule& module, int showState) {
  if (!RegisterSaverClass(module, kWindowedClassStyle)) return 0;
  ConfigDialogTarget dialog{module.instance, module.context.platform, module.settings};
  if (RunConfigureDialog(dialog, nullptr) != 1) return 0;
  HWND window = CreateWindowExA(0, kSaverClassName, kSaverTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                module.instance, &module);
  if (window == nullptr) return 0;
  module.window = window;
  ShowWindow(window, showState);
  SetFocus(window);
  ArmTickTimer(window);
  return 1;
}

}  // namespace lumio
