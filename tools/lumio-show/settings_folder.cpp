/*
 * Ties a uniquely named temporary folder to the object's lifetime; an empty path marks failure.
 */
#include "settings_folder.h"

#include <stdlib.h>

#include <system_error>

namespace lumio {

SettingsFolder::SettingsFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "lumio-show-XXXXXX");
  if (error) return;
  // mkdtemp fills in the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

SettingsFolder::~SettingsFolder() {
  std::error_code ignored;
  if (Created()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace lumio
