// The sample tables of a movie atom and the frame table built from them; shared by the atom
// walk and the frame-table builder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_reader.h"
#include "base/slots.h"
#include "codecs/containers/quicktime.h"

namespace lumio {

// Where an atom lies inside the movie atom, cut at the movie atom's end.
struct AtomSpan {
  size_t offset = 0;
  size_t size = 0;
  bool found = false;
};

struct SampleTables {
  const uint8_t* movie = nullptr;
  AtomSpan stsd, stsz, stsc;
  AtomSpan chunkOffsets;      // "stco", or "co64" when that came last
  bool longOffsets = false;   // "co64": 64-bit chunk offsets

  ByteReader Reader(const AtomSpan& span) const {
    return ByteReader(movie + span.offset, span.size);
  }
};

// What a sample description says about its frames.
struct SampleDescription {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  int32_t colourTableId = 0;
  uint32_t codec = 0;
};

// The descriptions of "stsd" decoded once per movie, found by their own sizes (extension atoms
// after the fields make a description longer than its 86 bytes of fields); an id outside them
// reads as all zero.
class DescriptionIndex {
 public:
  DescriptionIndex() = default;
  DescriptionIndex(const SampleDescription* entries, uint64_t count)
      : entries_(entries), count_(count) {}
  SampleDescription Of(uint32_t id) const {
    return id >= 1 && id <= count_ ? entries_[id - 1] : SampleDescription{};
  }

 private:
  const SampleDescription* entries_ = nullptr;
  uint64_t count_ = 0;
};

// How many descriptions "stsd" holds, and the same descriptions decoded into out.
uint64_t CountDescriptions(const SampleTables& tables);
DescriptionIndex IndexDescriptions(const SampleTables& tables, SampleDescription* out);

// The descriptions used by chunk 1 (entries whose first chunk is 0 or 1) must be ones the frame
// decoder handles: kQuickTimeOk or the refusal, with the codec refused in refusedCodec.
int CheckFirstChunkDescriptions(const SampleTables& tables, const DescriptionIndex& descriptions,
                                uint32_t& refusedCodec);

// Fills frame records at the start of the table slot by the chunk search over "stsc", the
// chunk offsets and "stsz" and sets frameCount; the descriptions are indexed behind the records
// and chunk 1's are checked (CheckFirstChunkDescriptions) before any record is filled. The
// frames end at the last one with data in a file of fileSize bytes: frames past the chunks the
// offsets list or the sizes "stsz" holds are dropped, a frame without data before that keeps
// offset 0, size 0. kQuickTimeNoTables when "stsc" has no entries, its last entry has no samples
// per chunk or no frame has data; kQuickTimeTableTooLarge when the slot cannot hold the records
// and descriptions.
int BuildQuickTimeFrames(BufferSlots& slots, const SampleTables& tables, uint64_t fileSize,
                         int& frameCount, uint32_t& refusedCodec);

}  // namespace lumio
