/*
 * Spreads a full-screen show over several monitors, then drives and ends what it put there.
 * SetUpMonitors lists the monitors, lets PlanMonitors divide them, and widens the saver window,
 * adds black windows, adds outputs to the first show or starts separate shows. The added windows
 * pass input to ScreenSaverProc under the saver window's handle, so one procedure decides what
 * ends the run. Commands and ticks go through SendSaverCommand and TickOtherShows until
 * ReleaseMonitors takes the additions down.
 */
#include "shell/win32/monitor_layout.h"

#include <utility>

#include "resource_ids.h"
#include "shell/monitor_plan.h"
#include "shell/slide_show.h"
#include "shell/win32/saver_windows.h"

namespace lumio {
namespace {

constexpr char kMonitorClassName[] = "LumioMonitorWindow";

// Inserting the primary at the front makes the result independent of the enumeration order: B,
// primary, C is listed as primary, B, C. TRUE keeps the enumeration going, so a monitor that
// cannot be queried is left out without losing those after it.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  auto& monitors = *reinterpret_cast<std::vector<Rect>*>(list);
  const RECT& r = info.rcMonitor;
  const Rect area{r.left, r.top, r.right, r.bottom};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    monitors.insert(monitors.begin(), area);
  } else {
    monitors.push_back(area);
  }
  return TRUE;
}

// Input on a monitor window is input on the saver window; a click does not take the keyboard
// from it.
LRESULT CALLBACK MonitorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  SaverModule* module = ModuleOfWindow(window);
  if (module != nullptr && module->window != nullptr) {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_MOUSEMOVE:
        // The saver window's handle replaces this window's own, so a close request raised by the
        // input is posted to the saver window.
        return ScreenSaverProc(module->window, message, wParam, lParam);
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      case WM_SYSCOMMAND:
        // For example, 0xF062 & 0xFFF0 gives 0xF060, SC_CLOSE. Swallowing it keeps a monitor
        // window from being closed on its own; ReleaseMonitors destroys it directly.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
      default:
        break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMonitorClass(HINSTANCE instance) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = MonitorWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kMonitorClassName;
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A black topmost window over area, shown without taking the focus; null on failure.
MonitorWindow* AddMonitorWindow(SaverModule& module, const Rect& area) {
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMonitorClassName, kSaverTitle,
                                WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                module.instance, &module);
  if (window == nullptr) return nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  // Growing the vector can move its entries, so the returned pointer holds only until the next
  // call. The display and presenter an output points to stay put, as each entry owns them through
  // unique_ptr.
  MonitorWindow& added = module.monitorWindows.emplace_back();
  added.window = window;
  return &added;
}

// The output of a monitor window, drawn through GDI.
void AttachMonitorWindow(SaverModule& module, MonitorWindow& monitor, Output& output,
                         const Rect& area) {
  monitor.display = std::make_unique<GdiDisplay>(
      monitor.window, LoadIconA(module.instance, MAKEINTRESOURCEA(IDI_LUMIO)));
  monitor.presenter = std::make_unique<DisplayPresenter>(*monitor.display);
  AttachOutput(output, monitor.display.get(), monitor.presenter.get(), area.right - area.left,
               area.bottom - area.top);
  OnOutputResize(output, area.right - area.left, area.bottom - area.top);
}

// The span: the saver window and its one output across every monitor.
void SpanSaverWindow(SaverModule& module, const Rect& area) {
  SetWindowPos(module.window, HWND_TOPMOST, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOACTIVATE);
  // Outside window mode ScreenSaverProc ignores WM_SIZE, so the output is told its size here. For
  // monitors reaching from -1920 to 1920 the width is 1920 - (-1920) = 3840.
  OnOutputResize(module.context.outputs.front(), area.right - area.left, area.bottom - area.top);
}

}  // namespace

std::vector<Rect> ListMonitors() {
  std::vector<Rect> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

void SetUpMonitors(SaverModule& module) {
  // A failed DirectDraw set-up may already have destroyed the window while module.window still
  // holds its handle, hence IsWindow.
  if (module.window == nullptr || !IsWindow(module.window)) return;
  const std::vector<Rect> monitors = ListMonitors();
  if (monitors.size() < 2 || !RegisterMonitorClass(module.instance)) return;
  // Used only up to the plan: the emplace_back on outputs further down may move the element this
  // refers to.
  const OutputArea& primary = module.context.outputs.front().area;
  // DirectDraw's display mode is the primary monitor's alone.
  const bool directDraw = module.directDrawPresenter != nullptr;
  const MonitorPlan plan = PlanMonitors(module.settings.monitors, monitors,
                                        Rect{0, 0, primary.width, primary.height}, !directDraw);

  const Rect& first = plan.shows.front().outputs.front();
  if (first != monitors.front()) SpanSaverWindow(module, first);
  for (const Rect& area : plan.black) AddMonitorWindow(module, area);

  const std::vector<Rect>& sameShow = plan.shows.front().outputs;
  for (size_t i = 1; i < sameShow.size(); ++i) {
    MonitorWindow* monitor = AddMonitorWindow(module, sameShow[i]);
    if (monitor == nullptr) continue;
    Output& output = module.context.outputs.emplace_back();
    AttachMonitorWindow(module, *monitor, output, sameShow[i]);
  }
  for (size_t i = 1; i < plan.shows.size(); ++i) {
    const Rect& area = plan.shows[i].outputs.front();
    MonitorWindow* monitor = AddMonitorWindow(module, area);
    if (monitor == nullptr) continue;
    auto& show = module.otherShows.emplace_back(
        std::make_unique<SaverContext>(module.context.platform));
    AttachMonitorWindow(module, *monitor, show->outputs.front(), area);
    // The engine starts with the output it finds, so the window is attached first.
    OnSaverCreate(*show, SettingsOfMonitorShow(module.settings, static_cast<int>(i)));
  }
}

void SendSaverCommand(SaverModule& module, EngineCommand command) {
  OnSaverCommand(module.context, command);
  for (auto& show : module.otherShows) OnSaverCommand(*show, command);
}

bool TickOtherShows(SaverModule& module) {
  bool close = false;
  for (auto& show : module.otherShows) {
    SlideShowTick(*show);
    // Unlike a short-circuiting ||, |= runs the exchange even when close is already true, so a
    // later show's request is cleared too.
    close |= std::exchange(show->engine.closeRequested, false);
  }
  return close;
}

void ReleaseMonitors(SaverModule& module) {
  // The shows and the extra outputs hold plain pointers to displays and presenters in
  // monitorWindows, so they go first. The monitor windows have no owner, so the system does not
  // destroy them along with the saver window.
  for (auto& show : module.otherShows) OnSaverDestroy(*show);
  module.otherShows.clear();
  module.context.outputs.resize(1);
  for (MonitorWindow& monitor : module.monitorWindows) DestroyWindow(monitor.window);
  module.monitorWindows.clear();
}

}  // namespace lumio
