/*
 * Finds the picture format for a file extension by scanning one constant table from the top. One
 * lookup ignores the user's switches, while the other also needs the row's switch to be non-zero.
 * Supporting another extension of a known format takes a new row and a switch, not new code.
 */
#include "shell/picture_format.h"

#include "shell/file_path.h"

namespace lumio {
namespace {

struct FileType {
  std::string_view extension;
  // Names the Settings member that turns the row on. Rows can share one: pct governs both .pct and
  // .pic.
  int Settings::*typeSwitch;
  PictureFormat format;
};

// The type-switch table in the order the walk tests it.
constexpr FileType kFileTypes[] = {
    {".tif", &Settings::tif, PictureFormat::Tiff},
    {".mag", &Settings::mag, PictureFormat::Mag},
    {".jpg", &Settings::jpg, PictureFormat::Jpeg},
    {".pct", &Settings::pct, PictureFormat::Pict},
    {".pic", &Settings::pct, PictureFormat::Pict},
    {".pcd", &Settings::pcd, PictureFormat::PhotoCd},
    {".gif", &Settings::gif, PictureFormat::Gif},
    {".bmp", &Settings::bmp, PictureFormat::Bmp},
    {".b", &Settings::b, PictureFormat::Bmp},
    {".glt", &Settings::glt, PictureFormat::Bmp},
    {".ibm", &Settings::ibm, PictureFormat::Bmp},
    {".amp", &Settings::amp, PictureFormat::Bmp},
    {".dib", &Settings::dib, PictureFormat::Bmp},
    {".rle", &Settings::rle, PictureFormat::Bmp},
    {".mov", &Settings::mov, PictureFormat::QuickTime},
    {".dir", &Settings::dir, PictureFormat::DirectorMovie},
    {".dxr", &Settings::dir, PictureFormat::DirectorMovie},
    {".cst", &Settings::cst, PictureFormat::DirectorCast},
    {".cxt", &Settings::cst, PictureFormat::DirectorCast},
    {".avi", &Settings::avi, PictureFormat::Avi},
};

}  // namespace

std::optional<PictureFormat> FormatOfExtension(std::string_view extension) {
  for (const FileType& type : kFileTypes) {
    if (EqualsIgnoringCase(extension, type.extension)) return type.format;
  }
  return std::nullopt;
}

std::optional<PictureFormat> EnabledFormatOfExtension(const Settings& settings,
                                                      std::string_view extension) {
  for (const FileType& type : kFileTypes) {
    // A row that is switched off does not end the scan; with jpg at 0, ".jpg" matches no later row
    // and gives nullopt.
    if (settings.*type.typeSwitch != 0 && EqualsIgnoringCase(extension, type.extension)) {
      return type.format;
    }
  }
  return std::nullopt;
}

}  // namespace lumio
