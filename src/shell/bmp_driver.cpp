/*
 * Loads the walk's current file whole and decodes it from its file header on; each failing step
 * returns its own code.
 */
#include "base/whole_file.h"
#include "codecs/still/bmp.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodeBmpFile(SaverContext& ctx) {
  const auto bytes = LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
  if (!bytes) return DecodedPicture{kPictureUnreadable};
  const std::optional<size_t> header = FindBmpFileHeader(bytes->data(), bytes->size());
  if (!header) return DecodedPicture{kNoBmpFileHeader};
  // Pointer and size move together: a header at 128 of 1000 bytes leaves 872 to decode.
  uint8_t* picture = DecodeBmp(ctx.slots, bytes->data() + *header, bytes->size() - *header);
  if (!picture) return DecodedPicture{kPictureNotDecoded};
  return DecodedPicture{0, picture};
}

}  // namespace lumio
