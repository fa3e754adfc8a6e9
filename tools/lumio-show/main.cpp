// lumio-show: the slide show without a screen. The real engine runs on the software display
// with a clock that moves 50 ms per timer tick, so nothing ever waits; every presented screen
// is written as a PNG file and named on standard output.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/framebuffer/framebuffer_display.h"
#include "platform/posix/pictures_folder.h"
#include "present/gdi_presenter.h"
#include "settings/settings.h"
#include "shell/default_folder.h"
#include "shell/file_path.h"
#include "shell/monitor_shows.h"
#include "shell/saver_context.h"
#include "shell/slide_show.h"
#include "show_options.h"
#include "simulated_clock.h"

namespace lumio {
namespace {

// Any start will do; a fixed one makes runs repeatable (its two low bits set the icon's path).
constexpr uint32_t kStartTick = 1000000;
// Ticks without a new frame after which a show that never reaches the idle icon is given up
// (about 14 simulated hours; passing over ten rejected entries per tick covers huge trees).
constexpr long kMaxTicksWithoutFrame = 1000000;

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumio-show: %s\n", message.c_str());
  return 1;
}

// The settings of the show: those of the given file (read, never written) or the defaults, with
// the folders of the command line as search paths 1 and 2.
bool ShowSettings(const ShowOptions& options, Platform& platform, Settings& settings,
                  std::string& error) {
  if (!options.iniFile.empty()) {
    std::error_code readError;
    const auto ini = std::filesystem::absolute(options.iniFile, readError);
    if (!readError && !std::filesystem::is_regular_file(ini, readError) && !readError) {
      readError = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (readError) {
      error = "cannot read " + options.iniFile + ": " + readError.message();
      return false;
    }
    LoadSettings(platform, settings, ini.string());
  }
  ApplySettingOverrides(options.settings, settings);
  if (options.paths.empty()) {
    if (NamesNoFolderOfItsOwn(settings)) {
      const std::string pictures = UserPicturesFolder();
      if (!pictures.empty()) {
        ShowFolderByDefault(settings, pictures);
        std::fprintf(stderr, "lumio-show: no folder given; showing %s\n", pictures.c_str());
      }
    }
    return true;
  }
  for (const std::string& path : options.paths) {
    if (!std::filesystem::is_directory(path)) {
      error = "no folder " + path;
      return false;
    }
  }
  std::string* roots[] = {&settings.path1, &settings.path2};
  for (size_t i = 0; i < 2; ++i) {
    *roots[i] = i < options.paths.size() ? SearchRootOf(options.paths[i]) : "";
  }
  return true;
}

std::string FramePath(const std::string& outDir, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", frame);
  return (std::filesystem::path(outDir) / name).string();
}

int RunShow(const ShowOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(options.outDir, error);
  if (error) return Fail("cannot create " + options.outDir + ": " + error.message());
  SimulatedClockPlatform platform(kStartTick);
  Settings settings;
  std::string problem;
  if (!ShowSettings(options, platform, settings, problem)) return Fail(problem);

  // The screen is the rectangle around the monitors, its corner (0, 0).
  Rect screen{0, 0, options.width, options.height};
  std::vector<Rect> monitors;
  if (!options.screens.empty()) {
    screen = Rect{};
    for (const Rect& r : options.screens) screen = Union(screen, r);
    for (const Rect& r : options.screens) {
      monitors.push_back({r.left - screen.left, r.top - screen.top, r.right - screen.left,
                          r.bottom - screen.top});
    }
  }
  const int width = screen.right - screen.left, height = screen.bottom - screen.top;
  FramebufferDisplay display(width, height);
  if (!display.HasFont()) {
    std::fprintf(stderr, "lumio-show: no caption font at %s\n", kDefaultCaptionFont);
  }
  SaverContext ctx(platform);
  ctx.passedOver = [](const std::string& path, const Refusal& refusal) {
    std::fprintf(stderr, "lumio-show: cannot show %s: %s\n", path.c_str(),
                 RefusalMessage(refusal).c_str());
  };
  MonitorShows shows = CreateMonitorShows(ctx, display, width, height, monitors, settings);
  // Once the last picture has had its interval (its fade and motion drawn), not as soon as
  // the pass has ended.
  const auto idle = [](const SaverContext& show) {
    return IsShowingIdleIcon(show) && !show.engine.holdingLastPicture;
  };
  const auto showingIdleIcon = [&] {
    bool all = idle(ctx);
    for (const auto& other : shows.others) all = all && idle(*other);
    return all;
  };

  const auto wallStart = std::chrono::steady_clock::now();
  int frames = 0;      // the screens written
  int drawn = 0;       // pictures drawn on them
  long ticksWithoutFrame = 0;
  uint32_t firstFrameMs = 0;  // simulated time from the start to the first presented frame
  // The steps of a fade or of pan and zoom come between the ticks, each when it is due, as
  // the front ends' faster timers bring them.
  const auto msUntilStep = [&]() -> std::optional<uint32_t> {
    std::optional<uint32_t> wait;
    const auto consider = [&](const SaverContext& show) {
      if (FastStepsWanted(show)) wait = std::min(wait.value_or(UINT32_MAX), MsUntilTransitionStep(show));
    };
    consider(ctx);
    for (const auto& other : shows.others) consider(*other);
    return wait;
  };
  uint32_t sinceTick = kTickPeriodMs;  // the first tick is due at once
  while (frames < options.frames && !showingIdleIcon()) {
    const std::optional<uint32_t> step = msUntilStep();
    const uint32_t untilTick = kTickPeriodMs - sinceTick;
    if (step && *step < untilTick) {
      platform.Advance(*step);
      sinceTick += *step;
      StepTransitions(ctx);
      for (const auto& other : shows.others) StepTransitions(*other);
    } else {
      platform.Advance(untilTick);
      sinceTick = 0;
      SlideShowTick(ctx);
      for (const auto& other : shows.others) SlideShowTick(*other);
    }
    if (display.PresentedFrames() == drawn) {
      if (++ticksWithoutFrame > kMaxTicksWithoutFrame) break;
      continue;
    }
    ticksWithoutFrame = 0;
    if (frames == 0) firstFrameMs = platform.TickCount() - kStartTick;
    drawn = display.PresentedFrames();
    ++frames;
    const std::string path = FramePath(options.outDir, frames);
    if (!display.WritePng(path)) return Fail("cannot write " + path);
    std::printf("frame %04d: %s\n", frames, ctx.settings.last.c_str());
    std::fflush(stdout);
  }
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const uint64_t listed = ctx.walk.entriesListed;
  for (const auto& other : shows.others) OnSaverDestroy(*other);
  OnSaverDestroy(ctx);  // nothing of the run is saved
  std::fprintf(stderr, "lumio-show: %d frame%s, %s", frames, frames == 1 ? "" : "s",
               showingIdleIcon() ? "ended with the idle icon" : "stopped");
  if (frames == 0) {
    std::fprintf(stderr, "; nothing to show in %s", SearchRootsText(settings).c_str());
  } else {
    std::fprintf(stderr, "; first frame after %u.%02u s of simulated time", firstFrameMs / 1000,
                 firstFrameMs % 1000 / 10);
  }
  // Files and folders the walk listed, against the real time the run took: the walk's speed
  // on this disk, which simulated time does not show.
  std::fprintf(stderr, "; %llu entries walked in %.3f s, %.0f per second",
               static_cast<unsigned long long>(listed), wallSeconds,
               wallSeconds > 0 ? static_cast<double>(listed) / wallSeconds : 0.0);
  std::fputc('\n', stderr);
  return 0;
}

}  // namespace
}  // namespace lumio

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = lumio::ParseShowOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "lumio-show: %s\n%s%s", error.c_str(), lumio::kShowUsage,
                 lumio::SettingOptionsUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s%s", lumio::kShowUsage, lumio::SettingOptionsUsage().c_str());
    return 0;
  }
  return lumio::RunShow(*options);
}
