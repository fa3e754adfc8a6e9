#include "codecs/director/director_container.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <utility>

#include "base/ascii_text.h"
#include "base/picture.h"

namespace lumio {
namespace {

constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kImapOffset = 12;
constexpr uint32_t kSearchStart = 44;    // right after an "imap" chunk of the usual 24 bytes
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
      if (entry1 == recorded - static_cast<uint32_t>(pos) + kImapOffset) {
        found = static_cast<uint32_t>(pos);
        return kDirectorOk;
      }
    }
    pos += 8 + static_cast<uint64_t>(length) + (length & 1);
  }
  return kDirectorNoMapFound;
}

int FindMap(DirectorContainer& c, const uint8_t* header, uint64_t containerEnd,
            std::string_view offsetSetting, uint32_t& mapOffset) {
  const uint32_t recorded = Load32(header + 24, c.order);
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
  c.shift = recorded - mapOffset;
  return result;
}

bool IndexOwnedChunks(DirectorContainer& c) {
  c.ownedCount = 0;
  if (static_cast<uint64_t>(c.keyEntries) * sizeof(OwnedChunk) > kMaxPictureBytes) return false;
  c.owned.reset(new (std::nothrow) OwnedChunk[c.keyEntries]);
  if (!c.owned) return false;
  uint32_t count = 0;
  for (uint32_t i = 0; i < c.keyEntries; ++i) {
    const KeyEntry key = c.Key(i);
    MapEntry entry;
    if (c.Entry(key.section, entry) && entry.length != 0) {
      c.owned[count++] = OwnedChunk{key.owner, key.tag, i, key.section};
    }
  }
  std::sort(c.owned.get(), c.owned.get() + count, [](const OwnedChunk& a, const OwnedChunk& b) {
    return std::tie(a.owner, a.tag, a.position) < std::tie(b.owner, b.tag, b.position);
  });
  c.ownedCount = count;
  return true;
}

uint32_t EntriesInside(uint32_t recorded, uint32_t length, uint32_t start, uint32_t size) {
  const uint32_t room = length >= start ? (length - start) / size : 0;
  return std::min(recorded, room);
}

}  // namespace

int Chunk::Read(FileWindow& window, ByteOrder order, uint64_t offset, uint64_t maxLength) {
  bytes_.reset();
  tag_ = length_ = 0;
  uint8_t header[8];
  const WindowRead head = window.ReadAt(offset, header, 8);
  if (head == WindowRead::SeekFailed) return kChunkSeekFailed;
  if (head != WindowRead::Ok) return kChunkHeaderShort;
  const uint32_t length = Load32(header + 4, order);
  if (length > kMaxPictureBytes || length > maxLength || !window.Holds(offset + 8, length)) {
    return kChunkDataShort;
  }
  bytes_.reset(new (std::nothrow) uint8_t[8 + static_cast<size_t>(length)]);
  if (!bytes_) return kChunkDataShort;
  std::copy(header, header + 8, bytes_.get());
  if (window.ReadAt(offset + 8, bytes_.get() + 8, length) != WindowRead::Ok) {
    bytes_.reset();
    return kChunkDataShort;
  }
  tag_ = Load32(header, order);
  length_ = length;
  return 0;
}

int DirectorContainer::ReadChargedChunk(Chunk& chunk, uint64_t offset) {
  constexpr uint64_t kFixed = 8 + kChunkReadCost;
  if (readBudget < kFixed) return kChunkDataShort;
  const int result = chunk.Read(window, order, offset, readBudget - kFixed);
  // A read that fails still took its seeks.
  readBudget -= kFixed + chunk.Length();
  return result;
}

bool DirectorContainer::Entry(uint32_t section, MapEntry& entry) const {
  if (section >= mapEntries) return false;
  const ByteReader data = map.Data(order);
  const uint64_t at = kMapEntriesStart + static_cast<uint64_t>(section) * kMapEntrySize;
  entry.tag = data.U32At(at);
  entry.length = data.U32At(at + 4);
  entry.offset = data.U32At(at + 8) - shift;
  return true;
}

KeyEntry DirectorContainer::Key(uint32_t index) const {
  const ByteReader data = keys.Data(order);
  const uint64_t at = kKeyEntriesStart + static_cast<uint64_t>(index) * kKeyEntrySize;
  return KeyEntry{data.U32At(at), data.U32At(at + 4), data.U32At(at + 8)};
}

bool DirectorContainer::FindOwned(uint32_t owner, uint32_t tag, MapEntry& found) const {
  const OwnedChunk* begin = owned.get();
  const OwnedChunk* end = begin + ownedCount;
  const OwnedChunk* first = std::lower_bound(
      begin, end, std::pair(owner, tag),
      [](const OwnedChunk& a, std::pair<uint32_t, uint32_t> b) {
        return std::pair(a.owner, a.tag) < b;
      });
  return first != end && first->owner == owner && first->tag == tag &&
         Entry(first->section, found);
}

