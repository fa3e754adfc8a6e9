/*
 * Loads the current file whole and decodes it, passing on the decoder's result code when it
 * refuses the file.
 */
#include "base/whole_file.h"
#include "codecs/still/png.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodePngFile(SaverContext& ctx) {
  const auto bytes = LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
  if (!bytes) return DecodedPicture{kPictureUnreadable};
  const int result = LoadPng(ctx.slots, bytes->data(), bytes->size());
  if (result != kPngDecoded) return DecodedPicture{result};
  // The picture is fetched from the picture slot, where LoadPng left it.
  return DecodedPicture{kPngDecoded, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
