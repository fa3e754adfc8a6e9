// The sample descriptions of a movie, decoded once into an index, and the check of the ones
// chunk 1 uses.
#include "base/byte_reader.h"
#include "codecs/containers/quicktime_tables.h"

namespace lumio {
namespace {

constexpr uint64_t kFirst = 16, kFields = 86;
constexpr int16_t kNoColourTable = -1;

// Calls visit(fields) for each description in order: description 1 at offset 16, each next one
// behind the one before by that one's own size. A size smaller than the fields, or a next
// description whose fields the atom does not hold, ends the walk.
template <class Visit>
uint64_t WalkDescriptions(const SampleTables& tables, Visit visit) {
  const ByteReader stsd = tables.Reader(tables.stsd);
  uint64_t count = 0;
  for (uint64_t at = kFirst; stsd.Holds(at, kFields);) {
    visit(stsd.View(at, kFields));
    ++count;
    const uint32_t size = stsd.U32BeAt(at);
    if (size < kFields) break;
    at += size;
  }
  return count;
}

SampleDescription Decode(const ByteReader& r) {
  SampleDescription d;
  d.codec = r.U32BeAt(4);
  d.width = static_cast<int16_t>(r.U16BeAt(32));
  d.height = static_cast<int16_t>(r.U16BeAt(34));
  d.depth = static_cast<int16_t>(r.U16BeAt(82));
  d.colourTableId = static_cast<int16_t>(r.U16BeAt(84));
  return d;
}

}  // namespace

uint64_t CountDescriptions(const SampleTables& tables) {
  return WalkDescriptions(tables, [](const ByteReader&) {});
}

DescriptionIndex IndexDescriptions(const SampleTables& tables, SampleDescription* out) {
  uint64_t i = 0;
  const uint64_t count =
      WalkDescriptions(tables, [&](const ByteReader& fields) { out[i++] = Decode(fields); });
  return DescriptionIndex(out, count);
}

int CheckFirstChunkDescriptions(const SampleTables& tables, const DescriptionIndex& descriptions,
                                uint32_t& refusedCodec) {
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
    const SampleDescription d = descriptions.Of(id);
    if (d.colourTableId != kNoColourTable) return kQuickTimeColourTable;
    if (d.depth != 16 && d.depth != 24 && d.depth != 32) return kQuickTimeBadDepth;
    if (d.codec != kCodecJpeg && d.codec != kCodecRaw && d.codec != kCodecRle) {
      refusedCodec = d.codec;
      return kQuickTimeBadCodec;
    }
  }
  return kQuickTimeOk;
}

}  // namespace lumio
