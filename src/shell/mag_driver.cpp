/*
 * Opens the walk's current file and hands it to the decoder still open, not loaded whole; the
 * result is taken from the picture slot.
 */
#include "codecs/still/mag.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodeMagFile(SaverContext& ctx) {
  const std::unique_ptr<ReadableFile> file = ctx.platform.OpenForReading(ctx.walk.currentFile);
  if (!file) return DecodedPicture{kPictureUnreadable};
  const int result = LoadMag(ctx.slots, *file);
  if (result != kMagOk) return DecodedPicture{result};
  return DecodedPicture{kMagOk, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
