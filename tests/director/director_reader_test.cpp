// The movie and cast readers on files written by director_file_writer.h: every record field
// is compared with what the writer was told and where it put each chunk.
#include <gtest/gtest.h>

#include <functional>

#include "codecs/director/director_container.h"
#include "director_test_support.h"

namespace lumio::test {
namespace {

// Byte positions in a written file: the header's map offset, and the fields of map entry s.
constexpr size_t kContainerLength = 4;
constexpr size_t kRecordedMapOffset = 24;
constexpr size_t kMapLength = 48;
size_t EntryTag(uint32_t s) { return 76 + 20 * s; }
size_t EntryOffset(uint32_t s) { return 76 + 20 * s + 8; }

void Put32(std::string& bytes, size_t at, uint32_t v, bool littleEndian = false) {
  bytes.replace(at, 4, U32Bytes(v, littleEndian));
}

class DirectorReaderTest : public ::testing::Test {
 protected:
  ReadResult Read(const std::string& bytes, bool movie = true, std::string_view offset = " ") {
    return ReadBytes(slots_, bytes, movie, offset);
  }
  BufferSlots slots_;
};

TEST_F(DirectorReaderTest, BothByteOrdersGiveTheSameRecords) {
  WrittenMember a = FlatMember(3, 2);
  a.top = 5, a.left = 7, a.paletteId = -3;
  WrittenMember b = FlatMember(4, 6);
  b.depth = 16, b.paletteLibrary = 2, b.paletteId = 9;
  DirectorFileLayout layout = OneList({a, b});
  layout.scoreOrder = std::vector<uint32_t>{4};
  const WrittenFile big = WriteDirectorFile(layout);
  layout.littleEndian = true;
  const WrittenFile little = WriteDirectorFile(layout);
  ASSERT_EQ(little.bytes.substr(0, 4), "XFIR");
  ASSERT_EQ(little.bytes.substr(8, 4), "39VM");

  const ReadResult rb = Read(big.bytes), rl = Read(little.bytes);
  ASSERT_EQ(rb.result, kDirectorOk);
  ASSERT_EQ(rl.result, kDirectorOk);
  EXPECT_EQ(rb.order, ByteOrder::Big);
  EXPECT_EQ(rl.order, ByteOrder::Little);
  ASSERT_EQ(rb.count, 2);
  ASSERT_EQ(rl.count, 2);
  for (const ReadResult* r : {&rb, &rl}) {
    const BitmapMemberRecord& first = r->records[0];
    EXPECT_EQ(first.bitmapDataLocation, big.sectionOffsets[big.memberSections[0] + 1]);
    EXPECT_EQ(first.formatWord, kFormatBitmap);
    EXPECT_EQ(first.memberNumber, 4);
    EXPECT_EQ(first.castListIndex, 0);
    EXPECT_EQ(first.width, 3);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(first.depth, 8);
    EXPECT_EQ(first.paletteId, -3);
    EXPECT_EQ(first.paletteLibrary, 0);
    EXPECT_EQ(first.colourTableLocation, 0u);
    EXPECT_EQ(first.libraryListLocation, 0u);
    const BitmapMemberRecord& second = r->records[1];
    EXPECT_EQ(second.memberNumber, 5);
    EXPECT_EQ(second.width, 4);
    EXPECT_EQ(second.height, 6);
    EXPECT_EQ(second.depth, 16);
    EXPECT_EQ(second.paletteLibrary, 2);
    EXPECT_EQ(second.paletteId, 9);
  }
}

// One case for every result code, each on a file damaged in one place.
struct CodeCase {
  const char* what;
  int expected;
  std::function<void(std::string&, const WrittenFile&)> damage;
  std::string_view offset = " ";
  bool movie = true;
};

TEST_F(DirectorReaderTest, EveryResultCode) {
  const WrittenFile file = WriteDirectorFile(OneList({FlatMember(2, 2)}));
  const uint32_t list = file.firstListSection, member = file.memberSections[0];
  const uint32_t size = static_cast<uint32_t>(file.bytes.size());
  const CodeCase cases[] = {
      {"27-byte file", kDirectorHeaderUnreadable, [](std::string& b, auto&) { b.resize(27); }},
      {"a movie given to the cast reader", kDirectorWrongForm, [](std::string&, auto&) {}, " ",
       false},
      {"no RIFX", kDirectorWrongForm, [](std::string& b, auto&) { b[0] = 'X'; }},
      {"no imap", kDirectorNoImap, [](std::string& b, auto&) { b[15] = 'q'; }},
      {"map offset inside the container, past the file", kDirectorMapHeaderUnreadable,
       [size](std::string& b, auto&) {
         Put32(b, kContainerLength, size + 1000);
         Put32(b, kRecordedMapOffset, size + 100);
       }},
      {"search: a chunk header past the file", kDirectorSearchHeaderUnreadable,
       [](std::string& b, auto&) {
         Put32(b, kRecordedMapOffset, 0);
         b.resize(48);
       },
       "DATA"},
      {"search: the found map cut short", kDirectorSearchMapUnreadable,
       [](std::string& b, auto&) {
         Put32(b, kRecordedMapOffset, 0);
         b.resize(44 + 8 + 55);
       },
       "data"},
      {"search: no map whose entry 1 names the imap", kDirectorNoMapFound,
       [](std::string& b, auto&) {
         Put32(b, kRecordedMapOffset, 0);
         Put32(b, EntryOffset(1), 13);
       },
       "Data"},
      {"map offset names the key table", kDirectorMapNotRecorded,
       [](std::string& b, const WrittenFile& f) { Put32(b, kRecordedMapOffset, f.sectionOffsets[3]); }},
      {"map longer than the file", kDirectorMapUnreadable,
       [size](std::string& b, auto&) { Put32(b, kMapLength, size); }},
      {"key table past the file", kDirectorKeyTableUnreadable,
       [size](std::string& b, auto&) { Put32(b, EntryOffset(3), size + 2); }},
      {"entry 3 not tagged KEY*", kDirectorNoKeyTable,
       [](std::string& b, auto&) { b[EntryTag(3) + 3] = '+'; }},
      {"key table chunk not tagged KEY*", kDirectorNoKeyTable,
       [](std::string& b, const WrittenFile& f) { b[f.sectionOffsets[3] + 3] = '+'; }},
      {"Sord past the file", kDirectorScoreOrderUnreadable,
       [size](std::string& b, const WrittenFile& f) { Put32(b, EntryOffset(f.scoreSection), size); }},
      {"cast list past the file", kDirectorCastListUnreadable,
       [size, list](std::string& b, auto&) { Put32(b, EntryOffset(list), size - 4); }},
      {"cast list entry not tagged CAS*", kDirectorCastListUnreadable,
       [list](std::string& b, auto&) { b[EntryTag(list) + 3] = '+'; }},
      {"cast list chunk not tagged CAS*", kDirectorCastListUnreadable,
       [list](std::string& b, const WrittenFile& f) { b[f.sectionOffsets[list] + 3] = '+'; }},
      {"member past the file", kDirectorMemberUnreadable,
       [size, member](std::string& b, auto&) { Put32(b, EntryOffset(member), size - 7); }},
      {"member chunk not tagged CASt", kDirectorMemberUnreadable,
       [member](std::string& b, const WrittenFile& f) { b[f.sectionOffsets[member] + 3] = 'u'; }},
  };
  for (const CodeCase& c : cases) {
    std::string bytes = file.bytes;
    c.damage(bytes, file);
    EXPECT_EQ(Read(bytes, c.movie, c.offset).result, c.expected) << c.what;
  }
}

// The table slot holds room for the BITD entries of the map plus 10 records, the cast lists
// (the CAS* entries plus 10), a word for each map entry and the palette member table; all of it
// must fit.
TEST_F(DirectorReaderTest, TableThatDoesNotFitTheTableSlot) {
  const WrittenFile file = WriteDirectorFile(OneList({FlatMember(2, 2), FlatMember(1, 1)}));
  const size_t needed = 12 * sizeof(BitmapMemberRecord) + 11 * sizeof(CastList) +
                        4 * file.sectionOffsets.size() + kPaletteMemberBytes;
  BufferSlots fits, tooSmall;
  fits.LimitRequests(needed);
  EXPECT_EQ(ReadBytes(fits, file.bytes, true).result, kDirectorOk);
  tooSmall.LimitRequests(needed - 1);
  EXPECT_EQ(ReadBytes(tooSmall, file.bytes, true).result, kDirectorTableTooLarge);
}

TEST_F(DirectorReaderTest, CodesOfMissingParts) {
  DirectorFileLayout layout = OneList({FlatMember(2, 2)});
  layout.lists.clear();
  EXPECT_EQ(Read(WriteDirectorFile(layout).bytes).result, kDirectorNoCastList);

  layout = OneList({FlatMember(2, 2)});
  layout.scoreOrder.reset();
  EXPECT_EQ(Read(WriteDirectorFile(layout).bytes).result, kDirectorNoScoreOrder);
  layout.movie = false;
  ReadResult cast = Read(WriteDirectorFile(layout).bytes, false);
  ASSERT_EQ(cast.result, kDirectorOk);
  EXPECT_EQ(cast.records.at(0).memberNumber, 1);

  // A score order of exactly 20 bytes.
  layout = OneList({FlatMember(2, 2)});
  layout.scoreOrder = std::vector<uint32_t>{};
  EXPECT_EQ(Read(WriteDirectorFile(layout).bytes).result, kDirectorScoreOrderTooShort);
  layout.movie = false;
  cast = Read(WriteDirectorFile(layout).bytes, false);
  ASSERT_EQ(cast.result, kDirectorOk);
  EXPECT_EQ(cast.records.at(0).memberNumber, 1);
}

TEST_F(DirectorReaderTest, ACastGivenToTheMovieReaderIsRefused) {
  EXPECT_EQ(Read(WriteDirectorFile(OneList({FlatMember(2, 2)}, false)).bytes, true).result,
            kDirectorWrongForm);
  EXPECT_EQ(Read(WriteDirectorFile(OneList({FlatMember(2, 2)}, false)).bytes, false).result,
            kDirectorOk);
}

TEST_F(DirectorReaderTest, MovedContainerIsFoundBySearchAndShiftedBack) {
  WrittenMember m = FlatMember(2, 3);
  m.paletteId = 2;
  WrittenMember palette = FlatMember(1, 1);
  palette.colours = std::vector<uint32_t>{0xFF0000};
  DirectorFileLayout layout = OneList({m, palette});
  layout.scoreOrder = std::vector<uint32_t>{1};
  for (const uint32_t shift : {0x40u, 0x100000u}) {
    layout.shift = shift;
    const WrittenFile file = WriteDirectorFile(layout);
    // 0x40 lands the recorded map offset inside the container on other bytes, 0x100000
    // outside it: both are "no map there", which only the search gets past.
    EXPECT_EQ(Read(file.bytes).result, kDirectorMapNotRecorded) << shift;
    const ReadResult r = Read(file.bytes, true, "dAtA");
    ASSERT_EQ(r.result, kDirectorOk) << shift;
    ASSERT_EQ(r.count, 2);
    const uint32_t member = file.memberSections[0];
    EXPECT_EQ(r.records[0].bitmapDataLocation, file.sectionOffsets[member + 1]);
    EXPECT_EQ(r.records[0].colourTableLocation,
              file.sectionOffsets[file.memberSections[1] + 2]);
    EXPECT_EQ(r.records[0].paletteMemberLocation, file.sectionOffsets[file.memberSections[1]]);
  }
  // Other texts than "data" never search.
  layout.shift = 0x40;
  EXPECT_EQ(Read(WriteDirectorFile(layout).bytes, true, "dat").result, kDirectorMapNotRecorded);
}

// The search walks chunks with their pad bytes: a chunk of odd length before the map is
// followed by one pad byte, and the map (with entry 1 moved as far as the map) lies after it.
TEST_F(DirectorReaderTest, MapSearchStepsOverThePadByteOfAnOddChunk) {
  const WrittenFile file = WriteDirectorFile(OneList({FlatMember(2, 2)}));
  constexpr uint32_t kInserted = 12;  // "free", length 3, three bytes and the pad byte
  std::string bytes = file.bytes;
  Put32(bytes, EntryOffset(1), 12 - kInserted);
  Put32(bytes, kContainerLength,
        LoadBe32(reinterpret_cast<const uint8_t*>(bytes.data()) + kContainerLength) + kInserted);
  bytes.insert(44, std::string("free\0\0\0\3abc\0", kInserted));
  EXPECT_EQ(Read(bytes).result, kDirectorMapNotRecorded);
  const ReadResult r = Read(bytes, true, "data");
  ASSERT_EQ(r.result, kDirectorOk);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.records[0].bitmapDataLocation,
            file.sectionOffsets[file.memberSections[0] + 1] + kInserted);
}

TEST_F(DirectorReaderTest, ScoreOrderGivesTheFirstMemberNumber) {
  struct Case {
    std::vector<uint32_t> entries;
    int size;
    int32_t first;
  };
  const Case cases[] = {
      {{9, 3, 7}, 2, 3},
      {{9, 0xFFFE, 7}, 2, -2},            // 2-byte entries are signed
      {{0x00010005, 0x0000FFFF, 0x00020001}, 4, -1},  // smallest unsigned, then its low half
      {{0x80000001, 0x00000007}, 4, 7},
  };
  for (const Case& c : cases) {
    DirectorFileLayout layout = OneList({FlatMember(1, 1)});
    layout.scoreOrder = c.entries;
    layout.scoreEntrySize = c.size;
    const ReadResult r = Read(WriteDirectorFile(layout).bytes);
    ASSERT_EQ(r.result, kDirectorOk);
    EXPECT_EQ(r.records.at(0).memberNumber, c.first) << c.entries[0];
  }
}

TEST_F(DirectorReaderTest, EmptySlotsUseUpMemberNumbers) {
  DirectorFileLayout layout = OneList({FlatMember(1, 1), FlatMember(2, 2)});
  layout.lists[0].slots = {0, -1, 1};
  layout.scoreOrder = std::vector<uint32_t>{5};
  const ReadResult r = Read(WriteDirectorFile(layout).bytes);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.records[0].memberNumber, 5);
  EXPECT_EQ(r.records[1].memberNumber, 7);
}

