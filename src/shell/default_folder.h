// The folder a Linux front end shows when none is configured: a settings file whose search
// paths are only their default (the settings folder itself) names no pictures of the user's.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace lumio {

// Whether search paths 1 and 2 are their default, the third search root.
inline bool NamesNoFolderOfItsOwn(const Settings& settings) {
  return settings.path1 == settings.windowsDirectory &&
         settings.path2 == settings.windowsDirectory;
}

// Search paths 1 and 2 become folder, from its beginning (the saved counts belong to the
// settings folder).
inline void ShowFolderByDefault(Settings& settings, const std::string& folder) {
  settings.path1 = settings.path2 = folder;
  settings.count1 = settings.count2 = 0;
}

// The search roots as a list for a message: "A, B" without repeats or empty ones.
inline std::string SearchRootsText(const Settings& settings) {
  std::vector<const std::string*> listed;
  std::string text;
  for (const std::string* root : {&settings.path1, &settings.path2, &settings.windowsDirectory}) {
    if (root->empty() || std::ranges::any_of(listed, [&](auto* r) { return *r == *root; }))
      continue;
    listed.push_back(root);
    if (!text.empty()) text += ", ";
    text += *root;
  }
  return text;
}

}  // namespace lumio
