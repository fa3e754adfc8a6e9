// The folder walk, the probes and the display drivers over a tree built from the input: deep
// folders, long names of every byte, files of every type that vanish before they are opened or
// read short. The engine's dispatch step runs until the walk is finished, as the show runs it,
// with the type switches, subfolder flags and saved position taken from the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/memory_platform.h"
#include "support/request_cap.h"
#include "support/fuzz_input.h"
#include "shell/folder_walk.h"
#include "shell/next_picture.h"
#include "shell/saver_context.h"

namespace {

using lumio::fuzz::FuzzInput;
using lumio::fuzz::MemoryEntry;
using lumio::fuzz::MemoryPlatform;

constexpr const char* kExtensions[] = {".jpg", ".jpeg", ".gif", ".bmp", ".b", ".glt", ".ibm",
                                       ".amp", ".dib", ".rle", ".tif", ".tiff", ".mag",
                                       ".pcd", ".mov", ".avi", ".pct", ".pict", ".dir", ".dxr",
                                       ".cst", ".cxt", ".JPG", ""};
constexpr int kMaxEntries = 64;
constexpr int kMaxCalls = 4000;

// A name of the input's bytes (never a separator, which no folder search answers) and one of
// the known extensions; long names run past the path limit.
std::string EntryName(FuzzInput& in) {
  std::string name = in.Text(in.Below(4) == 0 ? 300 : in.Below(12));
  for (char& c : name)
    if (c == lumio::kPathSeparator || c == '\0') c = '_';
  return name + kExtensions[in.Below(sizeof kExtensions / sizeof kExtensions[0])];
}

void BuildTree(FuzzInput& in, MemoryPlatform& platform, const std::string& root) {
  platform.AddFolder(root);
  std::string folder = root;
  for (int i = 0; i < kMaxEntries && !in.Empty(); ++i) {
    switch (in.Below(5)) {
      case 0: {  // a subfolder, entered: later entries go into it
        folder += lumio::kPathSeparator + EntryName(in);
        platform.AddFolder(folder);
        break;
      }
      case 1:  // back to the parent
        if (folder != root) folder.resize(folder.rfind(lumio::kPathSeparator));
        break;
      default: {
        MemoryEntry file;
        const uint8_t flags = in.Byte();
        file.vanished = (flags & 7) == 1;
        file.readsShort = (flags & 7) == 2;
        const std::string name = EntryName(in);
        file.content = in.Text(in.U16());
        platform.Add(folder + lumio::kPathSeparator + name, std::move(file));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  MemoryPlatform platform;
  lumio::SaverContext ctx(platform);
  ctx.slots.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  ctx.outputs.front().scaled.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  lumio::Settings& s = ctx.settings;
  const uint32_t switches = in.Byte() | in.Byte() << 8 | in.Byte() << 16;
  for (size_t i = 0; i < s.typeSwitches.size(); ++i)
    s.typeSwitches[i] = static_cast<int>(~switches >> i & 1);
  s.sub1 = in.Byte() & 1;
  s.trim = in.Byte() & 1;
  s.count1 = in.Below(8);
  s.path1 = "pictures";
  s.windowsDirectory = platform.WindowsDirectory();
  BuildTree(in, platform, s.path1);

  ctx.outputs.front().area = lumio::OutputArea{320, 240, lumio::Rect{}};
  lumio::ChooseSearchPath(ctx);
  if (ctx.walk.activePath == 0) return 0;
  lumio::StartSearch(ctx);
  for (int calls = 0; calls < kMaxCalls; ++calls) {
    if (lumio::NextPicture(ctx) == lumio::kShowFinished) break;
  }
  lumio::CloseSearches(ctx.walk);
  return 0;
}
