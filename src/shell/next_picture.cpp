#include "shell/next_picture.h"

#include <algorithm>
#include <cstdio>

#include "base/whole_file.h"
#include "pipeline/backdrop.h"
#include "pipeline/trim.h"
#include "pipeline/working_image.h"
#include "pipeline/zoom.h"
#include "shell/folder_walk.h"
#include "shell/format_table.h"
#include "shell/picture_probe.h"

namespace lumio {
namespace {

// Runs a picture through the pipeline into the picture to show.
void ShowDecoded(SaverContext& ctx, const DecodedPicture& decoded) {
  DispatchState& d = ctx.dispatch;
  d.pictureToShow = nullptr;
  if (!decoded.picture) return;
  uint8_t* working = PrepareWorkingImage(ctx, decoded);
  if (!working) return;
  const Settings& s = ctx.settings;
  Output& screen = ctx.outputs.front();
  // Made before the zoom from the whole picture; a backdrop that cannot be had leaves black bars.
  screen.area.backdrop = s.backdrop == 1 ? MakeBackdrop(ctx.slots, working, screen.area.width,
                                                        screen.area.height)
                                         : nullptr;
  d.pictureToShow = SelectZoom(screen.scaled, working, screen.area.width, screen.area.height,
                               s.stretch, s.full, s.shrink, d.zoomCaption);
}

DecodedPicture Placeholder(SaverContext& ctx) {
  return DecodedPicture{0, MakePlaceholder(ctx.slots), true};
}

// Every failed single-picture decode puts the placeholder into the picture slot, so a picture
// slot with a block always holds a complete picture. A failed multi-picture decode shows that
// content again; before any picture was decoded there is none, and the placeholder stands in.
DecodedPicture PictureSlotContent(SaverContext& ctx) {
  if (uint8_t* previous = ctx.slots.GetSlot(SlotId::Picture, 0)) {
    return DecodedPicture{0, previous, false};
  }
  return Placeholder(ctx);
}

void RunSinglePictureDriver(SaverContext& ctx, PictureFormat format) {
  ctx.dispatch.entry = WalkEntry{ctx.walk.currentFile, format, 1};
  if (ctx.engine.skipTarget >= ctx.engine.found) {
    ReleaseProbedFile(ctx);
    return;
  }
  const DecodedPicture decoded = DecodePictureOfFile(ctx, format, 1);
  ShowDecoded(ctx, decoded.result == 0 && decoded.picture ? decoded : Placeholder(ctx));
  ReleaseProbedFile(ctx);
}

void RunMultiPictureDriver(SaverContext& ctx, PictureFormat format, FrameSequence& frames) {
  EngineState& engine = ctx.engine;
  const int n = frames.count;
  ++frames.index;
  ctx.dispatch.entry = WalkEntry{ctx.walk.currentFile, format, frames.index};
  if (n > 1) {
    char text[32];
    std::snprintf(text, sizeof text, " %d/%d", frames.index, n);
    ctx.dispatch.frameCounterText = text;
  }
  if (engine.skipTarget < engine.found) {
    const DecodedPicture decoded = DecodePictureOfFile(ctx, format, frames.index);
    ShowDecoded(ctx, decoded.result == 0 && decoded.picture ? decoded : PictureSlotContent(ctx));
  } else {
    const int rest = std::max(0, n - frames.index);
    if (engine.skipTarget >= engine.found + rest) {
      engine.found += rest;
      engine.position += rest;
      frames.index = n;
    }
  }
  if (frames.index >= n) ReleaseProbedFile(ctx);
}

}  // namespace

uint8_t* PrepareWorkingImage(SaverContext& ctx, const DecodedPicture& decoded) {
  if (ctx.settings.trim == 1) TrimBorders(decoded.picture, ctx.settings.level);
  if (decoded.isWorkingImage) return decoded.picture;
  return MakeWorkingImage(ctx.slots, decoded.picture);
}

int NextPicture(SaverContext& ctx) {
  DispatchState& d = ctx.dispatch;
  EngineState& engine = ctx.engine;
  d.formatText.clear();
  d.frameCounterText.clear();
  d.zoomCaption.clear();
  d.dateTaken.clear();

  // The format table lists the multi-picture formats first, in the order a file in progress
  // is looked for.
  for (const FormatRow& row : FormatTable()) {
    FrameSequence* frames = row.frames ? row.frames(d) : nullptr;
    if (frames && frames->count >= 1) {
      ++engine.found;
      RunMultiPictureDriver(ctx, row.format, *frames);
      return kPictureHandled;
    }
  }

  int r;
  while ((r = FindNextPictureFile(ctx)) == kWalkCallAgain) {
    if (++engine.rejections >= kRejectionLimit) {
      engine.rejections = 0;
      return kTurnedAwayTen;
    }
  }
  if (r == kWalkFinished) return kShowFinished;

  ++engine.found;
  if (FrameSequence* frames = FramesOf(d, ctx.walk.format)) {
    RunMultiPictureDriver(ctx, ctx.walk.format, *frames);
  } else {
    RunSinglePictureDriver(ctx, ctx.walk.format);
  }
  return kPictureHandled;
}

}  // namespace lumio
