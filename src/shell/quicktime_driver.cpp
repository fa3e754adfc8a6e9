#include <cstring>

#include "base/picture.h"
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
  // A refused JPEG frame left the slot as it was: the show shows the movie's frame before it
  // again, or the placeholder when the slot holds no frame of this movie.
  if (result == kQuickTimeJpegRefused) {
    if (movie.frameInPicture == 0) static_cast<void>(MakePlaceholder(ctx.slots));
    return DecodedPicture{result};
  }
  movie.frameInPicture = frameNumber;
  if (result == kQuickTimeJpegFrame) ctx.dispatch.formatText = "(Jpeg)";
  uint8_t* frame = ctx.slots.GetSlot(SlotId::Picture, 0);
  if (ctx.settings.trim != 1) return DecodedPicture{0, frame};
  // Trimming crops its picture in place, and the next frame builds on this one: the show gets
  // a copy in the conversion slot (the frame is a 24-bit working image already), the picture
  // slot keeps the whole frame.
  const uint32_t bytes = PictureHeader(frame).TotalSize();
  uint8_t* copy = ctx.slots.GetSlot(SlotId::Conversion, bytes);
  if (!copy) {
    movie.frameInPicture = 0;
    static_cast<void>(MakePlaceholder(ctx.slots));
    return DecodedPicture{kQuickTimeFrameUnavailable};
  }
  std::memcpy(copy, frame, bytes);
  return DecodedPicture{0, copy, true};
}

}  // namespace lumio
