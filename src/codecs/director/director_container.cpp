/*
 * Opens a RIFX container and then answers lookups from tables held in memory.
 * OpenDirectorContainer settles the byte order, limits the window and locates the memory map;
 * ReadTables then loads the map and key table into one coefficient slot block and indexes owned
 * chunks. The score order, cast list and palette functions resolve sections through that block, so
 * they need a successful open first and the block left in place. Entry hands out offsets already
 * corrected for the shift, and charged reads draw on one shared byte budget.
 */
#include "codecs/director/director_container.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/ascii_text.h"
#include "base/picture.h"

namespace lumio {
namespace {

constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kImapOffset = 12;
constexpr uint32_t kSearchStart = 44;    // right after an "imap" chunk of the usual 24 bytes
// Reaches the end of the offset field of map entry 1: 24 bytes before the entries, 20 for entry 0
// and 8 into entry 1 make 52, and the field is 4 bytes long.
constexpr uint32_t kSearchedMapBytes = 56;
constexpr uint32_t kMapEntriesStart = 24;
constexpr uint32_t kMapEntrySize = 20;
constexpr uint32_t kKeyEntriesStart = 12;
constexpr uint32_t kKeyEntrySize = 12;
constexpr uint32_t kKeyTableSection = 3;
constexpr uint32_t kScoreOrderMinLength = 21;
constexpr uint32_t kScoreEntriesStart = 20;

bool FormAccepted(uint32_t form, std::span<const uint32_t> forms) {
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

bool AsksForSearch(std::string_view offsetSetting) {
  return EqualsIgnoringCase(offsetSetting, "data");
}

// Walks the chunks after the "imap" for a memory map whose entry 1, moved by the same distance
// as the map itself, names the "imap" at offset 12.
int SearchForMap(DirectorContainer& c, uint64_t containerEnd, uint32_t recorded,
                 uint32_t& found) {
  uint64_t pos = kSearchStart;
  // The 64-bit position cannot wrap on a huge length, and it advances by at least 8 bytes a round,
  // so the walk ends even over empty chunks.
  while (pos > 0 && pos < containerEnd) {
    uint8_t header[8];
    if (c.window.ReadAt(pos, header, 8) != WindowRead::Ok) return kDirectorSearchHeaderUnreadable;
    const uint32_t tag = Load32(header, c.order);
    const uint32_t length = Load32(header + 4, c.order);
    if (tag == kTagMmap) {
      uint8_t start[kSearchedMapBytes];
      if (c.window.ReadAt(pos + 8, start, kSearchedMapBytes) != WindowRead::Ok) {
        return kDirectorSearchMapUnreadable;
      }
      const uint32_t entry1 = Load32(start + 52, c.order);
      // With the map recorded at 1044 but found at 44, everything moved by 1000, so entry 1 must
      // record 1012 for the "imap" that really sits at 12. The 32-bit subtraction may wrap and
      // still compares correctly.
      if (entry1 == recorded - static_cast<uint32_t>(pos) + kImapOffset) {
        found = static_cast<uint32_t>(pos);
        return kDirectorOk;
      }
    }
    // Chunks are padded to even length: 5 data bytes take 8 + 5 + 1 = 14 bytes.
    pos += 8 + static_cast<uint64_t>(length) + (length & 1);
  }
  return kDirectorNoMapFound;
}

int FindMap(DirectorContainer& c, const uint8_t* header, uint64_t containerEnd,
            std::string_view offsetSetting, uint32_t& mapOffset) {
  const uint32_t recorded = Load32(header + 24, c.order);
  // A recorded offset of zero or past the container end skips this check and goes on to the search
  // setting, whereas an offset inside the container whose header cannot be read fails at once,
  // without a search.
  if (recorded > 0 && recorded < containerEnd) {
    uint8_t mapHeader[8];
    if (c.window.ReadAt(recorded, mapHeader, 8) != WindowRead::Ok) {
      return kDirectorMapHeaderUnreadable;
    }
    if (Load32(mapHeader, c.order) == kTagMmap) {
      mapOffset = recorded;
      c.shift = 0;
      return kDirectorOk;
    }
  }
  if (!AsksForSearch(offsetSetting)) return kDirectorMapNotRecorded;
  const int result = SearchForMap(c, containerEnd, recorded, mapOffset);
  // Unsigned wrap-around covers a map that moved either way: recorded 44 and found at 100 gives
  // minus 56 modulo 2^32, and subtracting that from a recorded offset adds 56. After a failed
  // search the value means nothing, and the caller stops on the result.
  c.shift = recorded - mapOffset;
  return result;
}

// The index goes to c.owned, room for keyEntries entries.
void IndexOwnedChunks(DirectorContainer& c) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < c.keyEntries; ++i) {
    const KeyEntry key = c.Key(i);
    MapEntry entry;
    // Sections outside the map and empty chunks are left out here, so a later empty duplicate or
    // an earlier one cannot hide a usable chunk of the same owner and tag.
    if (c.Entry(key.section, entry) && entry.length != 0) {
      c.owned[count++] = OwnedChunk{key.owner, key.tag, i, key.section};
    }
  }
  // The sort is not stable, so the position is part of the key; without it, which of several
  // chunks with the same owner and tag comes first would be arbitrary.
  std::sort(c.owned, c.owned + count, [](const OwnedChunk& a, const OwnedChunk& b) {
    return std::tie(a.owner, a.tag, a.position) < std::tie(b.owner, b.tag, b.position);
  });
  c.ownedCount = count;
}

uint32_t EntriesInside(uint32_t recorded, uint32_t length, uint32_t start, uint32_t size) {
  // Only whole entries count: 100 bytes with entries of 20 from byte 24 leave room for 3. A length
  // below start gives 0 instead of a wrapped difference.
  const uint32_t room = length >= start ? (length - start) / size : 0;
  return std::min(recorded, room);
}

// The header of the chunk at offset: its length when the header and the data lie inside the
// window and the data is within kMaxPictureBytes.
bool ChunkLength(DirectorContainer& c, uint64_t offset, uint32_t& length) {
  uint8_t header[8];
  if (c.window.ReadAt(offset, header, 8) != WindowRead::Ok) return false;
  length = Load32(header + 4, c.order);
  return length <= kMaxPictureBytes && c.window.Holds(offset + 8, length);
}

// Reads the memory map and the key table into one block of the coefficient slot, with the index
// of owned chunks and the room asked for behind them. The key table's place is read from the
// map in the file first, so that the block is asked for once with every size known.
int ReadTables(DirectorContainer& c, uint32_t mapOffset, uint64_t roomPerMapEntry,
               uint64_t fixedRoom) {
  uint32_t mapLength = 0;
  if (!ChunkLength(c, mapOffset, mapLength)) return kDirectorMapUnreadable;
  uint8_t counts[12];
  const bool countsRead =
      mapLength >= 12 && c.window.ReadAt(mapOffset + 8, counts, 12) == WindowRead::Ok;
  const uint32_t mapEntries = countsRead ? EntriesInside(Load32(counts + 8, c.order), mapLength,
                                                         kMapEntriesStart, kMapEntrySize)
                                         : 0;
  // Entry 3 must exist for the key table to be found, so at least 4 entries are needed. Unreadable
  // counts arrive here as 0 entries and give the same result.
  if (mapEntries <= kKeyTableSection) return kDirectorNoKeyTable;
  uint8_t keyEntry[12];
  const uint64_t keyEntryAt =
      mapOffset + 8 + kMapEntriesStart + uint64_t{kKeyTableSection} * kMapEntrySize;
  if (c.window.ReadAt(keyEntryAt, keyEntry, 12) != WindowRead::Ok) return kDirectorMapUnreadable;
  // The shift is taken off by hand because Entry works only once c.map is set.
  const uint32_t keyOffset = Load32(keyEntry + 8, c.order) - c.shift;
  uint32_t keyLength = 0;
  if (!ChunkLength(c, keyOffset, keyLength)) return kDirectorKeyTableUnreadable;

  // Rounding up to a multiple of 4, as from 101 to 104, keeps the index and the caller's room on
  // 4-byte boundaries relative to the block; both hold 32-bit values.
  const uint64_t mapBytes = (uint64_t{mapLength} + 3) & ~uint64_t{3};
  const uint64_t keyBytes = (uint64_t{keyLength} + 3) & ~uint64_t{3};
  // The key table's own count has not been read yet, so the index is sized for as many entries as
  // the chunk could hold. The count used later is capped by the same length and cannot exceed
  // this.
  const uint64_t ownedBytes =
      uint64_t{EntriesInside(UINT32_MAX, keyLength, kKeyEntriesStart, kKeyEntrySize)} *
      sizeof(OwnedChunk);
  const uint64_t roomBytes = roomPerMapEntry * mapEntries + fixedRoom;
  const uint64_t blockBytes = mapBytes + keyBytes + ownedBytes + roomBytes;
  uint8_t* block = blockBytes <= kMaxPictureBytes
                       ? c.slots->GetSlot(SlotId::Coefficients, blockBytes)
                       : nullptr;
  if (!block) return kDirectorTableTooLarge;
  if (c.window.ReadAt(mapOffset + 8, block, mapLength) != WindowRead::Ok) {
    return kDirectorMapUnreadable;
  }
  c.map = ByteReader(block, mapLength, c.order);
  c.mapEntries = mapEntries;
  MapEntry keyMapEntry;
  uint8_t keyHeader[8];
  // Both the map entry and the chunk itself must carry the key table tag, so a wrong shift or a
  // different chunk in section 3 is refused before its data is taken as keys.
  if (!c.Entry(kKeyTableSection, keyMapEntry) || keyMapEntry.tag != kTagKeyTable ||
      c.window.ReadAt(keyOffset, keyHeader, 8) != WindowRead::Ok ||
      Load32(keyHeader, c.order) != kTagKeyTable) {
    return kDirectorNoKeyTable;
  }
  uint8_t* keys = block + mapBytes;
  if (c.window.ReadAt(keyOffset + 8, keys, keyLength) != WindowRead::Ok) {
    return kDirectorKeyTableUnreadable;
  }
  c.keys = ByteReader(keys, keyLength, c.order);
  c.keyEntries = EntriesInside(c.keys.U32At(8), keyLength, kKeyEntriesStart, kKeyEntrySize);
  c.owned = reinterpret_cast<OwnedChunk*>(keys + keyBytes);
  c.room = keys + keyBytes + ownedBytes;
  c.readBudget = kReadBytesPerContainerByte * c.window.End();
  // Must come last: it reads through the map, the keys and both entry counts, and writes to
  // c.owned.
  IndexOwnedChunks(c);
  return kDirectorOk;
}

}  // namespace

