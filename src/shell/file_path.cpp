/*
 * Joins and splits the path texts of the folder walk. JoinPath adds its separator without looking
 * at the end of the folder, so SearchRootOf strips trailing ones first: "C:\" becomes "C:", and
 * its pattern "C:\*.*".
 */
#include "shell/file_path.h"

#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace lumio {

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, kPathSeparator).append(name);
  return path;
}

std::string SearchPattern(std::string_view folder) { return JoinPath(folder, "*.*"); }

std::string SearchRootOf(const std::string& folder) {
  std::error_code error;
  std::string root = std::filesystem::absolute(folder, error).lexically_normal().string();
  // On failure the folder is used as given, but still loses its trailing separators below.
  if (error) root = folder;
  while (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  return root;
}

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  const size_t lastSeparator = path.find_last_of("\\/");
  std::string_view file = path;
  if (lastSeparator != std::string_view::npos) {
    parts.folder = path.substr(0, lastSeparator + 1);
    file = path.substr(lastSeparator + 1);
  }
  // Only the file part is searched, so a dot in a folder name starts no extension:
  // "C:\a.b\x.tar.gz" gives "C:", "\a.b\", "x.tar" and ".gz".
  const size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) {
    parts.name = file.substr(0, dot);
    parts.extension = file.substr(dot);
  } else {
    parts.name = file;
  }
  return parts;
}

}  // namespace lumio
