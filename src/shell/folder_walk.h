// The folder walk: chooses the search root, walks its tree depth first with the system's folder
// search, and accepts one file per call whose type switch is on and whose probe succeeds.
#pragma once

#include <optional>
#include <string>

#include "shell/saver_context.h"

namespace lumio {

// Results of FindNextPictureFile.
inline constexpr int kWalkAccepted = 1;
inline constexpr int kWalkFinished = 0;
inline constexpr int kWalkCallAgain = -1;

// The first of path 1, path 2 and the Windows directory that exists becomes the root at level
// 0 and the active path; the engine's position becomes that path's count and the subfolder
// flag its "sub" setting. Nothing changes when none exists.
void ChooseSearchPath(SaverContext& ctx);

// Starts a pass over the root: level 0, pattern root + "\*.*".
void StartSearch(SaverContext& ctx);

// Closes every open folder search.
void CloseSearches(WalkState& walk);

// 1: a file was accepted (current file, its parts, its format and its probe results are set);
// 0: the walk of the root is finished; -1: an entry was turned away or a folder entered or
// left, call again.
int FindNextPictureFile(SaverContext& ctx);

// Makes the file name of folder the walk's current file when its path fits and its type's
// switch is on, and probes it: the probe's answer (0: accepted), or nothing when the file is
// no picture to look at.
std::optional<int> ProbeListedFile(SaverContext& ctx, const std::string& folder,
                                   const std::string& name);

}  // namespace lumio
