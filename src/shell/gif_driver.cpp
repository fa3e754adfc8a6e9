#include "codecs/still/gif.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodeGifFrame(SaverContext& ctx, int frameNumber) {
  GifFile& gif = ctx.dispatch.gif;
  int imageCount = gif.frames.count;
  const int result = ReadGif(ctx.slots, gif.data, gif.size, frameNumber, imageCount,
                             gif.screenWidth, gif.screenHeight);
  if (result != kGifOk) return DecodedPicture{result};
  // A decoded image is in the picture slot; an image without data leaves the slot as it was,
  // so the slot holds a complete picture exactly when it has a block.
  return DecodedPicture{kGifOk, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
