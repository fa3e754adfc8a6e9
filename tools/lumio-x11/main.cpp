// lumio-x11: the slide show on an X11 display, as a hack that XScreenSaver runs or in a window
// of its own. The settings come from Lumio.ini with the command line's options on top; at the
// end the file's own settings are saved with the run's report, as the Windows module saves
// them, the position only for a folder that is the file's own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/pictures_folder.h"
#include "platform/posix/posix_platform.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_window.h"
#include "present/gdi_presenter.h"
#include "shell/monitor_shows.h"
#include "shell/default_folder.h"
#include "shell/saver_context.h"
#include "shell/slide_show.h"
#include "shell/x11/hack_loop.h"
#include "shell/x11/hack_options.h"
#include "shell/x11/stop_signals.h"

namespace lumio {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumio-x11: %s\n", message.c_str());
  return 1;
}

int RunSaver(const HackOptions& options) {
  // First, so a stop that comes while the window is being set up still ends the run cleanly.
  const int stopFd = CatchStopSignals();
  std::string error;
  const auto window = X11Window::Open(options.target, options.windowId, error);
  if (!window) return Fail(error);
  X11Display display(window->Native(), window->Width(), window->Height());
  if (!display.Ready()) return Fail(display.Problem());
  if (!display.Frame().HasFont()) {
    std::fprintf(stderr, "lumio-x11: no caption font at %s\n", kDefaultCaptionFont);
  }

  PosixPlatform platform;
  Settings fromFile;
  LoadSettings(platform, fromFile);
  Settings run = fromFile;
  ApplyHackOptions(options, run);
  const bool folderGiven = std::ranges::any_of(options.paths, [](auto& p) { return !p.empty(); });
  if (!folderGiven && NamesNoFolderOfItsOwn(run)) {
    const std::string pictures = UserPicturesFolder();
    if (!pictures.empty()) {
      ShowFolderByDefault(run, pictures);
      std::fprintf(stderr, "lumio-x11: no folder set up; showing %s\n", pictures.c_str());
    }
  }
  SaverContext ctx(platform);
  DisplayPresenter presenter(display);
  if (options.trace) {
    ctx.passedOver = [](const std::string& path, const Refusal& refusal) {
      std::fprintf(stderr, "lumio-x11: cannot show %s: %s\n", path.c_str(),
                   RefusalMessage(refusal).c_str());
    };
  }
  // A window of its own over the whole screen follows the monitors; any other keeps one show.
  std::optional<MonitorShows> monitors;
  const std::vector<Rect> screens = options.target == WindowTarget::OwnFullScreen
                                        ? ListX11Monitors(window->Native())
                                        : std::vector<Rect>{};
  if (screens.size() >= 2) {
    monitors = CreateMonitorShows(ctx, display, window->Width(), window->Height(), screens, run);
  } else {
    AttachOutput(ctx.outputs.front(), &display, &presenter, window->Width(), window->Height());
    OnSaverCreate(ctx, run);
  }
  RunHack(ctx, monitors ? &*monitors : nullptr, *window, display, stopFd, options.trace, [&] {
    std::fprintf(stderr, "lumio-x11: nothing to show in %s\n", SearchRootsText(run).c_str());
  });
  if (monitors) {
    for (const auto& other : monitors->others) OnSaverDestroy(*other);
  }
  // The command line's settings were for this run only; the first show's position is saved.
  const Settings saved = SettingsToSave(fromFile, run, OnSaverDestroy(ctx));
  // One write of the settings file, so a stop signal is answered at once.
  platform.BeginProfileBatch();
  SaveSettings(platform, saved);
  platform.EndProfileBatch();
  return 0;
}

}  // namespace
}  // namespace lumio

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = lumio::ParseHackOptions(args, std::getenv("XSCREENSAVER_WINDOW"), error);
  if (!options) {
    std::fprintf(stderr, "lumio-x11: %s\n%s%s", error.c_str(), lumio::kHackUsage,
                 lumio::SettingOptionsUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s%s", lumio::kHackUsage, lumio::SettingOptionsUsage().c_str());
    return 0;
  }
  return lumio::RunSaver(*options);
}
