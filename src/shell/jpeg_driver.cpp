/*
 * Loads the current file whole, decodes it and returns the picture together with the orientation
 * read from the same bytes.
 */
#include "base/picture.h"
#include "base/whole_file.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_exif.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodeJpegFile(SaverContext& ctx) {
  const auto bytes = LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
  if (!bytes) return DecodedPicture{kPictureUnreadable};
  JpegDecoder& decoder = ctx.dispatch.jpeg;
  // The QuickTime driver uses this decoder too, so nothing from an earlier picture may carry over.
  decoder = JpegDecoder{};
  const int result =
      DecodeJpeg(decoder, ctx.slots, bytes->data(), bytes->size(), nullptr, kHeadersSize);
  if (result != kJpegDecoded) return DecodedPicture{result};
  DecodedPicture decoded{kJpegDecoded, decoder.picture, true};
  decoded.orientation = ReadJpegExif({bytes->data(), bytes->size()}).orientation;
  return decoded;
}

}  // namespace lumio
