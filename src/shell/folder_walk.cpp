/*
 * Walks a folder tree one entry per call, with each depth's open search, path and record kept in
 * WalkState under its level. ChooseSearchPath sets the root and StartSearch resets the pass;
 * FindNextPictureFile is then called until it returns kWalkFinished. Files go through
 * ProbeListedFile, whose answer decides between accepting and calling again.
 */
#include "shell/folder_walk.h"

#include "shell/file_path.h"
#include "shell/folder_exclusion.h"
#include "shell/picture_probe.h"
#include "shell/shuffled_pass.h"

namespace lumio {
namespace {

struct SearchRoot {
  const std::string& path;
  int* count;
  int sub;
};

// Ends the search of the current level: at the root the walk is finished, below it the
// parent's search continues on the next call.
int LeaveLevel(WalkState& walk) {
  walk.searches[walk.level].reset();
  if (walk.level == 0) return kWalkFinished;
  --walk.level;
  return kWalkCallAgain;
}

// Enters a subfolder unless it would lie beyond the level tables or its path or pattern would
// not fit a path text; such folders are passed over.
void EnterSubfolder(WalkState& walk, const std::string& name) {
  if (walk.level + 1 >= kWalkLevels) return;
  std::string folder = JoinPath(walk.folderPaths[walk.level], name);
  std::string pattern = SearchPattern(folder);
  if (!FitsPathText(pattern)) return;
  ++walk.level;
  walk.folderPaths[walk.level] = std::move(folder);
  // One pattern serves all levels: it is read only to open a search, and the parent's is already
  // open when its subfolder replaces the text.
  walk.pattern = std::move(pattern);
  walk.searches[walk.level].reset();
  // Ids rise through the pass and are not reused after leaving a folder: the root is 0, the first
  // folder entered 1, the next 2.
  walk.folderIds[walk.level] = ++walk.foldersEntered;
  walk.listed[walk.level] = 0;
}

}  // namespace

void ChooseSearchPath(SaverContext& ctx) {
  Settings& s = ctx.settings;
  const SearchRoot roots[] = {
      {s.path1, &s.count1, s.sub1},
      {s.path2, &s.count2, s.sub2},
      {s.windowsDirectory, &s.count3, s.sub3},
  };
  for (int i = 0; i < 3; ++i) {
    if (!ctx.platform.Exists(roots[i].path)) continue;
    ctx.walk.folderPaths[0] = roots[i].path;
    ctx.walk.activePath = i + 1;
    ctx.engine.position = *roots[i].count;
    ctx.walk.subfolders = roots[i].sub != 0;
    return;
  }
}

void StartSearch(SaverContext& ctx) {
  ctx.walk.level = 0;
  ctx.walk.pattern = SearchPattern(ctx.walk.folderPaths[0]);
  ctx.walk.folderIds[0] = 0;
  ctx.walk.listed[0] = 0;
  ctx.walk.foldersEntered = 0;
  if (ctx.settings.order == 1) StartShuffledPass(ctx);
}

void CloseSearches(WalkState& walk) {
  for (auto& search : walk.searches) search.reset();
}

int FindNextPictureFile(SaverContext& ctx) {
  WalkState& walk = ctx.walk;
  std::unique_ptr<FolderSearch>& search = walk.searches[walk.level];
  if (!search) {
    if (FitsPathText(walk.pattern)) search = ctx.platform.StartFolderSearch(walk.pattern);
    // A folder that cannot be searched counts as finished, so the walk goes on in its parent.
    if (!search) return LeaveLevel(walk);
  }
  FolderEntry& entry = walk.records[walk.level];
  if (!search->Next(entry)) return LeaveLevel(walk);
  ++walk.entriesListed;
  ++walk.listed[walk.level];

  if (entry.isDirectory) {
    // The dot test also keeps out "." and "..", which would lead the walk back into itself or
    // above the root.
    if (!entry.name.starts_with('.') && walk.subfolders &&
        !IsFolderExcluded(ctx.settings.exclude, entry.name)) {
      EnterSubfolder(walk, entry.name);
    }
    return kWalkCallAgain;
  }

  // No value means the file is skipped silently; a nonzero code is reported through
  // TellPassedOver.
  const std::optional<int> probe = ProbeListedFile(ctx, walk.folderPaths[walk.level], entry.name);
  if (!probe) return kWalkCallAgain;
  if (*probe == 0) return kWalkAccepted;
  TellPassedOver(ctx, walk.format, RefusalStage::Probe, *probe);
  return kWalkCallAgain;
}

std::optional<int> ProbeListedFile(SaverContext& ctx, const std::string& folder,
                                   const std::string& name) {
  WalkState& walk = ctx.walk;
  std::string path = JoinPath(folder, name);
  if (!FitsPathText(path)) return std::nullopt;
  // Set before the type is looked up, so a file of no enabled type still replaces currentFile and
  // parts, while walk.format keeps its earlier value.
  walk.currentFile = std::move(path);
  walk.parts = SplitPath(walk.currentFile);
  const std::optional<PictureFormat> format =
      EnabledFormatOfExtension(ctx.settings, walk.parts.extension);
  if (!format) return std::nullopt;
  walk.format = *format;
  return ProbePictureFile(ctx, *format);
}

}  // namespace lumio
