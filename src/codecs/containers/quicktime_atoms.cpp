// The atom walks of a movie: the top level of the file (the movie and its data, beside the
// atoms writers add around them), then the atoms inside the movie atom down to the sample
// tables.
#include <array>

#include "base/byte_reader.h"
#include "base/whole_file.h"
#include "codecs/containers/quicktime.h"
#include "codecs/containers/header_window.h"
#include "codecs/containers/quicktime_tables.h"

namespace lumio {
namespace {

constexpr uint32_t kAtomHeader = 8;

struct MovieAtom {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Atoms that today's writers put at the top level beside the movie and its data: the file
// type, padding ("wide", "free", "skip"), the preview ("pnot") and private extensions. They are
// passed over; any other type still refuses the file.
bool IsPassedOver(uint32_t type) {
  return type == FourCc("ftyp") || type == FourCc("wide") || type == FourCc("free") ||
         type == FourCc("skip") || type == FourCc("pnot") || type == FourCc("uuid");
}

int FindMovieAtom(ReadableFile& file, MovieAtom& movie) {
  const uint64_t fileSize = file.Size();
  HeaderWindow headers(file);
  bool movieSeen = false, dataSeen = false;
  uint64_t offset = 0;
  while (!(movieSeen && dataSeen) && offset + kAtomHeader <= fileSize) {
    std::array<uint8_t, kAtomHeader> header{};
    if (!headers.ReadAt(offset, header.data(), kAtomHeader)) return kQuickTimeShortAtom;
    const ByteReader r(header.data(), header.size());
    const uint32_t size = r.U32BeAt(0);
    const uint32_t type = r.U32BeAt(4);
    if (size < kAtomHeader) return kQuickTimeShortAtom;
    if (type == FourCc("moov")) {
      movie = MovieAtom{offset, size};
      movieSeen = true;
    } else if (type == FourCc("mdat")) {
      dataSeen = true;
    } else if (!IsPassedOver(type)) {
      return kQuickTimeForeignAtom;
    }
    offset += size;
  }
  return movieSeen && dataSeen ? kQuickTimeOk : kQuickTimeIncomplete;
}

bool IsContainer(uint32_t type) {
  return type == FourCc("moov") || type == FourCc("trak") || type == FourCc("mdia") ||
         type == FourCc("minf") || type == FourCc("stbl");
}

// The inner walk. Containers are entered, the four sample tables remembered (the last of each
// type counts), everything else passed over. An atom size below 8 would stall the walk, so it
// refuses the movie instead.
int FindSampleTables(const uint8_t* movie, size_t movieSize, SampleTables& tables) {
  tables.movie = movie;
  const ByteReader r(movie, movieSize);
  size_t offset = 0;
  while (offset + kAtomHeader <= movieSize) {
    const uint32_t size = r.U32BeAt(offset);
    const uint32_t type = r.U32BeAt(offset + 4);
    if (size < kAtomHeader) return kQuickTimeNoTables;
    if (IsContainer(type)) {
      offset += kAtomHeader;
      continue;
    }
    AtomSpan span{offset, std::min<size_t>(size, movieSize - offset), true};
    if (type == FourCc("stsd")) tables.stsd = span;
    if (type == FourCc("stsz")) tables.stsz = span;
    if (type == FourCc("stsc")) tables.stsc = span;
    if (type == FourCc("stco") || type == FourCc("co64")) {
      tables.chunkOffsets = span;
      tables.longOffsets = type == FourCc("co64");
    }
    offset += size;
  }
  const bool all = tables.stsd.found && tables.stsz.found && tables.stsc.found &&
                   tables.chunkOffsets.found;
  return all ? kQuickTimeOk : kQuickTimeNoTables;
}

}  // namespace

int OpenQuickTimeMovie(BufferSlots& slots, ReadableFile& file, int& frameCount,
                       uint32_t* refusedCodec) {
  frameCount = 0;
  uint32_t codec = 0;
  MovieAtom atom;
  if (const int result = FindMovieAtom(file, atom); result != kQuickTimeOk) return result;
  const std::span<uint8_t> movie = ReadFileRange(slots, file, atom.offset, atom.size);
  if (movie.size() != atom.size) return kQuickTimeMovieCut;

  SampleTables tables;
  if (const int result = FindSampleTables(movie.data(), movie.size(), tables);
      result != kQuickTimeOk) {
    return result;
  }
  const uint32_t samples = tables.Reader(tables.stsz).U32BeAt(16);
  if (samples < 1) return kQuickTimeNoTables;
  const int result = BuildQuickTimeFrames(slots, tables, file.Size(), frameCount, codec);
  if (refusedCodec) *refusedCodec = result == kQuickTimeBadCodec ? codec : 0;
  return result;
}

}  // namespace lumio