TEST_F(DirectorReaderTest, MembersWithoutABitmapArePassedOver) {
  WrittenMember empty = FlatMember(1, 1);
  empty.width = 0;  // left 10, right 10
  empty.left = 10;
  WrittenMember flat = FlatMember(1, 1);
  flat.height = 0;
  WrittenMember depth3 = FlatMember(1, 1);
  depth3.depth = 3;
  WrittenMember noData = FlatMember(1, 1);
  noData.hasBitmapData = false;
  WrittenMember kept = FlatMember(2, 1);
  const ReadResult r = Read(WriteDirectorFile(OneList({empty, flat, depth3, noData, kept})).bytes);
  ASSERT_EQ(r.result, kDirectorOk);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.records[0].memberNumber, 5);

  // A file whose members all lack bitmap data reads as 0 with no records.
  const ReadResult none = Read(WriteDirectorFile(OneList({noData})).bytes);
  EXPECT_EQ(none.result, kDirectorOk);
  EXPECT_EQ(none.count, 0);
}

TEST_F(DirectorReaderTest, LayoutsAndTheirFields) {
  WrittenMember oldShort = FlatMember(3, 2);
  oldShort.layout = MemberLayout::OldShort;
  oldShort.depth = 8;  // not stored: the short layout is always depth 1
  WrittenMember oldLong = FlatMember(4, 1);
  oldLong.layout = MemberLayout::OldLong;
  oldLong.depth = 4;
  oldLong.paletteId = -5;
  WrittenMember shortPart = FlatMember(5, 1);
  shortPart.bitmapPartLength = 22;
  shortPart.paletteId = 3;
  WrittenMember withInfo = FlatMember(6, 2);
  withInfo.infoLength = 17;
  withInfo.depth = 32;
  withInfo.paletteLibrary = -1;
  const WrittenFile file = WriteDirectorFile(OneList({oldShort, oldLong, shortPart, withInfo}));

  const ReadResult r = Read(file.bytes);
  ASSERT_EQ(r.count, 4);
  EXPECT_EQ(r.records[0].formatWord, kFormatOldShort);
  EXPECT_EQ(r.records[0].depth, 1);
  EXPECT_EQ(r.records[0].paletteLibrary, -1);
  EXPECT_EQ(r.records[0].paletteId, 0);
  EXPECT_EQ(r.records[0].width, 3);
  EXPECT_EQ(r.records[1].formatWord, kFormatOldLong);
  EXPECT_EQ(r.records[1].depth, 4);
  EXPECT_EQ(r.records[1].paletteLibrary, 0);
  EXPECT_EQ(r.records[1].paletteId, -5);
  EXPECT_EQ(r.records[2].depth, 1);
  EXPECT_EQ(r.records[2].paletteLibrary, -1);
  EXPECT_EQ(r.records[2].paletteId, 0);
  EXPECT_EQ(r.records[2].width, 5);
  EXPECT_EQ(r.records[3].depth, 32);
  EXPECT_EQ(r.records[3].width, 6);
  EXPECT_EQ(r.records[3].height, 2);

  // The cast reader takes the newer layout only.
  DirectorFileLayout castLayout = OneList({oldShort, oldLong, shortPart}, false);
  const ReadResult cast = Read(WriteDirectorFile(castLayout).bytes, false);
  ASSERT_EQ(cast.count, 1);
  EXPECT_EQ(cast.records[0].width, 5);
}

