/*
 * Implements files, folder searches, profile settings and the clock over the wide Win32 calls,
 * converting UTF-8 at each call. Profile access first resolves a bare file name to a full path,
 * and reads and writes resolve it differently: a read may fall back to the Windows directory,
 * while a write goes to the per-user folder when there is one. Once a write has made the per-user
 * file, later reads find it there.
 */
#include "platform/win32/win32_platform.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "platform/unicode_text.h"
#include "platform/win32/profile_text.h"
#include "platform/win32/wide_text.h"

namespace lumio {
namespace {

// Owns an open handle, which must be valid, and closes it on destruction.
class Win32File : public ReadableFile {
 public:
  explicit Win32File(HANDLE h) : h_(h) {}
  ~Win32File() override { CloseHandle(h_); }
  uint32_t Size() override {
    const DWORD size = GetFileSize(h_, nullptr);
    // A failure reads as size 0, the same as an empty file.
    return size == INVALID_FILE_SIZE ? 0 : size;
  }
  bool Seek(uint32_t offset) override {
    // With the high half given, the offset counts as unsigned: 0x80000000 moves 2 GB forward, not
    // backward.
    LONG high = 0;
    // INVALID_SET_FILE_POINTER is also the low half of a real position, 0xFFFFFFFF, so only the
    // last error tells failure apart.
    return SetFilePointer(h_, static_cast<LONG>(offset), &high, FILE_BEGIN) !=
               INVALID_SET_FILE_POINTER ||
           GetLastError() == NO_ERROR;
  }
  uint32_t Read(void* buffer, uint32_t count) override {
    DWORD read = 0;
    // Failure and end of file both answer 0; near the end the count can be smaller than asked.
    if (!ReadFile(h_, buffer, count, &read, nullptr)) return 0;
    return read;
  }

