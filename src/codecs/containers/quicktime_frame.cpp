// One frame of a movie read from the open file and decoded into the picture slot.
#include <cstring>

#include "base/picture.h"
#include "base/whole_file.h"
#include "codecs/containers/movie_jpeg.h"
#include "codecs/containers/quicktime.h"

namespace lumio {
namespace {

// True when block holds the headers of a 24-bit picture with this layout, that is a frame of
// the same size left by the previous call (the pipeline's trimming crops in place and changes
// them).
bool HoldsLayout(uint8_t* block, const PictureLayout& layout, int32_t width, int32_t height) {
  const PictureHeader h(block);
  return block[0] == 'B' && block[1] == 'M' && h.Width() == width && h.Height() == height &&
         h.BitsPerPixel() == 24 && h.PixelOffset() == layout.pixelOffset &&
         h.TotalSize() == layout.totalBytes;
}

}  // namespace

int ReadQuickTimeFrame(BufferSlots& slots, ReadableFile& file, const QuickTimeFrame* frames, int n,
                       JpegDecoder& decoder, bool previousFrameInSlot) {
  const QuickTimeFrame& f = frames[n - 1];
  // Every codec gets 24-bit rows: the JPEG decoder writes no others, and a palette depth
  // only ever decodes to black here.
  const std::optional<PictureLayout> layout = PlanPicture(f.width, f.height, 24);
  if (!layout) return kQuickTimeFrameUnavailable;
  // A frame the table gives no data (or whose bytes the file lacks) has no picture of its own.
  const std::span<uint8_t> data = f.codec == kCodecJpeg
                                      ? ReadJpegFrame(slots, file, f.offset, f.size)
                                      : ReadFileRange(slots, file, f.offset, f.size);
  if (data.empty()) return kQuickTimeFrameUnavailable;
  // A JPEG frame of another width than its description, taller, or with headers the decoder
  // refuses (12-bit samples, factors that do not divide) is a failed decode: the slot keeps
  // the frame before it, which the show shows again.
  if (f.codec == kCodecJpeg &&
      !JpegFrameDecodable(decoder, data.data(), data.size(), f.width, f.height)) {
    return kQuickTimeJpegRefused;
  }
  // A slot that has to grow loses its content.
  const bool slotKept = slots.Capacity(SlotId::Picture) >= layout->totalBytes;
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!picture) return kQuickTimeFrameUnavailable;
  const bool keep =
      previousFrameInSlot && slotKept && HoldsLayout(picture, *layout, f.width, f.height);
  WritePictureHeaders(picture, *layout, f.width, f.height, 24);
  if (!keep) {
    std::memset(picture + layout->pixelOffset, 0, layout->totalBytes - layout->pixelOffset);
  }

  if (f.codec == kCodecRaw || f.codec == kCodecRle) {
    DecodeQuickTimeRaster(data.data(), data.size(), picture, layout->pixelOffset, f.colourTableId,
                          f.codec, f.depth, f.width, f.height, layout->stride);
    return kQuickTimeRasterFrame;
  }
  if (f.codec == kCodecJpeg) {
    DecodeFittingJpeg(decoder, slots, data.data(), data.size(), picture, layout->pixelOffset,
                      f.width, f.height);
    return kQuickTimeJpegFrame;
  }
  return kQuickTimeOtherCodec;
}

}  // namespace lumio
