#include "platform/posix/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ini_text.h"
#include "platform/unicode_text.h"

namespace lumio {
namespace {

// Takes ownership of an open descriptor, which OpenForReading obtains from OpenRegularFile, and
// closes it on destruction.
class PosixFile : public ReadableFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  uint32_t Size() override {
    struct stat st{};
    if (::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
    // Larger files report the 32-bit maximum instead of a size wrapped to a small number.
    return st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  }
  bool Seek(uint32_t offset) override {
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
  }
  uint32_t Read(void* buffer, uint32_t count) override {
    uint32_t done = 0;
    // One read call may deliver less than asked, so the loop goes on until count is reached, the
    // file ends or a read fails. Bytes read before a failure are still counted in the result.
    while (done < count) {
      const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<uint32_t>(n);
    }
    return done;
  }

 private:
  int fd_;
};

// A folder's entries in the byte order of their names, as Windows file systems list them, so a
// folder shows in the same order on every system whatever order the directory keeps. The names
// are read at the start, one buffer for the whole folder; whether an entry is a folder is asked
// only when the walk reaches it.
class PosixFolderSearch : public FolderSearch {
 public:
  PosixFolderSearch(DIR* dir, std::string folder) : folder_(std::move(folder)) {
    while (const dirent* e = ::readdir(dir)) {
      entries_.push_back({static_cast<uint32_t>(names_.size()), e->d_type});
      names_.append(e->d_name);
      names_.push_back('\0');
    }
    ::closedir(dir);
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
      return std::strcmp(names_.data() + a.nameOffset, names_.data() + b.nameOffset) < 0;
    });
  }
  bool Next(FolderEntry& entry) override {
    if (next_ == entries_.size()) return false;
    const Entry& e = entries_[next_++];
    entry.name = names_.data() + e.nameOffset;
    if (e.type == DT_DIR) {
      entry.isDirectory = true;
    } else if (e.type == DT_UNKNOWN || e.type == DT_LNK) {
      struct stat st{};
      entry.isDirectory = ::stat((folder_ + "/" + entry.name).c_str(), &st) == 0 &&
                          S_ISDIR(st.st_mode);
    } else {
      entry.isDirectory = false;
    }
    return true;
  }

 private:
  struct Entry {
    uint32_t nameOffset;  // into names_
    unsigned char type;   // the directory's d_type
  };
  std::string folder_;
  std::string names_;  // every name, each ended by a zero byte
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

// Opens path for reading when it is a regular file; -1 otherwise. The open does not wait: a
// FIFO (or a device) named like a picture or a settings file would block an ordinary open until
// a writer came.
int OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st{};
  // The type is checked on the open descriptor, not the path, so the answer concerns the very file
  // that will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      ::close(fd);
      // A failed read gives nothing rather than a cut text, which a save would write back
      // over the whole file.
      if (n < 0) return std::nullopt;
      return text;
    }
  }
}

// Writes text to a temporary file beside path, flushes it to disk and renames it over path.
bool ReplaceFile(const std::string& path, const std::string& text) {
  // The temporary file shares the target's folder because rename works only within one file
  // system. The process id keeps two processes from writing the same temporary file.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// An empty variable counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME the result is
// /home/u/.config/lumio; with neither it is relative to the current folder.
std::string DefaultWindowsDirectory() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::string(xdg) + "/lumio";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/lumio";
}

}  // namespace

std::string ToPosixPath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

PosixPlatform::PosixPlatform(std::string windowsDirectory)
    : windowsDirectory_(windowsDirectory.empty() ? DefaultWindowsDirectory()
                                                 : std::move(windowsDirectory)) {}

std::unique_ptr<ReadableFile> PosixPlatform::OpenForReading(std::string_view path) {
  const int fd = OpenRegularFile(ToPosixPath(path));
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFile>(fd);
}

bool PosixPlatform::Exists(std::string_view path) {
  struct stat st{};
  return ::stat(ToPosixPath(path).c_str(), &st) == 0;
}

