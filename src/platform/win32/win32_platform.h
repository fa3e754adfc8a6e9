// The platform on Windows: the Win32 API itself.
#pragma once

#include <string>

#include "platform/platform.h"

namespace lumio {

class Win32Platform : public Platform {
 public:
  // A non-empty settingsDirectory stands in for the Windows directory: profile file names
  // without a folder are looked up there, and WindowsDirectory() answers it. Tests use it to
  // work in a folder of their own; the module uses the real Windows directory.
  explicit Win32Platform(std::string settingsDirectory = {});

  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path) override;
  bool Exists(std::string_view path) override;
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

 private:
  std::string ProfileFile(std::string_view file) const;
  std::string settingsDirectory_;
};

}  // namespace lumio
