#include "shell/picture_probe.h"

#include "base/whole_file.h"
#include "codecs/containers/avi.h"
#include "codecs/containers/quicktime.h"
#include "codecs/director/director_container.h"
#include "codecs/director/director_reader.h"
#include "codecs/still/gif.h"
#include "codecs/still/photo_cd.h"
#include "shell/display_drivers.h"
#include "shell/format_table.h"

namespace lumio {
namespace {

// Opens the movie and lists its frames through open(file, frameCount); the file stays open
// for the driver when open answers accepted.
template <class Movie, class Open>
int ProbeMovie(SaverContext& ctx, Movie& movie, int accepted, Open open) {
  movie = Movie{};
  // Held locally until the movie is accepted, so a refusal closes the file on return and leaves
  // the movie without file or frames.
  std::unique_ptr<ReadableFile> file = ctx.platform.OpenForReading(ctx.walk.currentFile);
  if (!file) return kPictureUnreadable;
  int frameCount = 0;
  const int result = open(*file, frameCount);
  if (result != accepted) return result;
  movie.file = std::move(file);
  movie.frames.count = frameCount;
  return 0;
}

// Opens the file and reads its bitmap member table; the file stays open for the driver only
// when the reading succeeded with at least one member.
int ProbeDirectorFile(SaverContext& ctx, DirectorFile& director, bool movie) {
  director = DirectorFile{};
  director.file = ctx.platform.OpenForReading(ctx.walk.currentFile);
  if (!director.file) return kPictureUnreadable;
  int records = 0;
  const int result =
      movie ? ReadDirectorMovie(ctx.slots, *director.file, ctx.settings.offset, director.order,
                                records)
            : ReadDirectorCast(ctx.slots, *director.file, ctx.settings.offset, director.order,
                               records);
  // A readable file with no members is refused as well, since the driver would otherwise be sent
  // for a frame 1 that does not exist.
  if (result != kDirectorOk || records == 0) {
    // Closes the file and drops whatever the reader stored in order. The result is a local copy,
    // so the reader's own code can still be returned.
    director = DirectorFile{};
    return result != kDirectorOk ? result : kNoDirectorMembers;
  }
  director.frames.count = records;
  return 0;
}

}  // namespace

// Reads the whole GIF file into the file slot and counts its images.
int ProbeGif(SaverContext& ctx) {
  GifFile& gif = ctx.dispatch.gif;
  // Emptied before loading, so a refusal cannot leave the earlier file's data pointer and frame
  // count behind.
  gif = GifFile{};
  const auto bytes = LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
  if (!bytes) return kPictureUnreadable;
  int imageCount = 0;
  const int result = ReadGif(ctx.slots, bytes->data(), bytes->size(), 0, imageCount,
                             gif.screenWidth, gif.screenHeight);
  if (result != kGifOk) return result;
  // The pointer leads into the file slot and owns nothing, so that slot must not be refilled while
  // frames of this GIF are still to come.
  gif.data = bytes->data();
  gif.size = bytes->size();
  gif.frames.count = imageCount;
  return 0;
}

// Opens the file and, when it is long enough, checks its first bytes; the file stays open for
// the driver only when they are recognised.
int ProbePhotoCdFile(SaverContext& ctx) {
  PhotoCdFile& pcd = ctx.dispatch.photoCd;
  pcd.file = ctx.platform.OpenForReading(ctx.walk.currentFile);
  if (!pcd.file) return kPictureUnreadable;
  int result = kFileTooShort;
  if (pcd.file->Size() >= kPhotoCdMinFileSize) {
    uint8_t* first = ctx.slots.GetSlot(SlotId::File, kPhotoCdProbeSize);
    if (!first || pcd.file->Read(first, kPhotoCdProbeSize) != kPhotoCdProbeSize) {
      result = kPictureUnreadable;
    } else {
      result = ProbePhotoCd(first, kPhotoCdProbeSize, pcd.probe);
    }
  }
  // Too short, unreadable and unrecognised files all close here; DecodePhotoCdFile reports a null
  // file as unreadable.
  if (result != kPhotoCdRecognised) pcd.file.reset();
  return result;
}

int ProbeQuickTime(SaverContext& ctx) {
  return ProbeMovie(ctx, ctx.dispatch.quickTime, kQuickTimeOk,
                    [&](ReadableFile& file, int& frameCount) {
                      return OpenQuickTimeMovie(ctx.slots, file, frameCount,
                                                &ctx.dispatch.quickTime.refusedCodec);
                    });
}

int ProbeAvi(SaverContext& ctx) {
  AviMovie& movie = ctx.dispatch.avi;
  // The sizes are written straight into the movie. This works because ProbeMovie clears the movie
  // before it calls open; clearing it afterwards would lose them.
  return ProbeMovie(ctx, movie, kAviOk, [&](ReadableFile& file, int& frameCount) {
    return OpenAviMovie(ctx.slots, file, frameCount, movie.width, movie.height);
  });
}

int ProbeDirectorMovie(SaverContext& ctx) {
  return ProbeDirectorFile(ctx, ctx.dispatch.directorMovie, true);
}

int ProbeDirectorCast(SaverContext& ctx) {
  return ProbeDirectorFile(ctx, ctx.dispatch.directorCast, false);
}

FrameSequence* FramesOf(DispatchState& dispatch, PictureFormat format) {
  const FormatRow& row = RowOf(format);
  return row.frames ? row.frames(dispatch) : nullptr;
}

int ProbePictureFile(SaverContext& ctx, PictureFormat format) {
  const FormatRow& row = RowOf(format);
  return row.probe ? row.probe(ctx) : 0;
}

// Empties the entries whatever the format, so callers need not know which one was in use.
// Assigning an empty entry also closes the file it owned.
void ReleaseProbedFile(SaverContext& ctx) {
  ctx.dispatch.gif = GifFile{};
  ctx.dispatch.photoCd = PhotoCdFile{};
  ctx.dispatch.quickTime = QuickTimeMovie{};
  ctx.dispatch.avi = AviMovie{};
  ctx.dispatch.directorMovie = DirectorFile{};
  ctx.dispatch.directorCast = DirectorFile{};
}

}  // namespace lumio
