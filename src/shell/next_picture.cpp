#include "shell/next_picture.h"

#include <algorithm>
#include <cstdio>

#include "base/whole_file.h"
#include "pipeline/orientation.h"
#include "pipeline/trim.h"
#include "pipeline/working_image.h"
#include "pipeline/zoom.h"
#include "shell/file_path.h"
#include "shell/folder_walk.h"
#include "shell/format_table.h"
#include "shell/picture_probe.h"
#include "shell/shuffled_pass.h"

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
                                 output->area.height, s.stretch, s.full, s.shrink, caption, s.smooth);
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

// With "skipfailed" on, a picture that cannot be decoded is passed over: nothing is prepared
// and the caller goes on to the next one, instead of a placeholder standing for an interval.
bool PassOverFailed(SaverContext& ctx) {
  if (ctx.settings.skipfailed == 0) return false;
  ctx.dispatch.pictureToShow = nullptr;
  return true;
}

void SetFrameCounterText(SaverContext& ctx, int frame, int count) {
  if (count <= 1) return;
  char text[32];
  std::snprintf(text, sizeof text, " %d/%d", frame, count);
  ctx.dispatch.frameCounterText = text;
}

void ClearCaptionPieces(DispatchState& d) {
  d.formatText.clear();
  d.frameCounterText.clear();
  d.zoomCaption.clear();
}

// Answers kPictureHandled, or kPicturePassedOver for a picture that failed and was passed over.
int RunSinglePictureDriver(SaverContext& ctx, PictureFormat format) {
  ctx.dispatch.entry = WalkEntry{ctx.walk.currentFile, format, 1};
  if (ctx.engine.skipTarget >= ctx.engine.found) {
    ReleaseProbedFile(ctx);
    return kPictureHandled;
  }
  const DecodedPicture decoded = DecodePictureOfFile(ctx, format, 1);
  const bool failed = decoded.result != 0 || !decoded.picture;
  int r = kPictureHandled;
  if (decoded.result != 0) TellPassedOver(ctx, format, RefusalStage::Decode, decoded.result);
  if (failed && PassOverFailed(ctx)) {
    r = kPicturePassedOver;
  } else {
    ShowDecoded(ctx, failed ? Placeholder(ctx) : decoded);
  }
  ReleaseProbedFile(ctx);
  return r;
}

// As RunSinglePictureDriver, for the next frame of a multi-picture file.
int RunMultiPictureDriver(SaverContext& ctx, PictureFormat format, FrameSequence& frames) {
  EngineState& engine = ctx.engine;
  const int n = frames.count;
  ++frames.index;
  ctx.dispatch.entry = WalkEntry{ctx.walk.currentFile, format, frames.index};
  SetFrameCounterText(ctx, frames.index, n);
  int r = kPictureHandled;
  if (engine.skipTarget < engine.found) {
    const DecodedPicture decoded = DecodePictureOfFile(ctx, format, frames.index);
    if (decoded.result != 0) TellPassedOver(ctx, format, RefusalStage::Decode, decoded.result);
    if (decoded.result != 0 && PassOverFailed(ctx)) {
      r = kPicturePassedOver;
    } else {
      ShowDecoded(ctx,
                  decoded.result == 0 && decoded.picture ? decoded : PictureSlotContent(ctx));
    }
  } else {
    const int rest = std::max(0, n - frames.index);
    if (engine.skipTarget >= engine.found + rest) {
      engine.found += rest;
      engine.position += rest;
      frames.index = n;
    }
  }
  if (frames.index >= n) ReleaseProbedFile(ctx);
  return r;
}

}  // namespace

uint8_t* PrepareWorkingImage(SaverContext& ctx, const DecodedPicture& decoded) {
  if (ctx.settings.trim == 1) TrimBorders(decoded.picture, ctx.settings.level);
  uint8_t* working =
      decoded.isWorkingImage ? decoded.picture : MakeWorkingImage(ctx.slots, decoded.picture);
  if (!working || ctx.settings.exif != 1) return working;
  return TurnUpright(ctx.slots, working, decoded.orientation);
}

bool PrepareWalkEntry(SaverContext& ctx, const WalkEntry& entry, bool keepOpen) {
  DispatchState& d = ctx.dispatch;
  WalkState& walk = ctx.walk;
  ClearCaptionPieces(d);
  d.pictureToShow = nullptr;
  walk.currentFile = entry.path;
  walk.parts = SplitPath(walk.currentFile);
  walk.format = entry.format;
  if (ProbePictureFile(ctx, entry.format) != 0) return false;
  FrameSequence* frames = FramesOf(d, entry.format);
  if (frames && entry.frame > frames->count) {
    ReleaseProbedFile(ctx);
    return false;
  }
  d.entry = entry;
  const DecodedPicture decoded = DecodePictureOfFile(ctx, entry.format, entry.frame);
  const bool ok = decoded.result == 0 && decoded.picture;
  if (frames) {
    SetFrameCounterText(ctx, entry.frame, frames->count);
    frames->index = entry.frame;
    ShowDecoded(ctx, ok ? decoded : PictureSlotContent(ctx));
  } else {
    ShowDecoded(ctx, ok ? decoded : Placeholder(ctx));
  }
  if (!keepOpen) ReleaseProbedFile(ctx);
  return true;
}

std::optional<WalkEntry> FileInProgress(SaverContext& ctx) {
  for (const FormatRow& row : FormatTable()) {
    const FrameSequence* frames = row.frames ? row.frames(ctx.dispatch) : nullptr;
    if (frames && frames->count >= 1 && frames->index < frames->count) {
      return WalkEntry{ctx.walk.currentFile, row.format, frames->index};
    }
  }
  return std::nullopt;
}

int NextPicture(SaverContext& ctx) {
  DispatchState& d = ctx.dispatch;
  EngineState& engine = ctx.engine;
  ClearCaptionPieces(d);

  // The format table lists the multi-picture formats first, in the order a file in progress
  // is looked for.
  for (const FormatRow& row : FormatTable()) {
    FrameSequence* frames = row.frames ? row.frames(d) : nullptr;
    if (frames && frames->count >= 1) {
      ++engine.found;
      return RunMultiPictureDriver(ctx, row.format, *frames);
    }
  }

  int r;
  const auto nextFile = ctx.settings.order == 1 ? FindNextShuffledFile : FindNextPictureFile;
  while ((r = nextFile(ctx)) == kWalkCallAgain) {
    if (++engine.rejections >= kRejectionLimit) {
      engine.rejections = 0;
      return kTurnedAwayTen;
    }
  }
  if (r == kWalkFinished) return kShowFinished;

  ++engine.found;
  if (FrameSequence* frames = FramesOf(d, ctx.walk.format)) {
    return RunMultiPictureDriver(ctx, ctx.walk.format, *frames);
  }
  return RunSinglePictureDriver(ctx, ctx.walk.format);
}

}  // namespace lumio
