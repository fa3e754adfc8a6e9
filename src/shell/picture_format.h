// The picture formats the saver routes files to, and the lookup of a file's format by its
// extension over the format table (format_table.h). Extensions are compared case-insensitively
// and as a whole; no extension belongs to two formats.
#pragma once

#include <optional>
#include <string_view>

#include "settings/settings.h"

namespace lumio {

enum class PictureFormat {
  Tiff,
  Mag,
  Jpeg,
  PhotoCd,
  Gif,
  Bmp,
  QuickTime,
  Avi,
  Pict,
  DirectorMovie,
  DirectorCast,
  Png,
};

// The format a file with this extension is routed to, regardless of the type switches.
std::optional<PictureFormat> FormatOfExtension(std::string_view extension);

// The format of a file the walk may accept: its extension's line with its switch on.
std::optional<PictureFormat> EnabledFormatOfExtension(const Settings& settings,
                                                      std::string_view extension);

}  // namespace lumio
