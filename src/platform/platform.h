// The operating-system services the saver relies on: reading files, searching folders,
// private-profile settings, the Windows directory and the tick count. The engine, the settings
// store and the drivers reach the OS only through this interface; win32/ implements it with the
// real API, posix/ with POSIX calls and an INI store that keeps private-profile semantics.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar_time.h"

namespace lumio {

// The separator of the paths this system shows its users. Both separators are accepted on
// POSIX; joining with the native one keeps captions and the last-file text readable there.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// An existing file opened for reading without sharing. Closed when destroyed.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Size in bytes (32-bit, as the saver never handles files of 4 GiB or more).
  virtual uint32_t Size() = 0;
  // Moves to an absolute offset from the start; false when the system refused.
  virtual bool Seek(uint32_t offset) = 0;
  // Reads up to count bytes and answers how many were read (0 at the end or on failure).
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;
};

struct FolderEntry {
  std::string name;
  bool isDirectory = false;
};

// A running search of one folder's entries, "." and ".." included: on Windows in the order the
// file system returns them, on POSIX in the byte order of the names. Closed when destroyed.
class FolderSearch {
 public:
  virtual ~FolderSearch() = default;
  // Fills entry with the next entry; false when there are no more.
  virtual bool Next(FolderEntry& entry) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Files and folders. Paths use "\" (the POSIX layer accepts "/" as well).
  virtual std::unique_ptr<ReadableFile> OpenForReading(std::string_view path) = 0;
  // Existence test: true for an existing file or folder.
  virtual bool Exists(std::string_view path) = 0;
  // When the file was last written, in local time; nothing when the system cannot tell.
  virtual std::optional<CalendarTime> ModificationTime(std::string_view /*path*/) {
    return std::nullopt;
  }
  // Starts a search of pattern, a folder path followed by "\*.*". Null when the folder cannot
  // be searched.
  virtual std::unique_ptr<FolderSearch> StartFolderSearch(std::string_view pattern) = 0;

  // Private-profile settings. A file name without a folder names a file in the Windows
  // directory, except where the platform keeps it per user (see ProfileSavePath). Missing files
  // and keys give the default; a failed write answers false.
  // The text of key, cut to bufferSize - 1 characters (bufferSize counts the terminating zero).
  virtual std::string ReadProfileText(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, std::string_view file,
                                       size_t bufferSize) = 0;
  // A leading sign and digits of the key's text; text after the digits is ignored, text that
  // does not start with a number gives 0, a missing key gives the default.
  virtual int ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                            std::string_view file) = 0;
  virtual bool WriteProfileText(std::string_view section, std::string_view key,
                                  std::string_view value, std::string_view file) = 0;

  // The file that writes to the profile file named file go to, as shown to the user when a
  // save fails. By default a name without a folder is a file in the Windows directory.
  virtual std::string ProfileSavePath(std::string_view file) {
    if (file.find_first_of("\\/") != std::string_view::npos) return std::string(file);
    return WindowsDirectory() + kPathSeparator + std::string(file);
  }

  // The Windows directory: the third search root, and the folder of the settings file unless
  // the platform keeps that per user.
  virtual std::string WindowsDirectory() = 0;

  // Milliseconds since system start, unsigned 32-bit, wrapping around.
  virtual uint32_t TickCount() = 0;
};

// The implementation for the system this build runs on.
Platform& NativePlatform();

}  // namespace lumio