 private:
  HANDLE h_;
};

// Owns the search handle. FindFirstFileW opens the search and finds an entry in one call, so that
// entry is kept in data_ for the first Next.
class Win32FolderSearch : public FolderSearch {
 public:
  Win32FolderSearch(HANDLE h, const WIN32_FIND_DATAW& first) : h_(h), data_(first) {}
  ~Win32FolderSearch() override { FindClose(h_); }
  bool Next(FolderEntry& entry) override {
    // False stands for the end of the list and for an error alike. Entries are passed on
    // unfiltered, "." and ".." included.
    if (!pending_ && !FindNextFileW(h_, &data_)) return false;
    pending_ = false;
    entry.name = Utf8FromWide(data_.cFileName);
    entry.isDirectory = (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
  }

 private:
  HANDLE h_;
  WIN32_FIND_DATAW data_;
  bool pending_ = true;  // the entry found by FindFirstFileW has not been handed out yet
};

std::string Str(std::string_view s) { return std::string(s); }

bool PathExists(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The longest stored text a value of bufferSize characters can come from: every UTF-16 unit
// of it written as three "%XX" bytes behind the mark.
size_t StoredFormCapacity(size_t bufferSize) { return kUtf8Mark.size() + 9 * bufferSize + 1; }

// The colon also catches drive-relative names such as "C:x.ini".
bool HasFolder(std::string_view file) {
  return file.find_first_of("\\/:") != std::string_view::npos;
}

}  // namespace

Win32Platform::Win32Platform(std::string windowsDirectory, std::string userFolder)
    : windowsDirectory_(std::move(windowsDirectory)), userFolder_(std::move(userFolder)) {}

std::unique_ptr<ReadableFile> Win32Platform::OpenForReading(std::string_view path) {
  // Share mode 0: nobody else can open the file for reading or writing until the returned object
  // is destroyed.
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(h);
}

bool Win32Platform::Exists(std::string_view path) {
  return PathExists(Str(path));
}

std::optional<CalendarTime> Win32Platform::ModificationTime(std::string_view path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  FILETIME local{};
  SYSTEMTIME t{};
  // The steps feed one another, UTC file time to local file time to calendar fields, and the first
  // failure ends the chain.
  if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &t)) {
    return std::nullopt;
  }
  return CalendarTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::unique_ptr<FolderSearch> Win32Platform::StartFolderSearch(std::string_view pattern) {
  WIN32_FIND_DATAW data{};
  const HANDLE h = FindFirstFileW(WideFromUtf8(pattern).c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32FolderSearch>(h, data);
}

// Checked anew on each read, so a per-user file counts from the moment it exists. With no file in
// either place the answer is the Windows directory's path.
std::string Win32Platform::ProfileReadPath(std::string_view file) {
  if (HasFolder(file)) return Str(file);
  if (!userFolder_.empty()) {
    std::string own = userFolder_ + "\\" + Str(file);
    if (PathExists(own)) return own;
  }
  return WindowsDirectory() + "\\" + Str(file);
}

std::string Win32Platform::ProfileWritePath(std::string_view file) {
  const std::string path = ProfileSavePath(file);
  if (HasFolder(file) || userFolder_.empty()) return path;
  // The result is ignored because the folder usually exists already.
  CreateDirectoryW(WideFromUtf8(userFolder_).c_str(), nullptr);
  // The first write of a per-user file starts from the Windows directory's one, so its other
  // sections and the keys the saver never writes ("offset") carry over.
  if (!PathExists(path)) {
    const std::string old = WindowsDirectory() + "\\" + Str(file);
    // TRUE refuses to overwrite an existing file. With no old file the copy fails, and the profile
    // write that follows starts a new file.
    CopyFileW(WideFromUtf8(old).c_str(), WideFromUtf8(path).c_str(), TRUE);
  }
  return path;
}

// The same path as ProfileWritePath gives, but without touching the disk.
std::string Win32Platform::ProfileSavePath(std::string_view file) {
  if (HasFolder(file)) return Str(file);
  return (userFolder_.empty() ? WindowsDirectory() : userFolder_) + "\\" + Str(file);
}

std::string Win32Platform::ReadProfileText(std::string_view section, std::string_view key,
                                            std::string_view defaultValue,
                                            std::string_view file, size_t bufferSize) {
  // Returns before bufferSize - 1 below could wrap around.
  if (bufferSize == 0) return {};
  // Read whole (a marked text is longer than its value), then cut to the value's characters.
  std::wstring buffer(StoredFormCapacity(bufferSize), L'\0');
  const DWORD n = GetPrivateProfileStringW(
      WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
      WideFromUtf8(defaultValue).c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
      WideFromUtf8(ProfileReadPath(file)).c_str());
  std::string value = ValueOfProfileForm(std::wstring_view(buffer.data(), n));
  // bufferSize counts a terminating null as the Win32 call does, so 260 leaves 259 units of text.
  CutToUtf16Length(value, bufferSize - 1);
  return value;
}

int Win32Platform::ReadProfileInt(std::string_view section, std::string_view key,
                                 int defaultValue, std::string_view file) {
  return static_cast<int>(GetPrivateProfileIntW(WideFromUtf8(section).c_str(),
                                                WideFromUtf8(key).c_str(), defaultValue,
                                                WideFromUtf8(ProfileReadPath(file)).c_str()));
}

bool Win32Platform::WriteProfileText(std::string_view section, std::string_view key,
                                       std::string_view value, std::string_view file) {
  // ProfileFormOf is evaluated to a non-null string even for an empty value, so the key is set to
  // empty and not deleted, as a null would do.
  return WritePrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                    ProfileFormOf(value).c_str(),
                                    WideFromUtf8(ProfileWritePath(file)).c_str()) != 0;
}

std::string Win32Platform::WindowsDirectory() {
  if (!windowsDirectory_.empty()) return windowsDirectory_;
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
  // When the buffer is too small n is the size needed, which is above MAX_PATH and gives "".
  return Utf8FromWide(std::wstring_view(buffer, n <= MAX_PATH ? n : 0));
}

// Wraps to 0 after about 49.7 days; unsigned subtraction of two readings still gives the right
// interval across one wrap.
uint32_t Win32Platform::TickCount() { return GetTickCount(); }

std::string UserSettingsFolder() {
  wchar_t folder[MAX_PATH] = {};
  // Comparing with S_OK also turns down S_FALSE, which is not a failure code. The folder is only
  // named here; ProfileWritePath makes it.
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK ||
      folder[0] == L'\0') {
    return {};
  }
  return Utf8FromWide(folder) + "\\Lumio";
}

Platform& NativePlatform() {
  // Made on the first call, so the settings folder is looked up once per process.
  static Win32Platform platform({}, UserSettingsFolder());
  return platform;
}

}  // namespace lumio