// Palette members: the same file's CLUT is found by the palette id, through every cast list
// from the first, passing over slots whose member has no colour table; -1 as library counts as
// "this file"; a palette id below the first member number or a built-in one finds nothing.
TEST_F(DirectorReaderTest, PaletteMemberSearch) {
  WrittenMember user = FlatMember(2, 2);
  user.paletteId = 2;  // slot 1 of a list
  WrittenMember userOtherLibrary = user;
  userOtherLibrary.paletteLibrary = -1;
  WrittenMember builtIn = user;
  builtIn.paletteId = -1;
  WrittenMember linked = user;
  linked.paletteLibrary = 1;
  WrittenMember plain = FlatMember(1, 1);  // no colour table: slot 1 of list 0
  WrittenMember palette = FlatMember(1, 1);
  palette.colours = std::vector<uint32_t>{0x123456};
  DirectorFileLayout layout;
  layout.members = {user, userOtherLibrary, builtIn, linked, plain, palette};
  layout.lists.push_back({{-1, 4, 0, 1}, std::nullopt});
  layout.lists.push_back({{2, 5, 3}, std::nullopt});
  const WrittenFile file = WriteDirectorFile(layout);
  const ReadResult r = Read(file.bytes);
  ASSERT_EQ(r.result, kDirectorOk);
  ASSERT_EQ(r.count, 6);
  const uint32_t clut = file.sectionOffsets[file.memberSections[5] + 2];
  const uint32_t paletteMember = file.sectionOffsets[file.memberSections[5]];
  // List 0: plain (slot 1), user (slot 2), userOtherLibrary (slot 3); list 1: builtIn, palette,
  // linked.
  EXPECT_EQ(r.records[0].memberNumber, 2);
  EXPECT_EQ(r.records[0].colourTableLocation, 0u);  // plain: no palette data looked up
  for (int i : {1, 2}) {
    EXPECT_EQ(r.records[i].colourTableLocation, clut) << i;
    EXPECT_EQ(r.records[i].paletteMemberLocation, paletteMember) << i;
  }
  EXPECT_EQ(r.records[3].paletteId, -1);
  EXPECT_EQ(r.records[3].colourTableLocation, 0u);
  EXPECT_EQ(r.records[3].castListIndex, 1);
  EXPECT_EQ(r.records[5].colourTableLocation, 0u);  // library 1 lives elsewhere
}

