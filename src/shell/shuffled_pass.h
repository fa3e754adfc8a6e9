// Shuffled passes ("order" 1): every picture file of the active path once a pass, in an order
// drawn from a seed. The pass is a compact list of where each file stands in the walk (its
// folder's number and its place in that folder's listing, 8 bytes a file; one path a folder),
// built by the walk itself, so the subfolder and type switches, the probes and the folders
// left out decide what is in it. A file is found again by listing its folder. Frames of a
// multi-picture file stay together: the file is one entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

struct SaverContext;

struct PassEntry {
  uint32_t folder;     // the number of its folder in the walk
  uint32_t entry : 24;  // its place in the folder's listing, from 0
  uint32_t format : 8;  // its PictureFormat, so a single picture passed over is not looked up
};

struct ShuffledPass {
  bool built = false;
  std::vector<std::string> folders;  // by number; empty for folders without pictures
  std::vector<PassEntry> entries;    // in the order of the pass
  size_t next = 0;                   // the entry to show next
  uint32_t seed = 0;                 // of the pass in progress
};

// A new pass: the first one of a show builds the list (with the saved seed when "continued" is
// on and one was saved, else a new one); each later pass draws the next seed.
void StartShuffledPass(SaverContext& ctx);

// As FindNextPictureFile, over the pass: 1 the next file is the current file and accepted
// again by its probe, 0 the pass is over, -1 call again (the list is being built, within the
// tick's budget, or a file is no longer there).
int FindNextShuffledFile(SaverContext& ctx);

// The seed that puts entries (in walk order) into the pass's order.
void ShuffleEntries(std::vector<PassEntry>& entries, uint32_t seed);

}  // namespace lumio
