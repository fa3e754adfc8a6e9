#include "codecs/still/photo_cd.h"
#include "shell/display_drivers.h"

namespace lumio {

// Reads the Base image sectors of the file the probe left open and decodes them.
DecodedPicture DecodePhotoCdFile(SaverContext& ctx) {
  PhotoCdFile& pcd = ctx.dispatch.photoCd;
  if (!pcd.file || !pcd.file->Seek(kPhotoCdBaseOffset)) return DecodedPicture{kPictureUnreadable};
  uint8_t* base = ctx.slots.GetSlot(SlotId::File, kPhotoCdBaseSize);
  if (!base || pcd.file->Read(base, kPhotoCdBaseSize) != kPhotoCdBaseSize) {
    return DecodedPicture{kPictureUnreadable};
  }
  uint8_t* picture = DecodePhotoCdBase(ctx.slots, base, kPhotoCdBaseSize, pcd.probe.rotation,
                                       pcd.probe.width, pcd.probe.height);
  if (!picture) return DecodedPicture{kPictureNotDecoded};
  return DecodedPicture{kPhotoCdRecognised, picture, true};
}

}  // namespace lumio