int Chunk::Read(FileWindow& window, ByteOrder order, uint64_t offset, uint64_t maxLength) {
  // The holder is emptied first, so after a failure Length is 0 and Data has no bytes.
  // ReadChargedChunk counts on that when it adds the length to the cost.
  bytes_ = nullptr;
  tag_ = length_ = 0;
  uint8_t header[8];
  const WindowRead head = window.ReadAt(offset, header, 8);
  if (head == WindowRead::SeekFailed) return kChunkSeekFailed;
  if (head != WindowRead::Ok) return kChunkHeaderShort;
  const uint32_t length = Load32(header + 4, order);
  // The length is checked before the slot is asked for, so a false length in the header leads to
  // no allocation and leaves the slot's contents alone.
  if (length > kMaxPictureBytes || length > maxLength || !window.Holds(offset + 8, length)) {
    return kChunkDataShort;
  }
  uint8_t* bytes = slots_->GetSlot(slot_, 8 + static_cast<uint64_t>(length));
  if (!bytes) return kChunkDataShort;
  std::copy(header, header + 8, bytes);
  if (window.ReadAt(offset + 8, bytes + 8, length) != WindowRead::Ok) return kChunkDataShort;
  bytes_ = bytes;
  tag_ = Load32(header, order);
  length_ = length;
  return 0;
}

