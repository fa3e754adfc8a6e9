/*
 * Turns a movie or cast file into a table of bitmap member records in the table slot, which
 * MemberRecord later reads back by index. ReadDirector opens the container, sizes the table from
 * the map, then walks each slot of each cast list; ParseMember decodes the member chunks, and the
 * container's map supplies the bitmap data and palette locations. Both public readers share that
 * path and differ by one flag. A read must succeed before records are fetched, and a later use of
 * the table slot replaces them.
 */
#include "codecs/director/director_reader.h"

#include <cstring>

#include "base/picture.h"
#include "codecs/director/director_container.h"

namespace lumio {
namespace {

constexpr uint32_t kSpareRecords = 10;
// The start of the bitmap part is this base plus a signed 16-bit adjustment from the chunk.
constexpr uint32_t kNewLayoutBitmapStart = 12;
// The palette id is the last field read, at bytes 26 and 27, so a part needs 28 bytes to hold it.
constexpr uint32_t kBitmapPartWithPalette = 28;

// What a member chunk's layout says about its bitmap.
struct MemberFields {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  // Stays 1 for layouts that carry no depth field.
  int32_t depth = 1;
  int32_t paletteLibrary = -1;
  int32_t paletteId = 0;
  bool hasPaletteData = false;
};

// The cast restores the sign: FF9B reads as -101, which is how negative palette ids arrive.
int16_t I16At(const ByteReader& data, uint64_t offset) {
  return static_cast<int16_t>(data.U16BeAt(offset));
}

void ReadRectangle(const ByteReader& data, uint64_t at, MemberFields& m) {
  m.top = I16At(data, at);
  m.left = I16At(data, at + 2);
  m.bottom = I16At(data, at + 4);
  m.right = I16At(data, at + 6);
}

// False when the layout is not a bitmap layout the reader accepts, or its fields do not lie
// inside the chunk (such members are passed over like any other non-bitmap member).
bool ParseMember(const Chunk& chunk, bool oldLayouts, MemberFields& m) {
  // Fields are read without a bounds test each; the overrun flags checked at the end decide
  // whether the values may be used.
  const ByteReader data = chunk.Data();
  const uint32_t format = data.U32BeAt(0);
  if (format == kFormatOldShort && oldLayouts) {
    ReadRectangle(data, 10, m);
  } else if (format == kFormatOldLong && oldLayouts) {
    ReadRectangle(data, 10, m);
    m.depth = data.U8At(31);
    m.paletteLibrary = 0;
    m.paletteId = I16At(data, 32);
    m.hasPaletteData = true;
  } else if (format == kFormatBitmap) {
    // Only the low half of the word counts, as a signed number: 0014 gives start 32, while FFF0
    // gives -4 and is refused.
    const int64_t start = kNewLayoutBitmapStart + static_cast<int16_t>(data.U32BeAt(4) & 0xFFFF);
    // A start equal to the chunk length passes here, but the empty part then overruns in
    // ReadRectangle and is refused below.
    if (start < 0 || start > static_cast<int64_t>(chunk.Length())) return false;
    const ByteReader part =
        data.View(static_cast<uint64_t>(start), chunk.Length() - static_cast<uint64_t>(start));
    ReadRectangle(part, 2, m);
    if (part.Size() >= kBitmapPartWithPalette) {
      m.depth = part.U8At(23);
      m.paletteLibrary = I16At(part, 24);
      m.paletteId = I16At(part, 26);
      m.hasPaletteData = true;
    }
    // The part is a reader of its own, so its overrun is checked besides the chunk's.
    if (part.Overrun()) return false;
  } else {
    return false;
  }
  return !data.Overrun();
}

bool IsBitmapDepth(int32_t depth) {
  switch (depth) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32:
      return true;
    default:
      return false;
  }
}

int ReadDirector(BufferSlots& slots, ReadableFile& file, std::string_view offsetSetting,
                 bool movie, ByteOrder& order, int& recordCount) {
  // Cleared first, so an early failure reports no records; a failure during the walk leaves the
  // count of those already stored.
  recordCount = 0;
  DirectorContainer c(file, slots);
  const uint32_t form[] = {movie ? kFormMovie : kFormCast};
  if (const int r = OpenDirectorContainer(c, form, offsetSetting); r != kDirectorOk) {
    // For codes up to kDirectorWrongForm the caller's order keeps its value.
    if (r > kDirectorWrongForm) order = c.order;
    return r;
  }
  order = c.order;
  const uint64_t bitmapEntries = CountMapEntries(c, kTagBitmapData);
  const uint64_t castListEntries = CountMapEntries(c, kTagCastList);
  int32_t firstMember = 1;
  if (const int r = ReadFirstMemberNumber(c, movie, firstMember); r != kDirectorOk) return r;

  // The table slot holds the bitmap member table, then the cast lists, then for each map
  // entry what its member chunk gave when it was read (a slot that names a member again makes
  // the same record without reading it again), then the palette members of every slot.
  const uint64_t room = bitmapEntries + kSpareRecords;
  const uint64_t listRoom = castListEntries + kSpareRecords;
  const uint64_t recordBytes = room * sizeof(BitmapMemberRecord);
  const uint64_t listBytes = listRoom * sizeof(CastList);
  const uint64_t sectionBytes = uint64_t{c.mapEntries} * 4;
  const uint64_t tableBytes = recordBytes + listBytes + sectionBytes + kPaletteMemberBytes;
  // The limit is tested before the slot is asked to grow; too large a table and a failed
  // allocation give the same code.
  uint8_t* table =
      tableBytes <= kMaxPictureBytes ? slots.GetSlot(SlotId::Table, tableBytes) : nullptr;
  if (!table) return kDirectorTableTooLarge;
  auto* records = reinterpret_cast<BitmapMemberRecord*>(table);
  auto* lists = reinterpret_cast<CastList*>(table + recordBytes);
  // 0: not read; kNoRecord: read, no record; otherwise the index of its first record + 1.
  auto* recordOfSection = reinterpret_cast<uint32_t*>(table + recordBytes + listBytes);
  constexpr uint32_t kNoRecord = UINT32_MAX;
  std::memset(recordOfSection, 0, uint64_t{c.mapEntries} * 4);
  uint32_t listCount = 0;
  if (const int r = ReadCastLists(c, lists, static_cast<uint32_t>(listRoom), listCount);
      r != kDirectorOk) {
    return r;
  }

  CastListReader list;
  Chunk member(slots, SlotId::File);
  // Built when the first record names a palette member.
  PaletteMembers palettes(table + recordBytes + listBytes + sectionBytes);
  for (uint32_t li = 0; li < listCount; ++li) {
    if (!list.Open(c, lists[li].section)) return kDirectorCastListUnreadable;
    const uint32_t slotCount = list.SlotCount();
    for (uint32_t k = 0; k < slotCount; ++k) {
      const uint32_t section = list.Slot(k);
      MapEntry memberEntry;
      // The map lookup comes before recordOfSection is indexed, since that array has one element
      // per map entry.
      if (section == 0 || !c.Entry(section, memberEntry) || memberEntry.tag != kTagMember ||
          recordOfSection[section] == kNoRecord) {
        continue;
      }
      // Once the table is full, further members are dropped and the read still succeeds.
      if (static_cast<uint64_t>(recordCount) >= room) continue;
      BitmapMemberRecord record;
      if (recordOfSection[section] != 0) {
        record = records[recordOfSection[section] - 1];
      } else {
        // Marked before parsing, so each rejection below leaves the section as having no record
        // and it is not read again.
        recordOfSection[section] = kNoRecord;
        // An unreadable chunk ends the whole read, whereas an unsuitable member below is only
        // skipped.
        if (c.ReadChargedChunk(member, memberEntry.offset) != 0 || member.Tag() != kTagMember) {
          return kDirectorMemberUnreadable;
        }
        MemberFields m;
        MapEntry bitmap;
        if (!ParseMember(member, movie, m) || m.right <= m.left || m.bottom <= m.top ||
            !IsBitmapDepth(m.depth) || !c.FindOwned(section, kTagBitmapData, bitmap)) {
          continue;
        }
        record.bitmapDataLocation = bitmap.offset;
        record.formatWord = member.Data().U32BeAt(0);
        record.width = m.right - m.left;
        record.height = m.bottom - m.top;
        record.depth = m.depth;
        record.paletteLibrary = m.paletteLibrary;
        record.paletteId = m.paletteId;
        record.containerEnd = c.window.End();
        // Only a palette in this file is searched for. A positive library number or an id below
        // the first member number, as the built-in ids are, stays in the record without a
        // location.
        if (m.hasPaletteData && record.paletteLibrary <= 0 && record.paletteId >= firstMember) {
          if (!palettes.Built()) palettes.Build(c, lists, listCount);
          // A failed cast list read ends the search; the record keeps no colour table.
          PaletteMember palette;
          // Slots count from zero: with first member 1, palette id 5 is slot 4. The test above
          // keeps the difference from going negative.
          const uint64_t slot =
              static_cast<uint64_t>(record.paletteId - static_cast<int64_t>(firstMember));
          if (palettes.Find(c, slot, palette) == PaletteSearch::Found) {
            record.colourTableLocation = palette.colourTableLocation;
            record.paletteMemberLocation = palette.memberLocation;
          }
        }
        recordOfSection[section] = static_cast<uint32_t>(recordCount) + 1;
      }
      // A repeated member shares everything but these three fields, which depend on the slot and
      // list that named it. Numbering restarts with each list, so number and list index together
      // tell records apart.
      record.memberNumber = static_cast<int32_t>(firstMember + static_cast<int64_t>(k));
      record.castListIndex = static_cast<int32_t>(li);
      record.libraryListLocation = lists[li].libraryListLocation;
      records[recordCount++] = record;
    }
  }
  return kDirectorOk;
}

}  // namespace

// The flag passed on selects the expected form, the way the first member number is read, and
// whether the two old member layouts are accepted.
int ReadDirectorMovie(BufferSlots& slots, ReadableFile& file, std::string_view offsetSetting,
                      ByteOrder& order, int& recordCount) {
  return ReadDirector(slots, file, offsetSetting, true, order, recordCount);
}

int ReadDirectorCast(BufferSlots& slots, ReadableFile& file, std::string_view offsetSetting,
                     ByteOrder& order, int& recordCount) {
  return ReadDirector(slots, file, offsetSetting, false, order, recordCount);
}

BitmapMemberRecord MemberRecord(BufferSlots& slots, int index) {
  BitmapMemberRecord record;
  const uint8_t* table = slots.GetSlot(SlotId::Table, 0);
  // The bound is the slot's capacity, not the record count, so index must be below the recordCount
  // of the last read. A negative index or one beyond the capacity yields a default record.
  if (table && index >= 0 &&
      (static_cast<uint64_t>(index) + 1) * sizeof record <= slots.Capacity(SlotId::Table)) {
    std::memcpy(&record, table + static_cast<size_t>(index) * sizeof record, sizeof record);
  }
  return record;
}

}  // namespace lumio