std::optional<CalendarTime> PosixPlatform::ModificationTime(std::string_view path) {
  struct stat st{};
  if (::stat(ToPosixPath(path).c_str(), &st) != 0) return std::nullopt;
  struct tm local{};
  if (!::localtime_r(&st.st_mtime, &local)) return std::nullopt;
  return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::unique_ptr<FolderSearch> PosixPlatform::StartFolderSearch(std::string_view pattern) {
  std::string folder = ToPosixPath(pattern);
  // The pattern is always "folder/*.*", which matches every entry.
  if (const size_t slash = folder.rfind('/'); slash != std::string::npos)
    folder.resize(slash);
  if (folder.empty()) folder.assign(1, '/');
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return nullptr;
  return std::make_unique<PosixFolderSearch>(dir, folder);
}

// Reads and writes both resolve names here, so they agree on the file and on its key in batch_. A
// name containing either separator is used as given.
std::string PosixPlatform::ProfilePath(std::string_view file) {
  const std::string path = ToPosixPath(file);
  if (path.find('/') != std::string::npos) return path;
  return windowsDirectory_ + "/" + path;
}

std::string PosixPlatform::ReadProfileText(std::string_view section, std::string_view key,
                                            std::string_view defaultValue,
                                            std::string_view file, size_t bufferSize) {
  std::string value(defaultValue);
  if (const auto text = ProfileFileText(ProfilePath(file)))
    if (auto stored = IniText(*text).Get(section, key)) value = std::move(*stored);
  if (bufferSize == 0) return {};
  // Cut in whole characters, counted as the Windows layer counts them.
  CutToUtf16Length(value, bufferSize - 1);
  return value;
}

int PosixPlatform::ReadProfileInt(std::string_view section, std::string_view key,
                                 int defaultValue, std::string_view file) {
  const auto text = ProfileFileText(ProfilePath(file));
  if (!text) return defaultValue;
  const auto stored = IniText(*text).Get(section, key);
  // An empty value counts as missing, as with the Windows reader.
  if (!stored || stored->empty()) return defaultValue;
  // A value that is present but not numeric gives 0 here, not the default.
  return ParseProfileInt(*stored);
}

bool PosixPlatform::WriteProfileText(std::string_view section, std::string_view key,
                                       std::string_view value, std::string_view file) {
  const std::string path = ProfilePath(file);
  // The per-user folder (and ~/.config) may not exist before the first save.
  if (const size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0) {
    // A failure to create the folder is not reported here; it shows up when ReplaceFile cannot
    // create its temporary file.
    std::error_code ignored;
    std::filesystem::create_directories(path.substr(0, slash), ignored);
  }
  const std::optional<std::string> text = ProfileFileText(path);
  // A settings file that is there but cannot be read (not a regular file, a failed read) is
  // left alone: writing one key over it would lose all the others.
  std::error_code error;
  // symlink_status does not follow links, so a dangling link also counts as present and the write
  // is refused.
  if (!text && std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
  IniText ini(text.value_or(std::string()));
  ini.Set(section, key, value);
  if (batching_) {
    // The entry holds the complete new text, and the next write to this path starts from it, so
    // several keys end in one replacement. The true result means queued, not saved.
    batch_[path] = ini.Text();
    return true;
  }
  return ReplaceFile(path, ini.Text());
}

std::optional<std::string> PosixPlatform::ProfileFileText(const std::string& path) {
  if (const auto pending = batch_.find(path); pending != batch_.end()) return pending->second;
  return ReadTextFile(path);
}

void PosixPlatform::BeginProfileBatch() { batching_ = true; }

bool PosixPlatform::EndProfileBatch() {
  batching_ = false;
  bool written = true;
  // ReplaceFile stands before the && so that one failed file does not keep the remaining ones from
  // being written.
  for (const auto& [path, text] : batch_) written = ReplaceFile(path, text) && written;
  batch_.clear();
  return written;
}

std::string PosixPlatform::WindowsDirectory() { return windowsDirectory_; }

uint32_t PosixPlatform::TickCount() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // The sum is made in 64 bits and then cut to the low 32, so the count wraps to 0 after about
  // 49.7 days.
  const uint64_t ms =
      static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

// Built on the first call and shared by all callers, together with its batch state; the
// environment variables for the settings folder are read only then.
Platform& NativePlatform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace lumio