// 28 bytes: the chunk header and the flat cost of a read.
constexpr uint64_t kFixedReadCost = 8 + kChunkReadCost;

int DirectorContainer::ReadChargedChunk(Chunk& chunk, uint64_t offset) {
  // This check also keeps the subtraction below from wrapping. With a budget of 128, a chunk of
  // 100 bytes is read and leaves 0; one of 101 is refused, yet still costs 28.
  if (readBudget < kFixedReadCost) return kChunkDataShort;
  const int result = chunk.Read(window, order, offset, readBudget - kFixedReadCost);
  // A read that fails still took its seeks.
  readBudget -= kFixedReadCost + chunk.Length();
  return result;
}

bool DirectorContainer::Charge(uint64_t length) {
  const uint64_t cost = kFixedReadCost + length;
  const bool paid = cost <= readBudget;
  // A read that cannot be paid for empties the budget, so later charged reads fail too, even small
  // ones. ReadChargedChunk instead keeps what remains.
  readBudget = paid ? readBudget - cost : 0;
  return paid;
}

bool DirectorContainer::Entry(uint32_t section, MapEntry& entry) const {
  // mapEntries was cut to the entries that lie whole inside the map data, so this single test
  // keeps the three reads in bounds. On false, entry is left unchanged.
  if (section >= mapEntries) return false;
  const ByteReader& data = map;
  const uint64_t at = kMapEntriesStart + static_cast<uint64_t>(section) * kMapEntrySize;
  entry.tag = data.U32At(at);
  entry.length = data.U32At(at + 4);
  entry.offset = data.U32At(at + 8) - shift;
  return true;
}

