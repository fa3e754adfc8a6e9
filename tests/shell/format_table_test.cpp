/*
 * Checks how file extensions are routed to picture formats and how the format table is laid out.
 * One test runs each sample extension through the plain lookup, then through the settings-aware
 * lookup with two opposite sets of type switches. The other walks the table once in row order and
 * compares what it meets with the lookup by format.
 */
#include "shell/format_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumio {
namespace {

// Several extensions may share one switch (.jpeg, .JPE and .jfif all use "jpg"), and several
// switches may lead to one format (.dib and .rle are both Bmp), so switch and format are listed
// separately.
struct Routed {
  const char* extension;
  size_t typeSwitch;
  PictureFormat format;
};

// Every extension the walk accepts, its type switch and the format it is routed to.
const Routed kRouted[] = {
    {".tif", TypeSwitchIndex("tif"), PictureFormat::Tiff},
    {".TIFF", TypeSwitchIndex("tif"), PictureFormat::Tiff},
    {".png", TypeSwitchIndex("png"), PictureFormat::Png},
    {".PNG", TypeSwitchIndex("png"), PictureFormat::Png},
    {".jpeg", TypeSwitchIndex("jpg"), PictureFormat::Jpeg},
    {".JPE", TypeSwitchIndex("jpg"), PictureFormat::Jpeg},
    {".jfif", TypeSwitchIndex("jpg"), PictureFormat::Jpeg},
    {".Pict", TypeSwitchIndex("pct"), PictureFormat::Pict},
    {".mag", TypeSwitchIndex("mag"), PictureFormat::Mag},
    {".jpg", TypeSwitchIndex("jpg"), PictureFormat::Jpeg},
    {".pct", TypeSwitchIndex("pct"), PictureFormat::Pict},
    {".PIC", TypeSwitchIndex("pct"), PictureFormat::Pict},
    {".pcd", TypeSwitchIndex("pcd"), PictureFormat::PhotoCd},
    {".gif", TypeSwitchIndex("gif"), PictureFormat::Gif},
    {".bmp", TypeSwitchIndex("bmp"), PictureFormat::Bmp},
    {".b", TypeSwitchIndex("b"), PictureFormat::Bmp},
    {".glt", TypeSwitchIndex("glt"), PictureFormat::Bmp},
    {".ibm", TypeSwitchIndex("ibm"), PictureFormat::Bmp},
    {".amp", TypeSwitchIndex("amp"), PictureFormat::Bmp},
    {".dib", TypeSwitchIndex("dib"), PictureFormat::Bmp},
    {".rle", TypeSwitchIndex("rle"), PictureFormat::Bmp},
    {".mov", TypeSwitchIndex("mov"), PictureFormat::QuickTime},
    {".dir", TypeSwitchIndex("dir"), PictureFormat::DirectorMovie},
    {".Dxr", TypeSwitchIndex("dir"), PictureFormat::DirectorMovie},
    {".cst", TypeSwitchIndex("cst"), PictureFormat::DirectorCast},
    {".cxt", TypeSwitchIndex("cst"), PictureFormat::DirectorCast},
    {".avi", TypeSwitchIndex("avi"), PictureFormat::Avi},
};

TEST(FormatTableTest, EveryExtensionIsRoutedAndAcceptedOnlyByItsOwnSwitch) {
  for (const Routed& r : kRouted) {
    EXPECT_EQ(FormatOfExtension(r.extension), r.format) << r.extension;
    Settings onlyThis;
    onlyThis.typeSwitches.fill(0);
    onlyThis.typeSwitches[r.typeSwitch] = 1;
    EXPECT_EQ(EnabledFormatOfExtension(onlyThis, r.extension), r.format) << r.extension;
    // The reverse case catches an extension let in by a neighbour's switch: .dib must be refused
    // while "bmp" is on and "dib" is off, although both are Bmp.
    Settings allButThis;
    allButThis.typeSwitches.fill(1);
    allButThis.typeSwitches[r.typeSwitch] = 0;
    EXPECT_EQ(EnabledFormatOfExtension(allButThis, r.extension), std::nullopt) << r.extension;
  }
  // Near misses: a known extension with a letter added or cut off, nothing at all, a lone dot, and
  // a name without its dot.
  for (const char* other : {".jpgx", ".tiffs", ".pn", ".jfi", "", ".", "jpg"}) {
    EXPECT_EQ(FormatOfExtension(other), std::nullopt) << other;
  }
}

TEST(FormatTableTest, MultiPictureFormatsComeFirstInTheirOrder) {
  std::vector<PictureFormat> multi;
  size_t rows = 0;
  for (const FormatRow& row : FormatTable()) {
    ASSERT_NE(row.decode, nullptr);
    // Compares addresses, so a second row for the same format fails even if its contents are
    // equal.
    EXPECT_EQ(&RowOf(row.format), &row);  // one row per format
    if (row.frames) {
      // The two counts agree only while every row so far had frames. A single-picture row at index
      // 2 would leave multi at 2 and rows at 3, so the next multi-picture row fails.
      EXPECT_EQ(multi.size(), rows) << "a multi-picture row after a single-picture one";
      multi.push_back(row.format);
    }
    ++rows;
  }
  // Relies on Png being the last enumerator; a format added after it is not visited here.
  for (int f = 0; f <= static_cast<int>(PictureFormat::Png); ++f) {
    EXPECT_EQ(RowOf(static_cast<PictureFormat>(f)).format, static_cast<PictureFormat>(f)) << f;
  }
  EXPECT_EQ(multi, (std::vector<PictureFormat>{PictureFormat::QuickTime,
                                               PictureFormat::DirectorMovie,
                                               PictureFormat::DirectorCast, PictureFormat::Avi,
                                               PictureFormat::Gif}));
}

}  // namespace
}  // namespace lumio
