// One frame of an AVI movie from the open file into the picture slot: packed rows copied, or a
// Motion-JPEG frame decoded.
#include <algorithm>
#include <cstring>

#include "base/picture.h"
#include "base/whole_file.h"
#include "codecs/containers/avi.h"
#include "codecs/containers/movie_jpeg.h"

namespace lumio {
namespace {

constexpr size_t kChunkHeader = 8;

// The pixels follow the chunk header as rows of 3 * width bytes, packed or padded to a
// multiple of 4. Bottom-up rows go to the picture's rows in order, top-down ones turned over. A
// frame short of data shows the rows it holds whole; the rest is black.
void CopyRows(const std::span<uint8_t>& data, const AviStream& stream, uint8_t* out,
              const PictureLayout& layout, int width, int height) {
  std::memset(out, 0, layout.totalBytes - layout.pixelOffset);
  const size_t rowBytes = 3 * static_cast<size_t>(width);
  const size_t sourceStride = stream.paddedRows ? layout.stride : rowBytes;
  const size_t pixels = data.size() > kChunkHeader ? data.size() - kChunkHeader : 0;
  // The last row needs no padding after it.
  const size_t rows = std::min<size_t>(static_cast<size_t>(height),
                                       pixels >= rowBytes ? (pixels - rowBytes) / sourceStride + 1
                                                          : 0);
  const bool topDown = stream.form == AviFrameForm::TopDownRows;
  for (size_t i = 0; i < rows; ++i) {
    const size_t row = topDown ? static_cast<size_t>(height) - 1 - i : i;
    std::memcpy(out + row * layout.stride, data.data() + kChunkHeader + i * sourceStride,
                rowBytes);
  }
}

}  // namespace

int ReadAviFrame(BufferSlots& slots, ReadableFile& file, int n, const AviFrame* frames, int width,
                 int height, JpegDecoder& decoder) {
  const std::optional<PictureLayout> layout = PlanPicture(width, height, 24);
  if (!layout) return kAviFrameUnavailable;
  const AviFrame& f = frames[n - 1];
  const AviStream stream = AviStreamOf(slots);
  std::span<uint8_t> data;
  if (stream.form == AviFrameForm::MotionJpeg) {
    // A frame the decoder refuses, or an empty one (which writers use to repeat the frame
    // before), is a failed decode that keeps the slot's frame for the show to show again.
    if (f.size > kChunkHeader) {
      data = ReadJpegFrame(slots, file, uint64_t{f.offset} + kChunkHeader, f.size - kChunkHeader);
    }
    if (!JpegFrameDecodable(decoder, data.data(), data.size(), width, height)) {
      return kAviJpegRefused;
    }
  }
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!picture) return kAviFrameUnavailable;
  WritePictureHeaders(picture, *layout, width, height, 24);
  uint8_t* out = picture + layout->pixelOffset;

  if (stream.form != AviFrameForm::MotionJpeg) {
    CopyRows(ReadFileRange(slots, file, f.offset, f.size), stream, out, *layout, width, height);
    return kAviOk;
  }
  std::memset(out, 0, layout->totalBytes - layout->pixelOffset);
  DecodeFittingJpeg(decoder, slots, data.data(), data.size(), picture, layout->pixelOffset, width,
                    height);
  return kAviJpegFrame;
}

}  // namespace lumio
