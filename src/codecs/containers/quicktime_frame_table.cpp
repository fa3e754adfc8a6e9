// The frame table of a movie: each frame's chunk found through the sample-to-chunk entries,
// its offset from the chunk offsets and the sizes of the frames before it in its chunk.
#include <algorithm>

#include "base/byte_reader.h"
#include "base/picture.h"
#include "codecs/containers/quicktime_tables.h"

namespace lumio {
namespace {

struct ChunkEntry {
  uint32_t firstChunk;
  uint32_t samplesPerChunk;
  uint32_t descriptionId;
};

// The 32-bit (or, for "co64", 64-bit) entries of a table atom: entry i (from 1) at
// start + width (i - 1), bounded by the atom; entries outside it are missing.
class EntryTable {
 public:
  EntryTable(ByteReader reader, uint64_t start, uint64_t width = 4)
      : r_(reader), start_(start), width_(width) {}
  bool Has(uint64_t i) const { return i >= 1 && r_.Holds(At(i), width_); }
  uint64_t Get(uint64_t i) const { return width_ == 8 ? r_.U64BeAt(At(i)) : r_.U32BeAt(At(i)); }

 private:
  uint64_t At(uint64_t i) const { return start_ + width_ * (i - 1); }
  ByteReader r_;
  uint64_t start_;
  uint64_t width_;
};

constexpr uint64_t kMaxFrames = kMaxPictureBytes / sizeof(QuickTimeFrame);

// Walks the chunks as the sample-to-chunk entries lay them out and places their frames. Without
// a frame table it only counts: the last frame whose data lies in the file, so that sample
// counts no chunk or size entry backs never become frames.
class FrameTableBuilder {
 public:
  FrameTableBuilder(const SampleTables& tables, uint64_t fileSize, uint64_t frameLimit,
                    QuickTimeFrame* frames, DescriptionIndex descriptions = {})
      : fileSize_(fileSize),
        frameLimit_(frameLimit),
        frames_(frames),
        descriptions_(descriptions),
        offsets_(tables.Reader(tables.chunkOffsets), 16, OffsetWidth(tables)),
        sizes_(tables.Reader(tables.stsz), 20),
        chunksPresent_(
            EntriesPresent(tables.Reader(tables.chunkOffsets), 12, 16, OffsetWidth(tables))),
        constantSize_(tables.Reader(tables.stsz).U32BeAt(12)) {}

  // The count field at countAt, bounded by the entries of width bytes the atom holds from start.
  static uint64_t EntriesPresent(const ByteReader& atom, uint64_t countAt, uint64_t start,
                                 uint64_t width = 4) {
    const uint64_t held = atom.Size() > start ? (atom.Size() - start) / width : 0;
    return std::min<uint64_t>(atom.U32BeAt(countAt), held);
  }
  static uint64_t OffsetWidth(const SampleTables& tables) { return tables.longOffsets ? 8 : 4; }

  // No further frame can be placed once the listed chunks or the frames run out.
  bool Done() const {
    return next_ > frameLimit_ || chunk_ > chunksPresent_ || lastWithData_ > kMaxFrames;
  }
  uint64_t LastWithData() const { return lastWithData_; }

  // Places the frames of `chunks` chunks of one sample-to-chunk entry, or of every chunk left
  // (untilDone, the last entry).
  void PlaceChunks(const ChunkEntry& entry, uint64_t chunks, bool untilDone) {
    if (entry.samplesPerChunk == 0) {
      chunk_ += chunks;
      return;
    }
    for (uint64_t c = 0; (untilDone || c < chunks) && !Done(); ++c, ++chunk_) {
      PlaceChunk(entry.samplesPerChunk, entry.descriptionId);
    }
  }

 private:
  uint32_t SizeOf(uint64_t frame) const {
    if (constantSize_ != 0) return constantSize_;
    return sizes_.Has(frame) ? static_cast<uint32_t>(sizes_.Get(frame)) : 0;
  }

