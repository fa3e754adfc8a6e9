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

// The 32-bit entries of a table atom: entry i (from 1) at start + 4 (i - 1), bounded by the
// atom; entries outside it are missing.
class EntryTable {
 public:
  EntryTable(ByteReader reader, uint64_t start) : r_(reader), start_(start) {}
  bool Has32(uint64_t i) const { return i >= 1 && r_.Holds(start_ + 4 * (i - 1), 4); }
  uint32_t Get32(uint64_t i) const { return r_.U32BeAt(start_ + 4 * (i - 1)); }

 private:
  ByteReader r_;
  uint64_t start_;
};

class FrameTableBuilder {
 public:
  FrameTableBuilder(const SampleTables& tables, QuickTimeFrame* frames, uint32_t frameCount)
      : tables_(tables),
        frames_(frames),
        frameCount_(frameCount),
        offsets_(tables.Reader(tables.stco), 16),
        sizes_(tables.Reader(tables.stsz), 20),
        chunkCount_(tables.Reader(tables.stco).U32BeAt(12)),
        constantSize_(tables.Reader(tables.stsz).U32BeAt(12)) {}

  bool Done() const { return next_ > frameCount_; }

  // Places the frames of `chunks` chunks of one sample-to-chunk entry, or of as many chunks
  // as the frames not yet placed need (untilDone, the last entry).
  void PlaceChunks(const ChunkEntry& entry, uint64_t chunks, bool untilDone) {
    if (entry.samplesPerChunk == 0) {
      chunk_ += chunks;
      return;
    }
    const SampleDescription d = DescriptionOf(tables_, entry.descriptionId);
    for (uint64_t c = 0; (untilDone || c < chunks) && !Done(); ++c, ++chunk_) {
      PlaceChunk(entry.samplesPerChunk, d);
    }
  }

 private:
  uint32_t SizeOf(uint64_t frame) {
    if (constantSize_ != 0) return constantSize_;
    return sizes_.Has32(frame) ? sizes_.Get32(frame) : 0;
  }

  void PlaceChunk(uint32_t samples, const SampleDescription& d) {
    const bool present = chunk_ <= chunkCount_ && offsets_.Has32(chunk_);
    uint64_t offset = present ? offsets_.Get32(chunk_) : 0;
    const uint64_t last = std::min<uint64_t>(frameCount_, uint64_t{next_} + samples - 1);
    for (; next_ <= last; ++next_) {
      const uint32_t size = SizeOf(next_);
      QuickTimeFrame& f = frames_[next_ - 1];
      f = QuickTimeFrame{d.width, d.height, d.depth, d.colourTableId, d.codec, 0, 0};
      // A frame of a chunk the offset table does not list, or beyond 4 GiB, has no data.
      if (present && offset + size <= UINT32_MAX) {
        f.offset = static_cast<uint32_t>(offset);
        f.size = size;
      }
      offset += size;
    }
  }

  const SampleTables& tables_;
  QuickTimeFrame* frames_;
  uint32_t frameCount_;
  EntryTable offsets_;
  EntryTable sizes_;
  uint32_t chunkCount_;
  uint32_t constantSize_;
  uint64_t next_ = 1;   // the next frame to place
  uint64_t chunk_ = 1;  // the running chunk number
};

}  // namespace

int BuildQuickTimeFrames(BufferSlots& slots, const SampleTables& tables, uint32_t frameCount) {
  const ByteReader stsc = tables.Reader(tables.stsc);
  const uint64_t entries =
      std::min<uint64_t>(stsc.U32BeAt(12), stsc.Size() > 16 ? (stsc.Size() - 16) / 12 : 0);
  if (entries == 0) return kQuickTimeNoTables;
  auto entryAt = [&](uint64_t j) {
    const uint64_t at = 16 + 12 * j;
    return ChunkEntry{stsc.U32BeAt(at), stsc.U32BeAt(at + 4), stsc.U32BeAt(at + 8)};
  };
  // The last entry covers chunks until every frame is placed; without samples it never would.
  if (entryAt(entries - 1).samplesPerChunk == 0) return kQuickTimeNoTables;

  const uint64_t bytes = uint64_t{frameCount} * sizeof(QuickTimeFrame);
  if (bytes > kMaxPictureBytes) return kQuickTimeTableTooLarge;
  auto* frames = reinterpret_cast<QuickTimeFrame*>(slots.GetSlot(SlotId::Table, bytes));
  if (!frames) return kQuickTimeTableTooLarge;

  FrameTableBuilder builder(tables, frames, frameCount);
  for (uint64_t j = 0; j < entries && !builder.Done(); ++j) {
    const ChunkEntry entry = entryAt(j);
    if (j + 1 == entries) {
      builder.PlaceChunks(entry, 0, true);
    } else {
      const uint32_t next = entryAt(j + 1).firstChunk;
      builder.PlaceChunks(entry, next > entry.firstChunk ? next - entry.firstChunk : 0, false);
    }
  }
  return kQuickTimeOk;
}

}  // namespace lumio
