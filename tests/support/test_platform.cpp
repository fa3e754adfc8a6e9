/*
 * Gives the tests real files to work on: a fresh folder under the system's temporary directory,
 * the platform object of this build, and whole-file reading and writing. Path strings are UTF-8
 * and become filesystem paths inside these functions. TempFolder creates its folder on
 * construction and removes it on destruction, so paths from Write are good only while the object
 * lives.
 */
#include "support/test_platform.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include "platform/win32/win32_platform.h"
#else
#include "platform/posix/posix_platform.h"
#endif

namespace lumio::test {
namespace {

// Texts of the tests are UTF-8, as the system's own paths are; on Windows a std::string path
// would be read in the ANSI code page.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string TempFolder::Native() const { return Utf8Of(path_); }

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  // False means a folder of that name already exists, so another name is drawn; other errors
  // throw.
  do {
    path_ = base / ("lumio-test-" + std::to_string(seed()) + "-" + std::to_string(counter++));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const auto file = path_ / PathOf(relative).make_preferred();
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes here, so the bytes are written out before the path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return Utf8Of(file);
}

std::unique_ptr<Platform> MakeSystemPlatform(const std::string& settingsFolder) {
#ifdef _WIN32
  return std::make_unique<Win32Platform>(settingsFolder);
#else
  return std::make_unique<PosixPlatform>(settingsFolder);
#endif
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace lumio::test