// The index is not checked; callers stay below keyEntries.
KeyEntry DirectorContainer::Key(uint32_t index) const {
  const ByteReader& data = keys;
  const uint64_t at = kKeyEntriesStart + static_cast<uint64_t>(index) * kKeyEntrySize;
  return KeyEntry{data.U32At(at), data.U32At(at + 4), data.U32At(at + 8)};
}

bool DirectorContainer::FindOwned(uint32_t owner, uint32_t tag, MapEntry& found) const {
  const OwnedChunk* begin = owned;
  const OwnedChunk* end = begin + ownedCount;
  // The comparison ignores the position, so the search lands on the entry that stands first in the
  // key table among those with this owner and tag.
  const OwnedChunk* first = std::lower_bound(
      begin, end, std::pair(owner, tag),
      [](const OwnedChunk& a, std::pair<uint32_t, uint32_t> b) {
        return std::pair(a.owner, a.tag) < b;
      });
  return first != end && first->owner == owner && first->tag == tag &&
         Entry(first->section, found);
}

int OpenDirectorContainer(DirectorContainer& c, std::span<const uint32_t> forms,
                          std::string_view offsetSetting, uint64_t roomPerMapEntry,
                          uint64_t fixedRoom) {
  uint8_t header[kHeaderSize];
  if (c.window.ReadAt(0, header, kHeaderSize) != WindowRead::Ok) return kDirectorHeaderUnreadable;
  // The form type must match in the same byte order as the tag. Little-endian files therefore
  // start with the bytes "XFIR" and have their form type reversed as well.
  if (LoadBe32(header) == kTagRifx && FormAccepted(LoadBe32(header + 8), forms)) {
    c.order = ByteOrder::Big;
  } else if (LoadLe32(header) == kTagRifx && FormAccepted(LoadLe32(header + 8), forms)) {
    c.order = ByteOrder::Little;
  } else {
    return kDirectorWrongForm;
  }
  c.form = Load32(header + 8, c.order);
  // Widened before adding 8, the part of the header that the recorded length leaves out, so a
  // length near 2^32 does not wrap to a tiny container.
  const uint64_t containerEnd = static_cast<uint64_t>(Load32(header + 4, c.order)) + 8;
  c.window.Limit(containerEnd);
  if (Load32(header + kImapOffset, c.order) != kTagImap) return kDirectorNoImap;

  uint32_t mapOffset = 0;
  if (const int r = FindMap(c, header, containerEnd, offsetSetting, mapOffset); r != kDirectorOk) {
    return r;
  }
  return ReadTables(c, mapOffset, roomPerMapEntry, fixedRoom);
}

uint32_t CountMapEntries(const DirectorContainer& c, uint32_t tag) {
  uint32_t count = 0;
  MapEntry entry;
  for (uint32_t s = 0; s < c.mapEntries; ++s) {
    // Entries of zero length count too, so the result can be higher than the number of chunks the
    // owner index can reach.
    if (c.Entry(s, entry) && entry.tag == tag) ++count;
  }
  return count;
}

