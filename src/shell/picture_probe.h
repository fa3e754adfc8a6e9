// The walk's probes: the cheap content tests that accept a file, keeping what they found (an
// open file, a picture count, sizes) for the format's display driver.
#pragma once

#include "shell/saver_context.h"

namespace lumio {

// 0 when the current file (ctx.walk.currentFile) is accepted as a file of format. Formats
// without a probe accept every file. A refused probe leaves nothing open and no frames pending.
int ProbePictureFile(SaverContext& ctx, PictureFormat format);

// The frames of format's multi-picture file in progress; null for single-picture formats.
FrameSequence* FramesOf(DispatchState& dispatch, PictureFormat format);

// The probes of the format table's rows.
int ProbeGif(SaverContext& ctx);          // the whole file read, its images counted
int ProbePhotoCdFile(SaverContext& ctx);  // the size and the first bytes checked
int ProbeQuickTime(SaverContext& ctx);    // the movie opened, its frame table built
int ProbeAvi(SaverContext& ctx);
int ProbeDirectorMovie(SaverContext& ctx);  // the bitmap member table built
int ProbeDirectorCast(SaverContext& ctx);

// Closes whatever a probe left open and ends every multi-picture file in progress.
void ReleaseProbedFile(SaverContext& ctx);

}  // namespace lumio
