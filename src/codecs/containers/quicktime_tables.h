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
  AtomSpan stsd, stsz, stsc, stco;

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

// Description id (from 1) of "stsd", found by the descriptions' own sizes; an id outside the
// atom reads as all zero.
SampleDescription DescriptionOf(const SampleTables& tables, uint32_t id);

// Fills frame records at the start of the table slot by the chunk search over "stsc", "stco"
// and "stsz" and sets frameCount. The frames end at the last one with data in a file of
// fileSize bytes: frames past the chunks "stco" lists or the sizes "stsz" holds are dropped, a
// frame without data before that keeps offset 0, size 0. kQuickTimeNoTables when "stsc" has no
// entries, its last entry has no samples per chunk or no frame has data;
// kQuickTimeTableTooLarge when the slot cannot hold the records.
int BuildQuickTimeFrames(BufferSlots& slots, const SampleTables& tables, uint64_t fileSize,
                         int& frameCount);

}  // namespace lumio
