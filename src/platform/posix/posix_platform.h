// The platform on POSIX systems.
//
// Paths: "\" and "/" both separate folders, so the engine's "folder\*.*" patterns and
// Windows-style relative paths work; a path is otherwise taken as it stands (no drive letters).
// The Windows directory is a per-user folder: $XDG_CONFIG_HOME/lumio, or ~/.config/lumio when
// XDG_CONFIG_HOME is unset; it holds Lumio.ini. Private-profile files are rewritten through a
// temporary file in the same folder that is renamed over the old one, so an interrupted save
// leaves either the old or the new file whole.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace lumio {

class PosixPlatform : public Platform {
 public:
  // An empty windowsDirectory selects the per-user folder described above.
  explicit PosixPlatform(std::string windowsDirectory = {});

  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path) override;
  bool Exists(std::string_view path) override;
  std::optional<CalendarTime> ModificationTime(std::string_view path) override;
  std::unique_ptr<FolderSearch> StartFolderSearch(std::string_view pattern) override;
  std::string ReadProfileText(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::string_view file,
                               size_t bufferSize) override;
  int ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                    std::string_view file) override;
  bool WriteProfileText(std::string_view section, std::string_view key,
                          std::string_view value, std::string_view file) override;
  std::string WindowsDirectory() override;
  uint32_t TickCount() override;

  // Profile writes between these two calls change the files' text in memory only (reads see
  // them); the end writes each changed file once. Saving every setting then costs one file
  // replacement instead of one per key, which matters to a saver told to stop. False when a
  // file could not be written.
  void BeginProfileBatch();
  bool EndProfileBatch();

 private:
  std::string ProfilePath(std::string_view file);
  // The file's text: the batch's copy while one is open, otherwise what is on disk.
  std::optional<std::string> ProfileFileText(const std::string& path);
  std::string windowsDirectory_;
  bool batching_ = false;
  std::map<std::string, std::string> batch_;  // file path -> its new text
};

// A path with every "\" turned into "/".
std::string ToPosixPath(std::string_view path);

}  // namespace lumio
