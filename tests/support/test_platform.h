// Helpers shared by the test suites: a temporary folder, the system's own platform pointed at
// a settings folder of the test's, and a clock the test moves by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace lumio::test {

// A new empty folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the platform spells paths ("\" on Windows), in UTF-8.
  std::string Native() const;
  // Writes bytes to a file below the folder (creating folders on the way; relative is UTF-8);
  // returns its path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// The real platform of this build (POSIX or Win32) with settingsFolder standing in for the
// Windows directory.
std::unique_ptr<Platform> MakeSystemPlatform(const std::string& settingsFolder);

// Forwards everything to another platform but answers TickCount from a value the test sets.
class ManualClockPlatform : public Platform {
 public:
  explicit ManualClockPlatform(Platform& inner) : inner_(inner) {}
  void SetTick(uint32_t tick) { tick_ = tick; }
  void Advance(uint32_t ms) { tick_ += ms; }

  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path) override {
    return inner_.OpenForReading(path);
  }
  bool Exists(std::string_view path) override { return inner_.Exists(path); }
  std::optional<CalendarTime> ModificationTime(std::string_view path) override {
    return inner_.ModificationTime(path);
  }
  std::unique_ptr<FolderSearch> StartFolderSearch(std::string_view pattern) override {
    return inner_.StartFolderSearch(pattern);
  }
  std::string ReadProfileText(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::string_view file,
                               size_t bufferSize) override {
    return inner_.ReadProfileText(section, key, defaultValue, file, bufferSize);
  }
  int ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                    std::string_view file) override {
    return inner_.ReadProfileInt(section, key, defaultValue, file);
  }
  bool WriteProfileText(std::string_view section, std::string_view key,
                          std::string_view value, std::string_view file) override {
    return inner_.WriteProfileText(section, key, value, file);
  }
  std::string ProfileSavePath(std::string_view file) override {
    return inner_.ProfileSavePath(file);
  }
  std::string WindowsDirectory() override { return inner_.WindowsDirectory(); }
  uint32_t TickCount() override { return tick_; }

 private:
  Platform& inner_;
  uint32_t tick_ = 0;
};

// The whole content of a file (path in UTF-8), or "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace lumio::test
