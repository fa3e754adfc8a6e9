// One frame of an AVI movie copied from the open file into the picture slot.
#include <algorithm>
#include <cstring>

#include "base/picture.h"
#include "base/whole_file.h"
#include "codecs/containers/avi.h"

namespace lumio {

int ReadAviFrame(BufferSlots& slots, ReadableFile& file, int n, const AviFrame* frames, int width,
                 int height) {
  const std::optional<PictureLayout> layout = PlanPicture(width, height, 24);
  if (!layout) return kAviFrameUnavailable;
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!picture) return kAviFrameUnavailable;
  WritePictureHeaders(picture, *layout, width, height, 24);

  const AviFrame& f = frames[n - 1];
  const std::span<uint8_t> data = ReadFileRange(slots, file, f.offset, f.size);
  // The pixels follow the chunk header as packed rows of 3 * width bytes; both the source and
  // the picture are bottom-up, so row i goes to row i. A frame short of data shows the rows
  // it holds whole; the rest, the top of the picture, is black.
  const size_t rowBytes = 3 * static_cast<size_t>(width);
  const size_t pixels = data.size() > 8 ? data.size() - 8 : 0;
  const size_t rows = std::min<size_t>(static_cast<size_t>(height), pixels / rowBytes);
  uint8_t* out = picture + layout->pixelOffset;
  for (size_t i = 0; i < rows; ++i) {
    uint8_t* row = out + i * layout->stride;
    std::memcpy(row, data.data() + 8 + i * rowBytes, rowBytes);
    std::memset(row + rowBytes, 0, layout->stride - rowBytes);
  }
  std::memset(out + rows * layout->stride, 0,
              (static_cast<size_t>(height) - rows) * layout->stride);
  return kAviOk;
}

}  // namespace lumio
