#include "base/whole_file.h"
#include "codecs/containers/quicktime.h"
#include "shell/display_drivers.h"

namespace lumio {

// Decodes frame frameNumber of the movie the walk left open. An rle frame builds on the
// previous frame only when that is what the picture slot holds, as it does when the frames
// are shown in order.
DecodedPicture DecodeQuickTimeFrame(SaverContext& ctx, int frameNumber) {
  QuickTimeMovie& movie = ctx.dispatch.quickTime;
  if (!movie.file || frameNumber < 1 || frameNumber > movie.frames.count) {
    return DecodedPicture{kPictureNotDecoded};
  }
  const bool previous = frameNumber > 1 && movie.frameInPicture == frameNumber - 1;
  ctx.dispatch.jpeg = JpegDecoder{};
  const int result = ReadQuickTimeFrame(ctx.slots, *movie.file, QuickTimeFrames(ctx.slots),
                                        frameNumber, ctx.dispatch.jpeg, previous);
  if (result == kQuickTimeFrameUnavailable) {
    // Shown as the placeholder, never as another file's picture under this movie's name.
    movie.frameInPicture = 0;
    static_cast<void>(MakePlaceholder(ctx.slots));
    return DecodedPicture{result};
  }
  movie.frameInPicture = frameNumber;
  if (result == kQuickTimeJpegFrame) ctx.dispatch.formatText = "(Jpeg)";
  return DecodedPicture{0, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
