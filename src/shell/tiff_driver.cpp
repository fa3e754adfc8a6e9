/*
 * Reads the walk's current file whole and decodes it as TIFF into the buffer slots; the
 * orientation is taken from the same bytes, and only once the decoding has succeeded.
 */
#include "base/whole_file.h"
#include "codecs/still/tiff.h"
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodeTiffFile(SaverContext& ctx) {
  const auto bytes = LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
  if (!bytes) return DecodedPicture{kPictureUnreadable};
  const int result = LoadTiff(ctx.slots, bytes->data(), bytes->size());
  if (result != kTiffDecoded) return DecodedPicture{result};
  DecodedPicture decoded{kTiffDecoded, ctx.slots.GetSlot(SlotId::Picture, 0)};
  decoded.orientation = ReadTiffOrientation(bytes->data(), bytes->size());
  return decoded;
}

}  // namespace lumio
