// The RIFX chunk container of Director movies and casts, read straight from the open file:
// the header and its byte order, the memory map (found where the header records it or, with
// the "offset" setting "data", by a search that also learns how far every recorded offset is
// shifted), the key table of chunk owners, the first member number from the score order, and
// the cast lists. The numbers of the container structures follow the file's byte order; the
// contents of member chunks are always big-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/byte_reader.h"
#include "base/file_window.h"
#include "base/four_cc.h"
#include "base/slots.h"

namespace lumio {

inline constexpr uint32_t kTagRifx = FourCc("RIFX");
inline constexpr uint32_t kFormMovie = FourCc("MV93");
inline constexpr uint32_t kFormCast = FourCc("MC95");
inline constexpr uint32_t kTagImap = FourCc("imap");
inline constexpr uint32_t kTagMmap = FourCc("mmap");
inline constexpr uint32_t kTagKeyTable = FourCc("KEY*");
inline constexpr uint32_t kTagScoreOrder = FourCc("Sord");
inline constexpr uint32_t kTagCastList = FourCc("CAS*");
inline constexpr uint32_t kTagMember = FourCc("CASt");
inline constexpr uint32_t kTagLibraryList = FourCc("ccl ");
inline constexpr uint32_t kTagBitmapData = FourCc("BITD");
inline constexpr uint32_t kTagColourTable = FourCc("CLUT");

// Result codes of the readers; each names the check that failed.
inline constexpr int kDirectorOk = 0;
inline constexpr int kDirectorHeaderUnreadable = 11;      // the 28-byte header
inline constexpr int kDirectorWrongForm = 12;             // no "RIFX" with an accepted form type
inline constexpr int kDirectorNoImap = 13;                // the chunk at offset 12 is not "imap"
inline constexpr int kDirectorMapHeaderUnreadable = 14;   // the 8 bytes at the recorded map offset
inline constexpr int kDirectorSearchHeaderUnreadable = 15;
inline constexpr int kDirectorSearchMapUnreadable = 16;   // the 56 bytes after a found "mmap"
inline constexpr int kDirectorNoMapFound = 17;
inline constexpr int kDirectorMapNotRecorded = 18;  // no map at the recorded offset, no search
inline constexpr int kDirectorMapUnreadable = 19;
inline constexpr int kDirectorKeyTableUnreadable = 20;
inline constexpr int kDirectorNoKeyTable = 21;    // map entry 3 or its chunk is not "KEY*"
inline constexpr int kDirectorNoCastList = 22;
inline constexpr int kDirectorNoScoreOrder = 23;  // movies only
inline constexpr int kDirectorScoreOrderUnreadable = 24;
inline constexpr int kDirectorScoreOrderTooShort = 25;  // movies only
inline constexpr int kDirectorCastListUnreadable = 26;
inline constexpr int kDirectorMemberUnreadable = 27;
// The bitmap member table (or the cast list table, the index of the key table or the palette
// member table) does not fit its slot: more room than kMaxPictureBytes, or the allocation failed.
inline constexpr int kDirectorTableTooLarge = 28;

// Codes of a single chunk read, apart from every reader's result code.
inline constexpr int kChunkSeekFailed = 61;
inline constexpr int kChunkHeaderShort = 62;
inline constexpr int kChunkDataShort = 63;

// One chunk read whole into a buffer slot: its 8-byte header and its data. The data length is
// the header's, and every byte of it was read from inside the window. A later read through any
// holder of the same slot replaces it.
class Chunk {
 public:
  Chunk(BufferSlots& slots, SlotId slot) : slots_(&slots), slot_(slot) {}
  uint32_t Tag() const { return tag_; }
  uint32_t Length() const { return length_; }
  // The data part: big-endian for member chunks, the file's order for the container's own.
  ByteReader Data(ByteOrder order = ByteOrder::Big) const {
    return ByteReader(bytes_ ? bytes_ + 8 : nullptr, length_, order);
  }

