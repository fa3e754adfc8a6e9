// The decoding half of the display drivers: one picture of the current file (ctx.walk) decoded
// by its format's decoder, exactly as the slide show routes it. The slide show and lumio-decode
// both decode through DecodePictureOfFile; what is done with a failure is theirs to decide.
#pragma once

#include <cstdint>

#include "shell/saver_context.h"

namespace lumio {

// Refusals of the drivers themselves; the decoders' own codes start at 11.
inline constexpr int kPictureUnreadable = 1;  // the file could not be opened or read whole
inline constexpr int kNoBmpFileHeader = 2;    // no BMP file header where one may stand
inline constexpr int kPictureNotDecoded = 3;  // the decoder gave no picture and no code
inline constexpr int kFileTooShort = 4;       // shorter than any file of its format
inline constexpr int kNoDirectorMembers = 5;  // a Director file read whole without a bitmap

struct DecodedPicture {
  int result = 0;  // 0, or the code of the check that refused the file
  // On 0: the decoded picture, or null when the decoder built nothing (a GIF image without
  // data); otherwise null.
  uint8_t* picture = nullptr;
  bool isWorkingImage = false;  // the picture is already a 24-bit working image
  // The orientation the file records for the stored picture (Exif and TIFF numbering, 1..8);
  // 1, as stored, for files and formats without one.
  int orientation = 1;
};

// Decodes picture frameNumber (from 1) of a multi-picture file, or the picture of a
// single-picture file (frameNumber is then ignored). A multi-picture file must have been
// accepted by its probe first.
DecodedPicture DecodePictureOfFile(SaverContext& ctx, PictureFormat format, int frameNumber);

DecodedPicture DecodeGifFrame(SaverContext& ctx, int frameNumber);
DecodedPicture DecodeBmpFile(SaverContext& ctx);
DecodedPicture DecodeTiffFile(SaverContext& ctx);
DecodedPicture DecodePngFile(SaverContext& ctx);
DecodedPicture DecodeMagFile(SaverContext& ctx);
DecodedPicture DecodePhotoCdFile(SaverContext& ctx);
DecodedPicture DecodeJpegFile(SaverContext& ctx);
DecodedPicture DecodeQuickTimeFrame(SaverContext& ctx, int frameNumber);
DecodedPicture DecodeAviFrame(SaverContext& ctx, int frameNumber);
DecodedPicture DecodePictFile(SaverContext& ctx);
DecodedPicture DecodeDirectorFrame(SaverContext& ctx, PictureFormat format, int frameNumber);

}  // namespace lumio