// The file's order is an exchange sort, whose first pass compares position 0 with every later
// entry and swaps whenever that entry is smaller: position 0 then holds the smallest entry and
// no later pass touches it. Only that entry is ever used, so one scan for the minimum gives the
// same value (equal entries are equal bytes) without the sort's quadratic work.
const uint8_t* SmallestScoreEntry(const uint8_t* entries, uint32_t count, uint32_t entrySize) {
  // A 64-bit result holds both readings without loss: 0xFFFF as a 2-byte entry is -1 and sorts
  // below 1, while 0xFFFFFFFF as a 4-byte entry is the largest value.
  auto value = [&](const uint8_t* p) -> int64_t {
    if (entrySize == 4) return LoadBe32(p);
    return static_cast<int16_t>(LoadBe16(p));
  };
  // Needs at least one entry; the caller returns beforehand when the count is 0.
  const uint8_t* smallest = entries;
  for (uint32_t i = 1; i < count; ++i) {
    const uint8_t* p = entries + static_cast<size_t>(i) * entrySize;
    if (value(p) < value(smallest)) smallest = p;
  }
  return smallest;
}

int ReadFirstMemberNumber(DirectorContainer& c, bool required, int32_t& firstMember) {
  // Set before any check, so the early returns that report success leave the default of 1.
  firstMember = 1;
  MapEntry entry;
  uint32_t s = 0;
  while (s < c.mapEntries && !(c.Entry(s, entry) && entry.tag == kTagScoreOrder)) ++s;
  if (s == c.mapEntries) return required ? kDirectorNoScoreOrder : kDirectorOk;
  Chunk order(*c.slots, SlotId::File);
  // Once a score order is listed, failing to read it is an error even when it is not required.
  // This read is not charged to the budget.
  if (c.ReadChunk(order, entry.offset) != 0) return kDirectorScoreOrderUnreadable;
  if (order.Length() < kScoreOrderMinLength) {
    return required ? kDirectorScoreOrderTooShort : kDirectorOk;
  }
  const ByteReader data = order.Data();
  // Any recorded size other than 4 is treated as 2.
  const uint32_t entrySize = static_cast<int16_t>(data.U16BeAt(18)) == 4 ? 4 : 2;
  const uint32_t count =
      EntriesInside(data.U32BeAt(8), order.Length(), kScoreEntriesStart, entrySize);
  // A score order without one whole entry names no member: numbering starts at 1.
  if (count == 0) return kDirectorOk;
  const uint8_t* entries =
      data.PointerAt(kScoreEntriesStart, static_cast<uint64_t>(count) * entrySize);
  // Entries are compared by full value before the low half is taken: of 0x00010002 and 0x00000005
  // the second is smaller, so the result is 5, not 2.
  const uint8_t* smallest = SmallestScoreEntry(entries, count, entrySize);
  // The smallest entry as a signed 16-bit number; of a 4-byte entry its low half.
  firstMember = entrySize == 4 ? static_cast<int16_t>(LoadBe32(smallest) & 0xFFFF)
                               : static_cast<int16_t>(LoadBe16(smallest));
  return kDirectorOk;
}

int ReadCastLists(const DirectorContainer& c, CastList* lists, uint32_t room, uint32_t& count) {
  count = 0;
  for (uint32_t i = 0; i < c.keyEntries; ++i) {
    const KeyEntry key = c.Key(i);
    MapEntry entry;
    if (key.tag != kTagCastList || !c.Entry(key.section, entry) || entry.length == 0) continue;
    // Room is counted before repeated sections are removed, so repeats use it up as well.
    if (count == room) break;
    CastList& list = lists[count++];
    list = CastList{key.section, 0, i};
    MapEntry library;
    if (c.FindOwned(key.owner, kTagLibraryList, library)) list.libraryListLocation = library.offset;
  }
  // Each section once, at its first key entry: by section, then back into key table order.
  std::sort(lists, lists + count, [](const CastList& a, const CastList& b) {
    return std::tie(a.section, a.keyPosition) < std::tie(b.section, b.keyPosition);
  });
  // Key positions 2, 5 and 6 naming sections 7, 4 and 7 sort to 4, 7, 7. Dropping the second 7
  // keeps the one from position 2, and the last sort returns the order 7, 4.
  count = static_cast<uint32_t>(
      std::unique(lists, lists + count,
                  [](const CastList& a, const CastList& b) { return a.section == b.section; }) -
      lists);
  std::sort(lists, lists + count,
            [](const CastList& a, const CastList& b) { return a.keyPosition < b.keyPosition; });
  return count == 0 ? kDirectorNoCastList : kDirectorOk;
}