  // Reads the chunk at offset, replacing what the holder held: 0, or kChunkSeekFailed,
  // kChunkHeaderShort, kChunkDataShort (also for data longer than kMaxPictureBytes or than
  // maxLength, or that the slot cannot hold).
  int Read(FileWindow& window, ByteOrder order, uint64_t offset,
           uint64_t maxLength = UINT64_MAX);

 private:
  BufferSlots* slots_;
  SlotId slot_;
  uint8_t* bytes_ = nullptr;
  uint32_t tag_ = 0;
  uint32_t length_ = 0;
};

// A memory map entry, its offset already moved back by the base shift.
struct MapEntry {
  uint32_t tag = 0;
  uint32_t length = 0;
  uint32_t offset = 0;
};

struct KeyEntry {
  uint32_t section = 0;
  uint32_t owner = 0;
  uint32_t tag = 0;
};

// A key table entry in the index of owned chunks; the index is sorted by owner, tag and then
// position in the key table, so that the first entry of an owner and tag is found by a binary
// search.
struct OwnedChunk {
  uint32_t owner = 0;
  uint32_t tag = 0;
  uint32_t position = 0;
  uint32_t section = 0;
};

// A cast list: the section of its "CAS*" chunk, the location of its cast library's "ccl "
// chunk (0 when there is none) and the position of its key entry.
struct CastList {
  uint32_t section = 0;
  uint32_t libraryListLocation = 0;
  uint32_t keyPosition = 0;
};

// Every chunk a reader reads after the container's own tables (cast lists, members) is charged
// against one budget: its header, its data and kChunkReadCost bytes for the read itself (as
// much as the memory map entry that names it), kReadBytesPerContainerByte bytes for each byte
// of the container. An honest file reads each cast list at most twice (the member pass and
// the palette pass) and each member once, so it stays well inside; a file whose slots or key
// entries name the same chunks again and again runs out and is refused.
inline constexpr uint64_t kReadBytesPerContainerByte = 4;
inline constexpr uint64_t kChunkReadCost = 20;

// The container's own tables live in the coefficient slot (free outside a progressive JPEG's
// decoding): the memory map's and the key table's data, the index of owned chunks, then the
// room the opener asked for. Chunks read on the way (score order, members, library lists) go
// through the file slot; cast lists are read through a small window and never held whole.
struct DirectorContainer {
  DirectorContainer(ReadableFile& file, BufferSlots& bufferSlots)
      : window(file), slots(&bufferSlots) {}

  FileWindow window;  // limited to the container's end
  BufferSlots* slots;
  ByteOrder order = ByteOrder::Big;
  uint32_t form = 0;
  uint32_t shift = 0;  // recorded offsets minus real ones
  ByteReader map;           // the memory map's data, in the container's order
  ByteReader keys;          // the key table's data
  uint32_t mapEntries = 0;  // entries in use that lie inside the map chunk
  uint32_t keyEntries = 0;  // likewise for the key table
  // The key entries whose chunk is in the map with a non-zero length, by owner and tag.
  OwnedChunk* owned = nullptr;
  uint32_t ownedCount = 0;
  uint8_t* room = nullptr;  // the bytes asked for by OpenDirectorContainer, after the tables
  uint64_t readBudget = 0;  // set by OpenDirectorContainer

