#include "base/whole_file.h"
#include "codecs/containers/avi.h"
#include "shell/display_drivers.h"

namespace lumio {

// Decodes frame frameNumber of the movie the walk left open into the picture slot.
DecodedPicture DecodeAviFrame(SaverContext& ctx, int frameNumber) {
  AviMovie& movie = ctx.dispatch.avi;
  if (!movie.file || frameNumber < 1 || frameNumber > movie.frames.count) {
    return DecodedPicture{kPictureNotDecoded};
  }
  ctx.dispatch.jpeg = JpegDecoder{};
  const int result = ReadAviFrame(ctx.slots, *movie.file, frameNumber, AviFrames(ctx.slots),
                                  movie.width, movie.height, ctx.dispatch.jpeg);
  // A refused frame left the slot as it was: the show shows the frame before it again, or the
  // placeholder (below) when the slot holds no frame of this movie.
  if (result == kAviJpegRefused && movie.frameInPicture) return DecodedPicture{result};
  movie.frameInPicture = result == kAviOk || result == kAviJpegFrame;
  if (!movie.frameInPicture) {
    // Shown as the placeholder, never as another file's picture under this movie's name.
    static_cast<void>(MakePlaceholder(ctx.slots));
    return DecodedPicture{result};
  }
  if (result == kAviJpegFrame) ctx.dispatch.formatText = "(Jpeg)";
  return DecodedPicture{kAviOk, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
