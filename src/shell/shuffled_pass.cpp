#include "shell/shuffled_pass.h"

#include <algorithm>
#include <utility>

#include "shell/file_path.h"
#include "shell/folder_walk.h"
#include "shell/format_table.h"
#include "shell/picture_probe.h"
#include "shell/saver_context.h"

namespace lumio {
namespace {

// SplitMix64: a small generator whose whole state is the seed, the same on every system.
uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Seeds are kept within the "seed" setting's range, 1 to INT_MAX (0: none saved).
uint32_t SeedOf(uint64_t value) {
  const auto seed = static_cast<uint32_t>(value & 0x7FFFFFFFu);
  return seed != 0 ? seed : 1;
}

// Places in a folder's listing that a pass entry can name; files further down are left out.
constexpr uint32_t kMostEntriesInAFolder = 1u << 24;

// Adds the file the walk accepted to the list; its probe's open file is not needed now.
void AddAcceptedFile(SaverContext& ctx) {
  ReleaseProbedFile(ctx);
  ShuffledPass& pass = ctx.walk.shuffled;
  const WalkState& walk = ctx.walk;
  const uint32_t folder = walk.folderIds[walk.level];
  const uint32_t entry = walk.listed[walk.level] - 1;
  if (entry >= kMostEntriesInAFolder) return;
  if (folder >= pass.folders.size()) pass.folders.resize(folder + 1);
  if (pass.folders[folder].empty()) pass.folders[folder] = walk.folderPaths[walk.level];
  PassEntry added{};
  added.folder = folder;
  added.entry = entry & 0xFFFFFFu;  // below kMostEntriesInAFolder
  added.format = static_cast<uint32_t>(walk.format) & 0xFFu;
  pass.entries.push_back(added);
}

// Walks on while the tick's budget lasts; true once the whole tree is in the list.
bool BuildList(SaverContext& ctx) {
  ShuffledPass& pass = ctx.walk.shuffled;
  const uint32_t start = ctx.platform.TickCount();
  for (;;) {
    const int r = FindNextPictureFile(ctx);
    if (r == kWalkAccepted) AddAcceptedFile(ctx);
    if (r == kWalkFinished) {
      pass.entries.shrink_to_fit();
      ShuffleEntries(pass.entries, pass.seed);
      pass.built = true;
      return true;
    }
    if (ctx.platform.TickCount() - start >= kPassOverBudgetMs) return false;
  }
}

// Makes the file of entry the current file again: its folder listed up to its place, its type
// switch and probe asked again. False when it is gone or no longer accepted.
bool FindAgain(SaverContext& ctx, const PassEntry& entry) {
  WalkState& walk = ctx.walk;
  const std::string& folder = walk.shuffled.folders[entry.folder];
  const std::string pattern = SearchPattern(folder);
  if (!FitsPathText(pattern)) return false;
  const std::unique_ptr<FolderSearch> search = ctx.platform.StartFolderSearch(pattern);
  if (!search) return false;
  FolderEntry found;
  for (uint32_t i = 0; i <= entry.entry; ++i) {
    if (!search->Next(found)) return false;
  }
  if (found.isDirectory) return false;
  const std::optional<int> probe = ProbeListedFile(ctx, folder, found.name);
  return probe && *probe == 0;
}

}  // namespace

void ShuffleEntries(std::vector<PassEntry>& entries, uint32_t seed) {
  uint64_t state = seed;
  for (size_t i = entries.size(); i > 1; --i) {
    const size_t j = static_cast<size_t>(NextRandom(state) % i);
    std::swap(entries[i - 1], entries[j]);
  }
}

void StartShuffledPass(SaverContext& ctx) {
  ShuffledPass& pass = ctx.walk.shuffled;
  pass.next = 0;
  if (pass.built) {
    // A new pass: a new order of the same list, from the walk order, so that the seed alone
    // names the order.
    uint64_t state = pass.seed;
    pass.seed = SeedOf(NextRandom(state));
    std::sort(pass.entries.begin(), pass.entries.end(), [](const PassEntry& a, const PassEntry& b) {
      return a.folder != b.folder ? a.folder < b.folder : a.entry < b.entry;
    });
    ShuffleEntries(pass.entries, pass.seed);
    return;
  }
  pass.entries.clear();
  pass.folders.clear();
  uint64_t state = ctx.platform.TickCount();
  pass.seed = ctx.settings.continued == 1 && ctx.settings.seed > 0
                  ? static_cast<uint32_t>(ctx.settings.seed)
                  : SeedOf(NextRandom(state));
}

int FindNextShuffledFile(SaverContext& ctx) {
  ShuffledPass& pass = ctx.walk.shuffled;
  if (!pass.built && !BuildList(ctx)) return kWalkCallAgain;
  if (pass.next >= pass.entries.size()) return kWalkFinished;
  const PassEntry& entry = pass.entries[pass.next++];
  // A single picture that passing over the saved count will not decode needs no listing of
  // its folder: resuming a large pass costs no folder search a picture. Multi-picture files
  // are opened, as their frames count.
  const auto format = static_cast<PictureFormat>(entry.format);
  if (ctx.engine.skipTarget > ctx.engine.found && !RowOf(format).frames) {
    ctx.walk.currentFile = pass.folders[entry.folder];
    ctx.walk.format = format;
    return kWalkAccepted;
  }
  return FindAgain(ctx, entry) ? kWalkAccepted : kWalkCallAgain;
}

}  // namespace lumio