bool CastListReader::Open(DirectorContainer& c, uint32_t section) {
  c_ = &c;
  // After a failed Open the slot count is 0, and nothing from a previous list stays in the window.
  length_ = first_ = held_ = 0;
  MapEntry entry;
  if (!c.Entry(section, entry) || entry.tag != kTagCastList) return false;
  uint8_t header[8];
  const bool headerRead = c.window.ReadAt(entry.offset, header, 8) == WindowRead::Ok;
  const uint32_t length = headerRead ? Load32(header + 4, c.order) : 0;
  const bool readable = headerRead && Load32(header, c.order) == kTagCastList &&
                        length <= kMaxPictureBytes &&
                        c.window.Holds(uint64_t{entry.offset} + 8, length);
  // A read that fails still took its seeks.
  if (!c.Charge(readable ? length : 0) || !readable) return false;
  // Only the header has been read so far, but the whole data length is already paid for, which is
  // why Slot reads without charging.
  dataAt_ = uint64_t{entry.offset} + 8;
  length_ = length;
  return true;
}

uint32_t CastListReader::Slot(uint32_t k) {
  if (k < first_ || k >= first_ + held_) {
    first_ = k;
    // k must be below SlotCount, or this difference wraps. In a list of 2000 slots, asking for
    // slot 1500 outside the window loads the 500 slots from there to the end.
    held_ = std::min(kWindowSlots, SlotCount() - k);
    if (c_->window.ReadAt(dataAt_ + 4 * uint64_t{k}, window_, 4 * held_) != WindowRead::Ok) {
      // An empty window makes the next call try the file again instead of returning stale bytes.
      held_ = 0;
      return 0;
    }
  }
  return LoadBe32(window_ + 4 * (k - first_));
}

void PaletteMembers::Build(DirectorContainer& c, const CastList* lists, uint32_t listCount) {
  // The storage comes from the caller with unknown contents, and 0 is what marks a slot as having
  // no palette member.
  std::fill(sections_, sections_ + kPaletteSlots, 0u);
  built_ = true;
  listUnreadable_ = false;
  CastListReader list;
  for (uint32_t i = 0; i < listCount; ++i) {
    if (!list.Open(c, lists[i].section)) {
      // Slots filled from earlier lists stay valid; the flag changes only the answer for slots
      // still empty.
      listUnreadable_ = true;
      break;
    }
    const uint32_t slots = std::min(list.SlotCount(), kPaletteSlots);
    MapEntry colours;
    for (uint32_t slot = 0; slot < slots; ++slot) {
      // An earlier list's palette member wins, and the skip also avoids reading the slot from this
      // list.
      if (sections_[slot] != 0) continue;
      const uint32_t section = list.Slot(slot);
      if (section != 0 && c.FindOwned(section, kTagColourTable, colours)) {
        sections_[slot] = section;
      }
    }
  }
}

PaletteSearch PaletteMembers::Find(const DirectorContainer& c, uint64_t slot,
                                   PaletteMember& found) const {
  MapEntry colours, member;
  if (slot < kPaletteSlots && sections_[slot] != 0 &&
      c.FindOwned(sections_[slot], kTagColourTable, colours)) {
    found.colourTableLocation = colours.offset;
    found.memberLocation = c.Entry(sections_[slot], member) ? member.offset : 0;
    return PaletteSearch::Found;
  }
  // An empty slot might have been filled by a list the pass did not get through, so after a broken
  // pass it is reported as unreadable, not as absent.
  return listUnreadable_ ? PaletteSearch::CastListUnreadable : PaletteSearch::NotFound;
}

}  // namespace lumio
