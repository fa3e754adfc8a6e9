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

constexpr uint64_t kMaxFrames = kMaxPictureBytes / sizeof(QuickTimeFrame);

// Walks the chunks as the sample-to-chunk entries lay them out and places their frames. Without
// a frame table it only counts: the last frame whose data lies in the file, so that sample
// counts no chunk or size entry backs never become frames.
class FrameTableBuilder {
 public:
  FrameTableBuilder(const SampleTables& tables, uint64_t fileSize, uint64_t frameLimit,
                    QuickTimeFrame* frames)
      : tables_(tables),
        fileSize_(fileSize),
        frameLimit_(frameLimit),
        frames_(frames),
        offsets_(tables.Reader(tables.stco), 16),
        sizes_(tables.Reader(tables.stsz), 20),
        chunksPresent_(EntriesPresent(tables.Reader(tables.stco), 12, 16)),
        constantSize_(tables.Reader(tables.stsz).U32BeAt(12)) {}

  // The count field at countAt, bounded by the 32-bit entries the atom holds from start.
  static uint64_t EntriesPresent(const ByteReader& atom, uint64_t countAt, uint64_t start) {
    const uint64_t held = atom.Size() > start ? (atom.Size() - start) / 4 : 0;
    return std::min<uint64_t>(atom.U32BeAt(countAt), held);
  }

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
  // Consecutive entries mostly name the same description; it is looked up once.
  const SampleDescription& Description(uint32_t id) {
    if (id != descriptionId_) description_ = DescriptionOf(tables_, descriptionId_ = id);
    return description_;
  }

  uint32_t SizeOf(uint64_t frame) const {
    if (constantSize_ != 0) return constantSize_;
    return sizes_.Has32(frame) ? sizes_.Get32(frame) : 0;
  }

  void PlaceChunk(uint32_t samples, uint32_t descriptionId) {
    const SampleDescription d = frames_ ? Description(descriptionId) : SampleDescription{};
    uint64_t offset = offsets_.Get32(chunk_);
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

  const SampleTables& tables_;
  uint64_t fileSize_;
  uint64_t frameLimit_;
  QuickTimeFrame* frames_;
  EntryTable offsets_;
  EntryTable sizes_;
  uint64_t chunksPresent_;
  uint32_t constantSize_;
  uint64_t next_ = 1;   // the next frame to place
  uint64_t chunk_ = 1;  // the running chunk number
  uint64_t lastWithData_ = 0;
  uint32_t descriptionId_ = 0;  // id 0 is all zero, as DescriptionOf answers
  SampleDescription description_;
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
                         int& frameCount) {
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
  if (count > kMaxFrames) return kQuickTimeTableTooLarge;

  auto* frames = reinterpret_cast<QuickTimeFrame*>(
      slots.GetSlot(SlotId::Table, count * sizeof(QuickTimeFrame)));
  if (!frames) return kQuickTimeTableTooLarge;
  FrameTableBuilder builder(tables, fileSize, count, frames);
  PlaceAllChunks(stsc, entries, builder);
  frameCount = static_cast<int>(count);
  return kQuickTimeOk;
}

}  // namespace lumio
