#include "base/whole_file.h"
#include "codecs/still/gif.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodeGifFrame(SaverContext& ctx, int frameNumber) {
  GifFile& gif = ctx.dispatch.gif;
  int imageCount = gif.frames.count;
  bool built = false;
  const int result = ReadGif(ctx.slots, gif.data, gif.size, frameNumber, imageCount,
                             gif.screenWidth, gif.screenHeight, &built);
  if (result != kGifOk) return DecodedPicture{result};
  if (built) gif.pictureInSlot = true;
  // An image without data leaves the slot as it was: this file's last image is shown again,
  // but another file's picture is not shown under this file's name; the placeholder is.
  if (!gif.pictureInSlot) return DecodedPicture{kGifOk, MakePlaceholder(ctx.slots), true};
  return DecodedPicture{kGifOk, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
