// The format table: one row per picture format, read by the walk (extensions, type switches,
// probe), the dispatch (decode, frame sequence) and lumio-decode. Adding a format is its codec
// folder, its driver and a row here (with its type switch in settings/type_switches.h).
#pragma once

#include <span>
#include <string_view>

#include "shell/display_drivers.h"
#include "shell/picture_format.h"

namespace lumio {

// Extensions (with the dot, compared case-insensitively and as a whole) accepted while one
// type switch is on.
struct FileType {
  std::string_view extension;
  size_t typeSwitch;  // index of Settings::typeSwitches
};

struct FormatRow {
  PictureFormat format;
  std::span<const FileType> fileTypes;
  // The walk-time content test: 0 accepts the current file (ctx.walk.currentFile). Null for
  // formats that accept every file of their extensions.
  int (*probe)(SaverContext& ctx);
  // One picture of the current file: picture frameNumber (from 1) of a multi-picture file, or
  // the file's picture (frameNumber then 1).
  DecodedPicture (*decode)(SaverContext& ctx, int frameNumber);
  // The frames of the multi-picture file in progress; null for single-picture formats.
  FrameSequence* (*frames)(DispatchState& dispatch);
};

// Every row. Multi-picture rows come first, in the order a file in progress is looked for.
std::span<const FormatRow> FormatTable();

// The row of format.
const FormatRow& RowOf(PictureFormat format);

}  // namespace lumio
