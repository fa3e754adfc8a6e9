// Start-up of the module: the run mode from the command line, the saver window and the
// message loop.
#include <windows.h>

#include "platform/platform.h"
#include "resource_ids.h"
#include "settings/win32/config_dialog.h"
#include "shell/win32/command_line.h"
#include "shell/win32/saver_windows.h"

namespace lumio {
namespace {

// Runs until the quit message. The loop sleeps in GetMessage whenever the queue is empty, in
// every mode: the 50 ms timer wakes it for each tick of the show, and input arrives as messages.
int RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 0;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void RunConfigurationOnly(SaverModule& module, uintptr_t ownerNumber) {
  HWND owner = reinterpret_cast<HWND>(ownerNumber);
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  ConfigDialogTarget dialog{module.instance, module.context.platform, module.settings};
  RunConfigureDialog(dialog, owner);
}

}  // namespace

int SaverMain(SaverModule& module, HINSTANCE instance, HINSTANCE previousInstance,
              std::string_view commandText, int showState) {
  if (previousInstance != nullptr || FindWindowA(kSaverClassName, nullptr) != nullptr) return 0;
  module.instance = instance;
  LoadModuleTexts(module);
  const SaverCommand command = ClassifyCommand(commandText);
  switch (command.mode) {
    case RunMode::FullScreen:
      if (CreateSaverWindow(module, showState) == 0) return 0;
      break;
    case RunMode::Configure:
      RunConfigurationOnly(module, command.ownerWindow);
      return 0;
    case RunMode::Preview:
      return 0;
    case RunMode::Windowed:
      module.windowModeMarker = module.sectionName;
      if (CreateWindowedSaver(module, showState) == 0) return 0;
      break;
  }
  return RunMessageLoop();
}

}  // namespace lumio

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int) {
  lumio::SaverModule module(lumio::NativePlatform());
  return lumio::SaverMain(module, instance, previousInstance, lumio::CommandTail(GetCommandLineA()),
                          SW_SHOWDEFAULT);
}
