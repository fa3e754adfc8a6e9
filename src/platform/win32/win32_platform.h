// The platform on Windows: the Win32 API itself.
#pragma once

#include <string>

#include "platform/platform.h"

namespace lumio {

class Win32Platform : public Platform {
 public:
  // A non-empty windowsDirectory stands in for the Windows directory (tests work in a folder of
  // their own; the module uses the real one). A non-empty userFolder keeps the profile files
  // per user: a name without a folder is read from userFolder when the file exists there and
  // from the Windows directory otherwise (so older installations keep their settings), and is
  // always written in userFolder, which the first write makes. Without a userFolder the files
  // live in the Windows directory.
  explicit Win32Platform(std::string windowsDirectory = {}, std::string userFolder = {});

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
  std::string ProfileSavePath(std::string_view file) override;
  std::string WindowsDirectory() override;
  uint32_t TickCount() override;

 private:
  // The file reads of file go to, and the file writes go to (made ready for the write).
  std::string ProfileReadPath(std::string_view file);
  std::string ProfileWritePath(std::string_view file);
  std::string windowsDirectory_;
  std::string userFolder_;
};

// The per-user folder of the module's settings: "Lumio" in the user's application-data folder
// (%APPDATA%), or "" when the system names none.
std::string UserSettingsFolder();

}  // namespace lumio
