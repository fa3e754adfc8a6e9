// The "exclude" setting: folder-name patterns separated by ";", with "*" for any run of
// characters and "?" for one, compared without regard to ASCII case against a folder's own name.
// Users keep thumbnail caches, "@eaDir" folders, duplicates and private folders beside their
// pictures; the walk does not enter a folder that matches.
#pragma once

#include <string_view>

namespace lumio {

inline constexpr size_t kExcludeBufferSize = 260;  // the text keeps at most 259 characters

// Whether folderName matches one of the patterns. Spaces around a pattern are not part of it;
// empty patterns match nothing.
bool IsFolderExcluded(std::string_view patterns, std::string_view folderName);

}  // namespace lumio
