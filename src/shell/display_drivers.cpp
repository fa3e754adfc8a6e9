/*
 * Routes a format to its driver. GIF, QuickTime, AVI and Director drivers also get the frame
 * number; the others work from the context alone.
 */
#include "shell/display_drivers.h"

namespace lumio {

DecodedPicture DecodePictureOfFile(SaverContext& ctx, PictureFormat format, int frameNumber) {
  switch (format) {
    case PictureFormat::Tiff:
      return DecodeTiffFile(ctx);
    case PictureFormat::Mag:
      return DecodeMagFile(ctx);
    case PictureFormat::PhotoCd:
      return DecodePhotoCdFile(ctx);
    case PictureFormat::Jpeg:
      return DecodeJpegFile(ctx);
    case PictureFormat::Gif:
      return DecodeGifFrame(ctx, frameNumber);
    case PictureFormat::Bmp:
      return DecodeBmpFile(ctx);
    case PictureFormat::QuickTime:
      return DecodeQuickTimeFrame(ctx, frameNumber);
    case PictureFormat::Avi:
      return DecodeAviFrame(ctx, frameNumber);
    case PictureFormat::Pict:
      return DecodePictFile(ctx);
    case PictureFormat::DirectorMovie:
    case PictureFormat::DirectorCast:
      // Both Director formats share this driver, which needs the format to choose between the open
      // movie and the open cast.
      return DecodeDirectorFrame(ctx, format, frameNumber);
  }
  // Reached only by a format value without a case above.
  return DecodedPicture{kPictureNotDecoded};
}

}  // namespace lumio
