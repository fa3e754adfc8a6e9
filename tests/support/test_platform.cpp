/*
 * Gives a test its own scratch folder on disk and picks, at compile time, which Platform class
 * MakeSystemPlatform builds.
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

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  do {
    // create_directory answers false for a name already taken, and the loop then draws another;
    // the atomic counter keeps names apart within one process.
    path_ = base / ("lumio-test-" + std::to_string(seed()) + "-" + std::to_string(counter++));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  // The error_code overload reports a failed removal instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const auto file = path_ / std::filesystem::path(relative).make_preferred();
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the semicolon, so the bytes are flushed before the path is
  // returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file.string();
}

std::unique_ptr<Platform> MakeSystemPlatform(const std::string& settingsFolder) {
#ifdef _WIN32
  return std::make_unique<Win32Platform>(settingsFolder);
#else
  return std::make_unique<PosixPlatform>(settingsFolder);
#endif
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace lumio::test