  // Section number s of the memory map; false when s is not an entry in use.
  bool Entry(uint32_t section, MapEntry& entry) const;
  KeyEntry Key(uint32_t index) const;
  // The map entry of the first key entry owned by owner with tag whose chunk is in the map with
  // a non-zero length; false when there is none.
  bool FindOwned(uint32_t owner, uint32_t tag, MapEntry& found) const;
  // Reads the chunk of an entry (at its shifted offset).
  int ReadChunk(Chunk& chunk, uint64_t offset) { return chunk.Read(window, order, offset); }
  // The same, charged against the read budget; kChunkDataShort when the budget cannot pay for
  // it (the data is then never read).
  int ReadChargedChunk(Chunk& chunk, uint64_t offset);
  // Pays for a read of a chunk of length data bytes; false (and the budget spent) when it
  // cannot.
  bool Charge(uint64_t length);
};

// Steps shared by the movie, cast and linked-palette readers: header and byte order (one of
// forms), the memory map (searched for when offsetSetting is "data"), and the key table with
// its index of owned chunks. roomPerMapEntry bytes for each entry of the map (cast lists) and
// fixedRoom bytes more follow the tables in the same block, at c.room.
int OpenDirectorContainer(DirectorContainer& c, std::span<const uint32_t> forms,
                          std::string_view offsetSetting, uint64_t roomPerMapEntry = 0,
                          uint64_t fixedRoom = 0);

// The number of chunks of a tag in the memory map's entries in use.
uint32_t CountMapEntries(const DirectorContainer& c, uint32_t tag);

// The first member number from the first "Sord" chunk: its smallest entry (2-byte entries
// signed, 4-byte ones unsigned and then taken by their low half). required: the movie rules
// (23 when it is missing, 25 when it holds 20 bytes or fewer); otherwise such a chunk means 1.
int ReadFirstMemberNumber(DirectorContainer& c, bool required, int32_t& firstMember);

// The cast lists in key table order, at most room of them, each section once (a key entry that
// names a cast list already listed adds nothing); 22 when there is none.
int ReadCastLists(const DirectorContainer& c, CastList* lists, uint32_t room, uint32_t& count);

// A cast list chunk, its slots read in order through a small window rather than held whole.
class CastListReader {
 public:
  // Opens the cast list of section, charged against the read budget: the map entry of section
  // and the chunk must both be "CAS*" and its data must lie inside the container. False when
  // the section is not in the map, the chunk cannot be read (or paid for) or is no cast list.
  bool Open(DirectorContainer& c, uint32_t section);
  uint32_t SlotCount() const { return length_ / 4; }
  // The section number in slot k; slots are asked for in increasing order. 0 when the data
  // cannot be read after all.
  uint32_t Slot(uint32_t k);

 private:
  static constexpr uint32_t kWindowSlots = 1024;
  DirectorContainer* c_ = nullptr;
  uint64_t dataAt_ = 0;
  uint32_t length_ = 0;
  uint32_t first_ = 0;  // the first slot in the window
  uint32_t held_ = 0;   // slots in the window
  uint8_t window_[4 * kWindowSlots] = {};
};

// Palette members: the member in slot s of the first cast list, from list 0 on, whose slot s
// holds a member with a "CLUT" chunk; a slot whose member has none lets the search go on with
// the next list, and a cast list that cannot be read ends it. Built for every slot in one pass
// over the cast lists, so that each member's lookup costs no further reading. Palette ids and
// first member numbers are 16-bit numbers, so no slot at or above kPaletteSlots is asked for.
inline constexpr uint32_t kPaletteSlots = 65536;
struct PaletteMember {
  uint32_t colourTableLocation = 0;
  uint32_t memberLocation = 0;
};
enum class PaletteSearch { Found, NotFound, CastListUnreadable };

inline constexpr uint64_t kPaletteMemberBytes = kPaletteSlots * sizeof(uint32_t);
class PaletteMembers {
 public:
  // storage: kPaletteMemberBytes bytes (4-byte aligned) that the table is built in.
  explicit PaletteMembers(uint8_t* storage) : sections_(reinterpret_cast<uint32_t*>(storage)) {}
  void Build(DirectorContainer& c, const CastList* lists, uint32_t listCount);
  bool Built() const { return built_; }
  // After Build only.
  PaletteSearch Find(const DirectorContainer& c, uint64_t slot, PaletteMember& found) const;

 private:
  uint32_t* sections_;           // the palette member's section of each slot, or 0
  bool built_ = false;
  bool listUnreadable_ = false;  // the pass ended at a cast list that was not read
};

}  // namespace lumio
