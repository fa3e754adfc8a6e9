#include "shell/next_picture.h"

#include <algorithm>
#include <cstdio>

#include "base/whole_file.h"
#include "pipeline/trim.h"
#include "pipeline/working_image.h"
#include "pipeline/zoom.h"
#include "shell/folder_walk.h"
#include "shell/format_table.h"
#include "shell/picture_probe.h"

namespace lumio {
namespace {

void ClearPictures(SaverContext& ctx) {
  ctx.dispatch.pictureToShow = nullptr;
  for (Output& output : ctx.outputs) output.picture = nullptr;
}

// Runs a picture through the pipeline into the picture to show of every output, zoomed for its
// size; outputs of one size share the first one's zoom.
void ShowDecoded(SaverContext& ctx, const DecodedPicture& decoded) {
  DispatchState& d = ctx.dispatch;
  ClearPictures(ctx);
  if (!decoded.picture) return;
  uint8_t* working = PrepareWorkingImage(ctx, decoded);
  if (!working) return;
  const Settings& s = ctx.settings;
  std::string otherCaption;
  for (auto output = ctx.outputs.begin(); output != ctx.outputs.end(); ++output) {
    const auto same = std::find_if(ctx.outputs.begin(), output, [&](const Output& o) {
      return o.area.width == output->area.width && o.area.height == output->area.height;
    });
    if (same != output) {
      output->picture = same->picture;
      continue;
    }
    std::string& caption = output == ctx.outputs.begin() ? d.zoomCaption : otherCaption;
    output->picture = SelectZoom(output->scaled, working, output->area.width,
                                 output->area.height, s.stretch, s.full, s.shrink, caption);
  }
  d.pictureToShow = ctx.outputs.front().picture;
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