// A member of the second cast list looks for its palette in the first list first.
TEST_F(DirectorReaderTest, PaletteSearchStartsWithTheFirstCastList) {
  WrittenMember first = FlatMember(1, 1);
  first.colours = std::vector<uint32_t>{0x111111};
  WrittenMember second = first;
  second.colours = std::vector<uint32_t>{0x222222};
  WrittenMember user = FlatMember(2, 2);
  user.paletteId = 1;
  DirectorFileLayout layout;
  layout.members = {first, second, user};
  layout.lists.push_back({{0}, std::nullopt});
  layout.lists.push_back({{1, 2}, std::nullopt});
  const WrittenFile file = WriteDirectorFile(layout);
  const ReadResult r = Read(file.bytes);
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(r.records[2].castListIndex, 1);
  EXPECT_EQ(r.records[2].colourTableLocation, file.sectionOffsets[file.memberSections[0] + 2]);
}

// Counts the bytes a reader takes from a file in memory.
class CountingFile : public MemoryFile {
 public:
  using MemoryFile::MemoryFile;
  uint32_t Read(void* buffer, uint32_t count) override {
    const uint32_t n = MemoryFile::Read(buffer, count);
    bytesRead += n;
    return n;
  }
  uint64_t bytesRead = 0;
};

// Every member's palette lookup passes the same slot of three lists before the fourth holds its
// table; the reading still takes each chunk about once (cast lists twice), not once a member.
TEST_F(DirectorReaderTest, ManyMembersWithPalettesAreReadInBoundedWork) {
  const WrittenFile file = WriteDirectorFile(ManyMembers(4, 1500));
  CountingFile counted(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
  ByteOrder order;
  int count = 0;
  ASSERT_EQ(ReadDirectorMovie(slots_, counted, " ", order, count), kDirectorOk);
  ASSERT_EQ(count, 6000);
  EXPECT_LE(counted.bytesRead, 2 * file.bytes.size());
  const std::vector<uint32_t>& at = file.sectionOffsets;
  const int lastList = 3 * 1500;
  for (const int i : {0, 1499, 1500 + 9, lastList + 8, 5999}) {
    const BitmapMemberRecord record = MemberRecord(slots_, i);
    const uint32_t palette = lastList + (i % 1500) % 8;
    EXPECT_EQ(record.colourTableLocation, at[file.memberSections[palette] + 2]) << i;
    EXPECT_EQ(record.paletteMemberLocation, at[file.memberSections[palette]]) << i;
  }
  EXPECT_EQ(MemberRecord(slots_, lastList + 3).colourTableLocation, 0u);  // a palette itself
}

// Slots that name one large member again and again read it once: each repeat makes the same
// record (up to the table's room) without reading anything.
TEST_F(DirectorReaderTest, SlotsRepeatingALargeMemberAreReadInBoundedWork) {
  WrittenMember large = FlatMember(1, 1);
  large.infoLength = 30000;
  DirectorFileLayout layout = OneList({large});
  layout.lists[0].slots.assign(3000, 0);
  const WrittenFile file = WriteDirectorFile(layout);
  CountingFile counted(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
  ByteOrder order;
  int count = 0;
  EXPECT_EQ(ReadDirectorMovie(slots_, counted, " ", order, count), kDirectorOk);
  EXPECT_EQ(count, 11);  // one BITD entry and 10 spare records
  EXPECT_LE(counted.bytesRead, 2 * file.bytes.size());
  EXPECT_EQ(MemberRecord(slots_, 10).memberNumber, MemberRecord(slots_, 0).memberNumber + 10);
  EXPECT_EQ(MemberRecord(slots_, 10).bitmapDataLocation,
            MemberRecord(slots_, 0).bitmapDataLocation);
  // A few repeats are members of their own.
  layout.lists[0].slots.assign(3, 0);
  const ReadResult r = Read(WriteDirectorFile(layout).bytes);
  EXPECT_EQ(r.result, kDirectorOk);
  EXPECT_EQ(r.count, 3);
}

// Cast lists of their own sections whose map entries all point at one large cast list chunk:
// each read is paid from one budget of a few times the file, so the reading stops (the list
// counts as unreadable) after a few of them; and key entries that name one cast list again
// read it once.
TEST_F(DirectorReaderTest, CastListsReadAgainAndAgainRunOutOfTheReadBudget) {
  DirectorFileLayout layout = OneList({FlatMember(1, 1)});
  layout.lists[0].slots.assign(30000, -1);
  layout.lists[0].slots[0] = 0;
  for (int i = 0; i < 40; ++i) layout.lists.push_back(WrittenCastList{{-1}, std::nullopt});
  const WrittenFile file = WriteDirectorFile(layout);
  std::string shared = file.bytes;
  for (uint32_t list = 1; list <= 40; ++list) {
    Put32(shared, EntryOffset(file.firstListSection + list),
          file.sectionOffsets[file.firstListSection]);
  }
  CountingFile counted(reinterpret_cast<const uint8_t*>(shared.data()), shared.size());
  ByteOrder order;
  int count = 0;
  EXPECT_EQ(ReadDirectorMovie(slots_, counted, " ", order, count), kDirectorCastListUnreadable);
  EXPECT_LE(counted.bytesRead, 5 * shared.size());
  // The same cast list named by 40 key entries of its own: read once, one record.
  std::string repeated = file.bytes;
  const size_t keys = file.sectionOffsets[3] + 8 + 12;
  for (uint32_t list = 1; list <= 40; ++list) {
    Put32(repeated, keys + 12 * list, file.firstListSection);  // the key entry's section
  }
  CountingFile once(reinterpret_cast<const uint8_t*>(repeated.data()), repeated.size());
  EXPECT_EQ(ReadDirectorMovie(slots_, once, " ", order, count), kDirectorOk);
  EXPECT_EQ(count, 1);
  EXPECT_LE(once.bytesRead, 2 * repeated.size());
}

TEST_F(DirectorReaderTest, EmptyBitmapChunkGivesWayToTheNextOne) {
  WrittenMember m = FlatMember(2, 2);
  m.emptyBitmapFirst = true;
  const WrittenFile file = WriteDirectorFile(OneList({m}));
  const ReadResult r = Read(file.bytes);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.records[0].bitmapDataLocation, file.sectionOffsets[file.memberSections[0] + 2]);
}

// A map offset outside the container is "no map there", not a failed read: 18, and with the
// search the map at 44 is found but refused, as its entry 1 (12) does not move with the
// recorded offset.
TEST_F(DirectorReaderTest, RecordedMapOffsetOutsideTheContainer) {
  const WrittenFile file = WriteDirectorFile(OneList({FlatMember(2, 2)}));
  for (const uint32_t recorded : {0u, static_cast<uint32_t>(file.bytes.size()), 0xFFFFFFF0u}) {
    std::string bytes = file.bytes;
    Put32(bytes, kRecordedMapOffset, recorded);
    EXPECT_EQ(Read(bytes).result, kDirectorMapNotRecorded) << recorded;
    EXPECT_EQ(Read(bytes, true, "data").result, kDirectorNoMapFound) << recorded;
  }
}

TEST_F(DirectorReaderTest, LibraryListOfTheMembersCastList) {
  DirectorFileLayout layout;
  layout.members = {FlatMember(1, 1), FlatMember(2, 1)};
  layout.lists.push_back({{0}, std::vector<std::string>{"A.cst"}});
  layout.lists.push_back({{1}, std::nullopt});
  const WrittenFile file = WriteDirectorFile(layout);
  const ReadResult r = Read(file.bytes);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.records[0].libraryListLocation, file.sectionOffsets[file.firstListSection + 1]);
  EXPECT_EQ(r.records[1].libraryListLocation, 0u);
  EXPECT_EQ(r.records[1].castListIndex, 1);
}

// Counts and section numbers beyond the chunks that hold them are cut to what is there.
TEST_F(DirectorReaderTest, CountsBeyondTheirChunksAreCut) {
  const WrittenFile file = WriteDirectorFile(OneList({FlatMember(2, 2)}));
  std::string bytes = file.bytes;
  Put32(bytes, 60, 0x7FFFFFFF);                            // map entries in use
  Put32(bytes, file.sectionOffsets[3] + 8 + 8, 0x7FFFFFFF);  // key entries in use
  const ReadResult r = Read(bytes);
  EXPECT_EQ(r.result, kDirectorOk);
  EXPECT_EQ(r.count, 1);
  // A cast list slot naming a section outside the map is an empty slot.
  bytes = file.bytes;
  Put32(bytes, file.sectionOffsets[file.firstListSection] + 8, 5000);
  EXPECT_EQ(Read(bytes).count, 0);
}

}  // namespace
}  // namespace lumio::test
