/*
 * Ties each picture format to its extensions, type switches, probe, decoder and frame sequence.
 * The table is constant; what changes from file to file lives in the SaverContext or DispatchState
 * handed to a row's functions. Two small templates give drivers with differing parameters the one
 * signature that a row's decode pointer needs.
 */
#include "shell/format_table.h"

#include "shell/picture_probe.h"

namespace lumio {
namespace {

// These arrays have static storage, so the spans that the rows hold on them stay valid for the
// whole run.
constexpr FileType kQuickTimeTypes[] = {{".mov", TypeSwitchIndex("mov")}};
constexpr FileType kDirectorMovieTypes[] = {{".dir", TypeSwitchIndex("dir")},
                                            {".dxr", TypeSwitchIndex("dir")}};
constexpr FileType kDirectorCastTypes[] = {{".cst", TypeSwitchIndex("cst")},
                                           {".cxt", TypeSwitchIndex("cst")}};
constexpr FileType kAviTypes[] = {{".avi", TypeSwitchIndex("avi")}};
constexpr FileType kGifTypes[] = {{".gif", TypeSwitchIndex("gif")}};
constexpr FileType kTiffTypes[] = {{".tif", TypeSwitchIndex("tif")},
                                   {".tiff", TypeSwitchIndex("tif")}};
constexpr FileType kPngTypes[] = {{".png", TypeSwitchIndex("png")}};
constexpr FileType kMagTypes[] = {{".mag", TypeSwitchIndex("mag")}};
// Four spellings share one switch, so turning "jpg" off also stops ".jpeg", ".jpe" and ".jfif".
constexpr FileType kJpegTypes[] = {
    {".jpg", TypeSwitchIndex("jpg")}, {".jpeg", TypeSwitchIndex("jpg")},
    {".jpe", TypeSwitchIndex("jpg")}, {".jfif", TypeSwitchIndex("jpg")},
};
constexpr FileType kPictTypes[] = {{".pct", TypeSwitchIndex("pct")},
                                   {".pic", TypeSwitchIndex("pct")},
                                   {".pict", TypeSwitchIndex("pct")}};
constexpr FileType kPhotoCdTypes[] = {{".pcd", TypeSwitchIndex("pcd")}};
// Here each extension has its own switch, though one row and one decoder serve them all.
constexpr FileType kBmpTypes[] = {
    {".bmp", TypeSwitchIndex("bmp")}, {".b", TypeSwitchIndex("b")},
    {".glt", TypeSwitchIndex("glt")}, {".ibm", TypeSwitchIndex("ibm")},
    {".amp", TypeSwitchIndex("amp")}, {".dib", TypeSwitchIndex("dib")},
    {".rle", TypeSwitchIndex("rle")},
};

// Single-picture drivers decode the file whatever the frame number.
template <DecodedPicture (*Decode)(SaverContext&)>
DecodedPicture WholeFile(SaverContext& ctx, int) {
  // The frame number has no name because it is dropped: 1 and 7 decode the same picture.
  return Decode(ctx);
}

// The Director movie and cast drivers are one driver told which of the two it reads.
template <PictureFormat Format>
DecodedPicture DirectorFrame(SaverContext& ctx, int frameNumber) {
  return DecodeDirectorFrame(ctx, Format, frameNumber);
}

// The rows down to Gif have a frames function, the later ones null. A probe does not imply frames:
// PhotoCd has the first without the second. Both pointers must be tested before a call. The
// lambdas capture nothing, which lets them convert to plain function pointers.
const FormatRow kFormats[] = {
    {PictureFormat::QuickTime, kQuickTimeTypes, ProbeQuickTime, DecodeQuickTimeFrame,
     [](DispatchState& d) { return &d.quickTime.frames; }},
    {PictureFormat::DirectorMovie, kDirectorMovieTypes, ProbeDirectorMovie,
     DirectorFrame<PictureFormat::DirectorMovie>,
     [](DispatchState& d) { return &d.directorMovie.frames; }},
    {PictureFormat::DirectorCast, kDirectorCastTypes, ProbeDirectorCast,
     DirectorFrame<PictureFormat::DirectorCast>,
     [](DispatchState& d) { return &d.directorCast.frames; }},
    {PictureFormat::Avi, kAviTypes, ProbeAvi, DecodeAviFrame,
     [](DispatchState& d) { return &d.avi.frames; }},
    {PictureFormat::Gif, kGifTypes, ProbeGif, DecodeGifFrame,
     [](DispatchState& d) { return &d.gif.frames; }},
    {PictureFormat::Tiff, kTiffTypes, nullptr, WholeFile<DecodeTiffFile>, nullptr},
    {PictureFormat::Png, kPngTypes, nullptr, WholeFile<DecodePngFile>, nullptr},
    {PictureFormat::Mag, kMagTypes, nullptr, WholeFile<DecodeMagFile>, nullptr},
    {PictureFormat::Jpeg, kJpegTypes, nullptr, WholeFile<DecodeJpegFile>, nullptr},
    {PictureFormat::Pict, kPictTypes, nullptr, WholeFile<DecodePictFile>, nullptr},
    {PictureFormat::PhotoCd, kPhotoCdTypes, ProbePhotoCdFile, WholeFile<DecodePhotoCdFile>,
     nullptr},
    {PictureFormat::Bmp, kBmpTypes, nullptr, WholeFile<DecodeBmpFile>, nullptr},
};

}  // namespace

std::span<const FormatRow> FormatTable() { return kFormats; }

// Searches by the format field, so row order need not follow the enum. A format without a row
// would get the first one, QuickTime, so a new PictureFormat needs its row at the same time.
const FormatRow& RowOf(PictureFormat format) {
  for (const FormatRow& row : kFormats) {
    if (row.format == format) return row;
  }
  return kFormats[0];  // every format has a row (checked by the format table's test)
}

}  // namespace lumio
