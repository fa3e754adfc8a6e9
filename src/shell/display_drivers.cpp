/*
 * Routes a decode request to the decoder in the format's table row.
 */
#include "shell/display_drivers.h"

#include "shell/format_table.h"

namespace lumio {

DecodedPicture DecodePictureOfFile(SaverContext& ctx, PictureFormat format, int frameNumber) {
  return RowOf(format).decode(ctx, frameNumber);
}

}  // namespace lumio
