// A private folder standing in for the Windows directory during one show: it holds the
// Lumio.ini the engine reads and writes, so the user's own settings are never touched.
#pragma once

#include <filesystem>
#include <string>

namespace lumio {

class SettingsFolder {
 public:
  SettingsFolder();  // a new empty folder under the system's temporary folder
  ~SettingsFolder();  // removes it with everything in it
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

  bool Created() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace lumio
