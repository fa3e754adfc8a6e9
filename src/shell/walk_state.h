// State of the folder walk: the 32-level tables of folder paths and open searches, the active
// search path, and the accepted file with its path split into parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "shell/picture_format.h"
#include "shell/shuffled_pass.h"

namespace lumio {

inline constexpr int kWalkLevels = 32;
// Path texts hold 260 characters with the terminating zero: paths keep at most 259.
inline constexpr size_t kMaxPathLength = 259;

// A file path split like the C run time's _splitpath: "C:", "\PICS\", "A", ".JPG".
struct PathParts {
  std::string drive;
  std::string folder;
  std::string name;
  std::string extension;  // with its dot; empty when the name has none
};

// One picture the walk led to: its file and, in a multi-picture file, its frame (from 1; 1 for
// a single-picture file). Enough to find the picture again, as a list of shown pictures would.
struct WalkEntry {
  std::string path;
  PictureFormat format = PictureFormat::Bmp;
  int frame = 0;

  bool operator==(const WalkEntry&) const = default;
};

struct WalkState {
  int activePath = 0;  // 1..3 for path 1, path 2, the Windows directory; 0 = none exists
  bool subfolders = false;
  int level = 0;
  std::array<std::string, kWalkLevels> folderPaths;  // level 0 holds the root
  std::array<std::unique_ptr<FolderSearch>, kWalkLevels> searches;  // null = none started
  std::array<FolderEntry, kWalkLevels> records;  // the last entry found at each level
  std::string pattern;                            // the next folder to search + "\*.*"
  std::string currentFile;                        // the accepted file
  PathParts parts;
  PictureFormat format = PictureFormat::Bmp;  // the accepted file's format
  uint64_t entriesListed = 0;  // folder entries the searches answered in this run
  // Where the accepted file stands: the folder of each level numbered in the order the pass
  // entered it (the root is 0), and the entries each level's search has answered so far.
  std::array<uint32_t, kWalkLevels> folderIds{};
  std::array<uint32_t, kWalkLevels> listed{};
  uint32_t foldersEntered = 0;
  ShuffledPass shuffled;  // with "order" 1
};

}  // namespace lumio
