// The dispatch step: the next frame of the multi-picture file in progress, or the next file of
// the walk routed to its format's display driver, run through the image pipeline.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/display_drivers.h"
#include "shell/saver_context.h"

namespace lumio {

// Results of NextPicture.
inline constexpr int kPictureHandled = 1;  // prepared as the picture to show, or passed over
// A picture that could not be decoded, passed over with "skipfailed" on: nothing is prepared.
inline constexpr int kPicturePassedOver = 2;
inline constexpr int kShowFinished = 0;    // the walk of the active path is finished
// The walk answered "call again" a tenth time since the counter was last reset; try next tick.
inline constexpr int kTurnedAwayTen = -2;
// "Call again" answers of the walk after which NextPicture gives up until the next tick. The
// count carries across ticks, so a tick may end after fewer of them.
inline constexpr int kRejectionLimit = 10;

int NextPicture(SaverContext& ctx);

// Prepares one picture the walk once led to as the picture to show, with its caption pieces:
// its file is made the current file and probed again, the frame decoded. The file stays open
// with the frame as the last one handled when keepOpen is set (the multi-picture file the
// live show had in progress), else it is released. False, with nothing prepared, when the file
// is no longer accepted or has fewer frames now.
bool PrepareWalkEntry(SaverContext& ctx, const WalkEntry& entry, bool keepOpen);

// The multi-picture file in progress, with the frame handled last; nothing when there is none.
std::optional<WalkEntry> FileInProgress(SaverContext& ctx);

// The working image of a decoded picture: trimmed when "trim" is on, then made 24-bit unless
// it already is, then turned upright by the file's orientation when "exif" is on. Null only
// when a slot could not be had.
uint8_t* PrepareWorkingImage(SaverContext& ctx, const DecodedPicture& decoded);

}  // namespace lumio
