// The picture formats the saver routes files to, and the type-switch table that maps file
// extensions to them. The table is walked in its order and the first matching line decides;
// extensions are compared case-insensitively and as a whole.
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
};

// The format a file with this extension is routed to, regardless of the type switches.
std::optional<PictureFormat> FormatOfExtension(std::string_view extension);

// The format of a file the walk may accept: its extension's line with its switch on.
std::optional<PictureFormat> EnabledFormatOfExtension(const Settings& settings,
                                                      std::string_view extension);

}  // namespace lumio
