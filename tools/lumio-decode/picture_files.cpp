/*
 * Writes an in-memory picture, which is laid out like a BMP file, to disk as BMP or PNG. The BMP
 * path repairs a copy of the headers and writes the rest as it stands; the PNG path brings the
 * picture to 24 bits and reorders its bytes.
 */
#include "picture_files.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "base/picture.h"
#include "pipeline/working_image.h"
#include "platform/framebuffer/png_file.h"

namespace lumio {

bool WritePictureAsBmp(const std::string& path, const uint8_t* picture) {
  const PictureView header(picture);
  const uint64_t pixelBytes = static_cast<uint64_t>(header.Stride()) * header.Height();
  const uint64_t size = header.PixelOffset() + pixelBytes;
  // A picture passed through from its file keeps that file's header, whose signature may be
  // "AM" and whose sizes may be anything; the file written is a standard BMP of its own size.
  uint8_t headers[kHeadersSize];
  // The fields are changed in a copy, so the caller's picture stays as it was.
  std::copy(picture, picture + kHeadersSize, headers);
  headers[0] = 'B';
  headers[1] = 'M';
  StoreLe32(headers + 2, static_cast<uint32_t>(size));
  StoreLe32(headers + 6, 0);
  StoreLe32(headers + kFileHeaderSize + 20, static_cast<uint32_t>(pixelBytes));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(headers), kHeadersSize);
  // Everything after the headers goes out in one piece, palette included. With a pixel offset of
  // 1078 and 100 rows of 100 bytes, size is 11078.
  out.write(reinterpret_cast<const char*>(picture + kHeadersSize),
            static_cast<std::streamsize>(size - kHeadersSize));
  return static_cast<bool>(out);
}

bool WritePictureAsPng(BufferSlots& slots, const std::string& path, uint8_t* picture) {
  uint8_t* working =
      PictureHeader(picture).BitsPerPixel() == 24 ? picture : MakeWorkingImage(slots, picture);
  if (!working) return false;
  const PictureHeader header(working);
  const int width = header.Width();
  const int height = header.Height();
  // These rows have no padding, unlike BMP rows, which are padded to 4 bytes: a width of 5 takes
  // 15 bytes here and 16 there.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3 * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* bgr = header.RowFromTop(y);
    uint8_t* out = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = bgr[3 * x + 2];
      out[3 * x + 1] = bgr[3 * x + 1];
      out[3 * x + 2] = bgr[3 * x];
    }
  }
  return WriteRgbPng(path, width, height, rgb.data());
}

}  // namespace lumio