int OpenDirectorContainer(DirectorContainer& c, std::span<const uint32_t> forms,
                          std::string_view offsetSetting) {
  uint8_t header[kHeaderSize];
  if (c.window.ReadAt(0, header, kHeaderSize) != WindowRead::Ok) return kDirectorHeaderUnreadable;
  if (LoadBe32(header) == kTagRifx && FormAccepted(LoadBe32(header + 8), forms)) {
    c.order = ByteOrder::Big;
  } else if (LoadLe32(header) == kTagRifx && FormAccepted(LoadLe32(header + 8), forms)) {
    c.order = ByteOrder::Little;
  } else {
    return kDirectorWrongForm;
  }
  c.form = Load32(header + 8, c.order);
  const uint64_t containerEnd = static_cast<uint64_t>(Load32(header + 4, c.order)) + 8;
  c.window.Limit(containerEnd);
  if (Load32(header + kImapOffset, c.order) != kTagImap) return kDirectorNoImap;

  uint32_t mapOffset = 0;
  if (const int r = FindMap(c, header, containerEnd, offsetSetting, mapOffset); r != kDirectorOk) {
    return r;
  }
  if (c.ReadChunk(c.map, mapOffset) != 0) return kDirectorMapUnreadable;
  c.mapEntries = EntriesInside(c.map.Data(c.order).U32At(8), c.map.Length(), kMapEntriesStart,
                               kMapEntrySize);

  MapEntry keyEntry;
  if (!c.Entry(kKeyTableSection, keyEntry)) return kDirectorNoKeyTable;
  if (c.ReadChunk(c.keys, keyEntry.offset) != 0) return kDirectorKeyTableUnreadable;
  if (keyEntry.tag != kTagKeyTable || c.keys.Tag() != kTagKeyTable) return kDirectorNoKeyTable;
  c.keyEntries = EntriesInside(c.keys.Data(c.order).U32At(8), c.keys.Length(), kKeyEntriesStart,
                               kKeyEntrySize);
  c.readBudget = kReadBytesPerContainerByte * c.window.End();
  return IndexOwnedChunks(c) ? kDirectorOk : kDirectorTableTooLarge;
}

uint32_t CountMapEntries(const DirectorContainer& c, uint32_t tag) {
  uint32_t count = 0;
  MapEntry entry;
  for (uint32_t s = 0; s < c.mapEntries; ++s) {
    if (c.Entry(s, entry) && entry.tag == tag) ++count;
  }
  return count;
}

// The file's order is an exchange sort, whose first pass compares position 0 with every later
// entry and swaps whenever that entry is smaller: position 0 then holds the smallest entry and
// no later pass touches it. Only that entry is ever used, so one scan for the minimum gives the
// same value (equal entries are equal bytes) without the sort's quadratic work.
const uint8_t* SmallestScoreEntry(const uint8_t* entries, uint32_t count, uint32_t entrySize) {
  auto value = [&](const uint8_t* p) -> int64_t {
    if (entrySize == 4) return LoadBe32(p);
    return static_cast<int16_t>(LoadBe16(p));
  };
  const uint8_t* smallest = entries;
  for (uint32_t i = 1; i < count; ++i) {
    const uint8_t* p = entries + static_cast<size_t>(i) * entrySize;
    if (value(p) < value(smallest)) smallest = p;
  }
  return smallest;
}

int ReadFirstMemberNumber(DirectorContainer& c, bool required, int32_t& firstMember) {
  firstMember = 1;
  MapEntry entry;
  uint32_t s = 0;
  while (s < c.mapEntries && !(c.Entry(s, entry) && entry.tag == kTagScoreOrder)) ++s;
  if (s == c.mapEntries) return required ? kDirectorNoScoreOrder : kDirectorOk;
  Chunk order;
  if (c.ReadChunk(order, entry.offset) != 0) return kDirectorScoreOrderUnreadable;
  if (order.Length() < kScoreOrderMinLength) {
    return required ? kDirectorScoreOrderTooShort : kDirectorOk;
  }
  const ByteReader data = order.Data();
  const uint32_t entrySize = static_cast<int16_t>(data.U16BeAt(18)) == 4 ? 4 : 2;
  const uint32_t count =
      EntriesInside(data.U32BeAt(8), order.Length(), kScoreEntriesStart, entrySize);
  // A score order without one whole entry names no member: numbering starts at 1.
  if (count == 0) return kDirectorOk;
  const uint8_t* entries =
      data.PointerAt(kScoreEntriesStart, static_cast<uint64_t>(count) * entrySize);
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
  count = static_cast<uint32_t>(
      std::unique(lists, lists + count,
                  [](const CastList& a, const CastList& b) { return a.section == b.section; }) -
      lists);
  std::sort(lists, lists + count,
            [](const CastList& a, const CastList& b) { return a.keyPosition < b.keyPosition; });
  return count == 0 ? kDirectorNoCastList : kDirectorOk;
}

bool CastListSlot(const Chunk& list, uint64_t slot, uint32_t& section) {
  const ByteReader data = list.Data();
  if (!data.Holds(slot * 4, 4)) return false;
  section = data.U32BeAt(slot * 4);
  return true;
}

bool ReadCastList(DirectorContainer& c, uint32_t section, Chunk& list) {
  MapEntry entry;
  return c.Entry(section, entry) && entry.tag == kTagCastList &&
         c.ReadChargedChunk(list, entry.offset) == 0 && list.Tag() == kTagCastList;
}

bool PaletteMembers::Build(DirectorContainer& c, const CastList* lists, uint32_t listCount) {
  sections_.reset(new (std::nothrow) uint32_t[kPaletteSlots]());
  if (!sections_) return false;
  listUnreadable_ = false;
  Chunk list;
  for (uint32_t i = 0; i < listCount; ++i) {
    if (!ReadCastList(c, lists[i].section, list)) {
      listUnreadable_ = true;
      break;
    }
    const uint32_t slots = std::min(list.Length() / 4, kPaletteSlots);
    MapEntry colours;
    for (uint32_t slot = 0; slot < slots; ++slot) {
      uint32_t section = 0;
      if (sections_[slot] == 0 && CastListSlot(list, slot, section) && section != 0 &&
          c.FindOwned(section, kTagColourTable, colours)) {
        sections_[slot] = section;
      }
    }
  }
  return true;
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
  return listUnreadable_ ? PaletteSearch::CastListUnreadable : PaletteSearch::NotFound;
}

}  // namespace lumio
