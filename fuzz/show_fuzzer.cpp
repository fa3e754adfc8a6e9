// The show's tail for one file of any format: the walk's probe, the display driver, trim,
// working image and zoom, frame after frame on the same slots as the dispatch runs them (GIF
// images and movie frames in sequence). The file's type, the screen size and the pipeline
// settings come from the input, the file's bytes are the rest. Slot requests are kept to
// 4 MiB so that no single run spends seconds filling a huge declared picture; pictures up to
// the real cap are replayed separately in the Release build.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/folder_walk.h"
#include "shell/next_picture.h"
#include "shell/saver_context.h"
#include "support/fuzz_input.h"
#include "support/memory_platform.h"
#include "support/request_cap.h"

namespace {

constexpr const char* kExtensions[] = {".jpg", ".gif", ".bmp", ".rle", ".tif", ".mag", ".pcd",
                                       ".mov", ".avi", ".pct", ".dir", ".cst"};
constexpr int kMaxFrames = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::fuzz::FuzzInput in(data, size);
  lumio::fuzz::MemoryPlatform platform;
  lumio::SaverContext ctx(platform);
  ctx.slots.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  ctx.outputs.front().scaled.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  lumio::Settings& s = ctx.settings;
  const char* extension = kExtensions[in.Below(sizeof kExtensions / sizeof kExtensions[0])];
  lumio::OutputArea& screen = ctx.outputs.front().area;
  screen.width = 1 + static_cast<int>(in.Below(1280));
  screen.height = 1 + static_cast<int>(in.Below(1280));
  const uint8_t flags = in.Byte();
  s.trim = flags & 1;
  s.full = flags >> 1 & 1;
  s.shrink = flags >> 2 & 1;
  s.stretch = 1 + (flags >> 3 & 7) % 5;
  s.level = 1 + in.Below(64);
  for (int& on : s.typeSwitches) on = 1;
  s.path1 = "pictures";
  s.windowsDirectory = platform.WindowsDirectory();
  platform.AddFolder(s.path1);
  lumio::fuzz::MemoryEntry file;
  file.content = std::string(in.Rest());
  platform.Add(s.path1 + lumio::kPathSeparator + "picture" + extension, std::move(file));

  lumio::ChooseSearchPath(ctx);
  lumio::StartSearch(ctx);
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    if (lumio::NextPicture(ctx) == lumio::kShowFinished) break;
  }
  lumio::CloseSearches(ctx.walk);
  return 0;
}
