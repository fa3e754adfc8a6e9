// The module's process-wide state: one instance, made by the start-up code and reached by the
// window procedure through the saver window's user data.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "present/direct_draw_presenter.h"
#include "present/gdi_presenter.h"
#include "present/win32/direct_draw_screen.h"
#include "present/win32/gdi_display.h"
#include "shell/pointer_anchor.h"
#include "shell/saver_context.h"

namespace lumio {

inline constexpr char kSaverClassName[] = "WindowsScreenSaverClass";
inline constexpr char kSaverTitle[] = "Lumio";

// A window on a monitor other than the saver window's: black, or drawn on by an output.
struct MonitorWindow {
  HWND window = nullptr;
  std::unique_ptr<GdiDisplay> display;
  std::unique_ptr<DisplayPresenter> presenter;
};

struct SaverModule {
  explicit SaverModule(Platform& platform) : context(platform) {}
  SaverModule(const SaverModule&) = delete;
  SaverModule& operator=(const SaverModule&) = delete;

  HINSTANCE instance = nullptr;
  HWND window = nullptr;  // the saver window, once created: the show's output

  // String resources 1007, 1001 and 1002. Only the section name is compared with anything; the
  // settings store names its file and section itself.
  std::string sectionName;
  std::string settingsFileName;
  std::string saverKeyText;
  // Empty, except on the window-mode path, which loads the section name into it; the window
  // created next runs in window mode when the two agree.
  std::string windowModeMarker;
  bool windowMode = false;

  // The activation state is not kept: the message loop sleeps whenever its queue is empty,
  // active or not, so nothing would read it.
  PointerAnchor pointer;  // the cursor position at the first mouse move

  std::unique_ptr<GdiDisplay> display;  // the saver window's surface while it exists
  std::unique_ptr<DisplayPresenter> gdiPresenter;  // draws on display
  // The "ddraw" setting at the window's creation; cleared when the library cannot be loaded.
  bool directDrawWanted = false;
  std::unique_ptr<DirectDrawScreen> directDraw;  // from the set-up until the window goes
  DirectDrawSession directDrawSession;
  std::unique_ptr<DirectDrawPresenter> directDrawPresenter;  // presents once the set-up is ready
  // The module's own settings record: what the dialog edits, what the engine is handed at the
  // window's creation, and what is saved, with the engine's report, at its destruction.
  Settings settings;
  SaverContext context;  // the show of the saver window, the primary monitor's
  // Full screen on several monitors: the windows on the others, and (a show on each monitor)
  // their shows, which share nothing with the first but the platform.
  std::vector<MonitorWindow> monitorWindows;
  std::vector<std::unique_ptr<SaverContext>> otherShows;
};

// Loads string resources 1007, 1001 and 1002 into the module's texts.
void LoadModuleTexts(SaverModule& module);

// The module a saver window belongs to; null before the window's creation message.
inline SaverModule* ModuleOfWindow(HWND window) {
  return reinterpret_cast<SaverModule*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace lumio
