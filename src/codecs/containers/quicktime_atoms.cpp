// The atom walks of a movie: the top level of the file (only "moov" and "mdat" may stand
// there), then the atoms inside the movie atom down to the sample tables.
#include <array>

#include "base/byte_reader.h"
#include "base/file_window.h"
#include "base/whole_file.h"
#include "codecs/containers/quicktime.h"
#include "codecs/containers/quicktime_tables.h"

namespace lumio {
namespace {

constexpr uint32_t kAtomHeader = 8;
constexpr int16_t kNoColourTable = -1;

struct MovieAtom {
  uint64_t offset = 0;
  uint64_t size = 0;
};

int FindMovieAtom(ReadableFile& file, MovieAtom& movie) {
  const uint64_t fileSize = file.Size();
  bool movieSeen = false, dataSeen = false;
  uint64_t offset = 0;
  while (!(movieSeen && dataSeen) && offset + kAtomHeader <= fileSize) {
    std::array<uint8_t, kAtomHeader> header{};
    if (FileWindow(file).ReadAt(offset, header.data(), kAtomHeader) != WindowRead::Ok) {
      return kQuickTimeShortAtom;
    }
    const ByteReader r(header.data(), header.size());
    const uint32_t size = r.U32BeAt(0);
    const uint32_t type = r.U32BeAt(4);
    if (size < kAtomHeader) return kQuickTimeShortAtom;
    if (type == FourCc("moov")) {
      movie = MovieAtom{offset, size};
      movieSeen = true;
    } else if (type == FourCc("mdat")) {
      dataSeen = true;
    } else {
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
    if (type == FourCc("stco")) tables.stco = span;
    offset += size;
  }
  const bool all = tables.stsd.found && tables.stsz.found && tables.stsc.found &&
                   tables.stco.found;
  return all ? kQuickTimeOk : kQuickTimeNoTables;
}

// The descriptions used by chunk 1 (entries whose first chunk is 0 or 1) must be ones the
// frame decoder handles.
int CheckFirstChunkDescriptions(const SampleTables& tables) {
  ByteReader stsc = tables.Reader(tables.stsc);
  stsc.Seek(12);
  const uint32_t entries = stsc.U32Be();
  uint32_t checked = 0;  // id 0 is all zero and refused like any other
  for (uint32_t j = 0; j < entries && stsc.Has(12); ++j) {
    const uint32_t firstChunk = stsc.U32Be();
    stsc.Skip(4);
    const uint32_t id = stsc.U32Be();
    if (firstChunk > 1 || (j > 0 && id == checked)) continue;
    checked = id;
    const SampleDescription d = DescriptionOf(tables, id);
    if (d.colourTableId != kNoColourTable) return kQuickTimeColourTable;
    if (d.depth != 16 && d.depth != 24 && d.depth != 32) return kQuickTimeBadDepth;
    if (d.codec != kCodecJpeg && d.codec != kCodecRaw && d.codec != kCodecRle) {
      return kQuickTimeBadCodec;
    }
  }
  return kQuickTimeOk;
}

}  // namespace

SampleDescription DescriptionOf(const SampleTables& tables, uint32_t id) {
  constexpr uint64_t kFirst = 16, kFields = 86;
  SampleDescription d;
  if (id == 0) return d;
  // Each description starts with its own size: extension atoms after the fields make it
  // longer than the fields. A size smaller than the fields stops the walk.
  const ByteReader stsd = tables.Reader(tables.stsd);
  uint64_t at = kFirst;
  for (uint32_t i = 1; i < id; ++i) {
    const uint32_t size = stsd.U32BeAt(at);
    if (size < kFields || !stsd.Holds(at + size, kFields)) return d;
    at += size;
  }
  const ByteReader r = stsd.View(at, kFields);
  if (r.Empty()) return d;
  d.codec = r.U32BeAt(4);
  d.width = static_cast<int16_t>(r.U16BeAt(32));
  d.height = static_cast<int16_t>(r.U16BeAt(34));
  d.depth = static_cast<int16_t>(r.U16BeAt(82));
  d.colourTableId = static_cast<int16_t>(r.U16BeAt(84));
  return d;
}

int OpenQuickTimeMovie(BufferSlots& slots, ReadableFile& file, int& frameCount) {
  frameCount = 0;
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
  if (const int result = CheckFirstChunkDescriptions(tables); result != kQuickTimeOk) {
    return result;
  }
  return BuildQuickTimeFrames(slots, tables, file.Size(), frameCount);
}

}  // namespace lumio
