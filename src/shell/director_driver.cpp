#include "codecs/director/director_bitmap.h"
#include "codecs/director/director_linked.h"
#include "shell/display_drivers.h"

namespace lumio {

// The member's palette: its colour table in the same file, else a table from a linked file
// when the member names a palette in a cast library (loaded through the cache), else none, so
// that the built-in palette of its id applies.
DecodedPicture DecodeDirectorFrame(SaverContext& ctx, PictureFormat format, int frameNumber) {
  const bool movie = format == PictureFormat::DirectorMovie;
  DispatchState& d = ctx.dispatch;
  DirectorFile& director = movie ? d.directorMovie : d.directorCast;
  if (!director.file || frameNumber < 1 || frameNumber > director.frames.count) {
    return DecodedPicture{kPictureNotDecoded};
  }
  const BitmapMemberRecord record = MemberRecord(ctx.slots, frameNumber - 1);
  ColourTableBuffer* colours = nullptr;
  if (record.colourTableLocation != 0) {
    colours = &d.directorColours;
  } else if (record.paletteLibrary >= 0 && record.paletteId > 0 &&
             LoadLinkedColourTable(ctx.platform, ctx.slots, *director.file, ctx.settings.offset,
                                   director.order, record, ctx.walk.currentFile,
                                   d.linkedColours) == kLinkedLoaded) {
    colours = &d.linkedColours.table;
  }
  const int result = DecodeMember(ctx.slots, *director.file, director.order, record, colours,
                                  movie ? MemberSource::Movie : MemberSource::Cast);
  if (result != kMemberDecoded) return DecodedPicture{result};
  return DecodedPicture{0, ctx.slots.GetSlot(SlotId::Picture, 0)};
}

}  // namespace lumio
