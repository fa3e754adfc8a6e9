// Path texts of the folder walk: joining, length limits, splitting and extension comparison.
#pragma once

#include <string>
#include <string_view>

#include "base/ascii_text.h"
#include "platform/unicode_text.h"
#include "shell/walk_state.h"

namespace lumio {

// folder + the system's path separator + name.
std::string JoinPath(std::string_view folder, std::string_view name);

// The search pattern of a folder: folder + separator + "*.*".
std::string SearchPattern(std::string_view folder);

// Whether a text fits a 260-character path text (at most 259 characters, counted in UTF-16
// units as the system counts them).
inline bool FitsPathText(std::string_view text) { return Utf16Length(text) <= kMaxPathLength; }

// A folder named on a command line as the walk wants a search root: absolute, normalised and
// without a trailing separator (as given when it cannot be made absolute).
std::string SearchRootOf(const std::string& folder);

// Splits a path into drive, folder, name and extension ("\" and "/" both separate folders).
PathParts SplitPath(std::string_view path);

}  // namespace lumio
