/*
 * Loads a PICT file whole, parses it and decodes it into the picture slot, passing on the code of
 * the step that failed.
 */
#include "base/whole_file.h"
#include "codecs/containers/pict.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodePictFile(SaverContext& ctx) {
  const auto bytes = LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
  if (!bytes) return DecodedPicture{kPictureUnreadable};
  PictInfo info;
  if (const int result = ParsePict(bytes->data(), bytes->size(), info); result != kPictOk) {
    return DecodedPicture{result};
  }
  // A fresh decoder keeps state from an earlier picture's JPEG data out of this one.
  ctx.dispatch.jpeg = JpegDecoder{};
  const int result = DecodePict(ctx.slots, ctx.dispatch.jpeg, bytes->data(), info);
  if (result == kPictNoPicture) return DecodedPicture{result};
  if (result == kPictJpeg) ctx.dispatch.formatText = "(Jpeg)";
  return DecodedPicture{0, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
