/*
 * Finds a file's format by searching the format table for its extension; both public lookups share
 * that search, and one of them also requires the type's switch to be on.
 */
#include "shell/picture_format.h"

#include "shell/file_path.h"
#include "shell/format_table.h"

namespace lumio {
namespace {

// The first match wins. The format is written only on a match, so callers test the returned
// pointer before using it.
const FileType* FileTypeOf(std::string_view extension, PictureFormat& format) {
  for (const FormatRow& row : FormatTable()) {
    for (const FileType& type : row.fileTypes) {
      if (EqualsIgnoringCase(extension, type.extension)) {
        format = row.format;
        return &type;
      }
    }
  }
  return nullptr;
}

}  // namespace

std::optional<PictureFormat> FormatOfExtension(std::string_view extension) {
  PictureFormat format{};
  if (!FileTypeOf(extension, format)) return std::nullopt;
  return format;
}

std::optional<PictureFormat> EnabledFormatOfExtension(const Settings& settings,
                                                      std::string_view extension) {
  PictureFormat format{};
  const FileType* type = FileTypeOf(extension, format);
  if (!type || settings.typeSwitches[type->typeSwitch] == 0) return std::nullopt;
  return format;
}

}  // namespace lumio