  void PlaceChunk(uint32_t samples, uint32_t descriptionId) {
    const SampleDescription d = descriptions_.Of(descriptionId);
    uint64_t offset = offsets_.Get(chunk_);
    const uint64_t last = std::min<uint64_t>(frameLimit_, next_ + samples - 1);
    for (; next_ <= last && lastWithData_ <= kMaxFrames; ++next_) {
      // Frames of one size that start past the end of the file: the rest of the chunk too.
      if (!frames_ && constantSize_ != 0 && offset >= fileSize_) {
        next_ = last + 1;
        return;
      }
      const uint32_t size = SizeOf(next_);
      // A frame of no bytes, or starting past the end of the file or beyond 4 GiB, has no data.
      const bool hasData = size != 0 && offset < fileSize_ && offset + size <= UINT32_MAX;
      if (hasData) lastWithData_ = next_;
      if (frames_) {
        QuickTimeFrame& f = frames_[next_ - 1];
        f = QuickTimeFrame{d.width, d.height, d.depth, d.colourTableId, d.codec, 0, 0};
        if (hasData) {
          f.offset = static_cast<uint32_t>(offset);
          f.size = size;
        }
      }
      offset += size;
    }
  }

  uint64_t fileSize_;
  uint64_t frameLimit_;
  QuickTimeFrame* frames_;
  DescriptionIndex descriptions_;
  EntryTable offsets_;
  EntryTable sizes_;
  uint64_t chunksPresent_;
  uint32_t constantSize_;
  uint64_t next_ = 1;   // the next frame to place
  uint64_t chunk_ = 1;  // the running chunk number
  uint64_t lastWithData_ = 0;
};

void PlaceAllChunks(const ByteReader& stsc, uint64_t entries, FrameTableBuilder& builder) {
  auto entryAt = [&](uint64_t j) {
    const uint64_t at = 16 + 12 * j;
    return ChunkEntry{stsc.U32BeAt(at), stsc.U32BeAt(at + 4), stsc.U32BeAt(at + 8)};
  };
  for (uint64_t j = 0; j < entries && !builder.Done(); ++j) {
    const ChunkEntry entry = entryAt(j);
    if (j + 1 == entries) {
      builder.PlaceChunks(entry, 0, true);
    } else {
      const uint32_t next = entryAt(j + 1).firstChunk;
      builder.PlaceChunks(entry, next > entry.firstChunk ? next - entry.firstChunk : 0, false);
    }
  }
}

}  // namespace

int BuildQuickTimeFrames(BufferSlots& slots, const SampleTables& tables, uint64_t fileSize,
                         int& frameCount, uint32_t& refusedCodec) {
  frameCount = 0;
  const ByteReader stsc = tables.Reader(tables.stsc);
  const uint64_t entries =
      std::min<uint64_t>(stsc.U32BeAt(12), stsc.Size() > 16 ? (stsc.Size() - 16) / 12 : 0);
  if (entries == 0) return kQuickTimeNoTables;
  // The last entry covers chunks until every frame is placed; without samples it never would.
  if (stsc.U32BeAt(16 + 12 * (entries - 1) + 4) == 0) return kQuickTimeNoTables;

  // Sizes that vary are one entry a frame: frames without an entry have no size.
  const ByteReader stsz = tables.Reader(tables.stsz);
  const uint64_t samples = stsz.U32BeAt(12) == 0
                               ? FrameTableBuilder::EntriesPresent(stsz, 16, 20)
                               : stsz.U32BeAt(16);
  FrameTableBuilder counter(tables, fileSize, samples, nullptr);
  PlaceAllChunks(stsc, entries, counter);
  const uint64_t count = counter.LastWithData();
  if (count == 0) return kQuickTimeNoTables;
  // The descriptions are decoded once, behind the frame records, so that every lookup is one
  // step however many descriptions and entries the movie has.
  const uint64_t descriptionCount = CountDescriptions(tables);
  const uint64_t frameBytes = count * sizeof(QuickTimeFrame);
  const uint64_t tableBytes = frameBytes + descriptionCount * sizeof(SampleDescription);
  if (count > kMaxFrames || tableBytes > kMaxPictureBytes) return kQuickTimeTableTooLarge;
  uint8_t* table = slots.GetSlot(SlotId::Table, tableBytes);
  if (!table) return kQuickTimeTableTooLarge;
  auto* frames = reinterpret_cast<QuickTimeFrame*>(table);
  const DescriptionIndex descriptions =
      IndexDescriptions(tables, reinterpret_cast<SampleDescription*>(table + frameBytes));
  if (const int result = CheckFirstChunkDescriptions(tables, descriptions, refusedCodec);
      result != kQuickTimeOk) {
    return result;
  }
  FrameTableBuilder builder(tables, fileSize, count, frames, descriptions);
  PlaceAllChunks(stsc, entries, builder);
  frameCount = static_cast<int>(count);
  return kQuickTimeOk;
}

}  // namespace lumio
