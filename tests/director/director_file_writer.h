// Writes Director movies and casts (RIFX containers) for the tests, in either byte order, from
// a description of their cast lists and members. Bitmap data comes from the pictures the test
// gives (pixel values row by row), laid out as rows of the member's depth and PackBits-packed
// unless asked for raw rows; the tests' expectations are the pictures and palettes they gave.
//
// Sections of the memory map: 0 RIFX, 1 imap, 2 mmap, 3 KEY*, 4 Sord (when present), then for
// each cast list its CAS* and ccl chunks, then for each member its CASt, BITD(s) and CLUT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumio::test {

enum class MemberLayout { OldShort, OldLong, Bitmap };

struct WrittenMember {
  MemberLayout layout = MemberLayout::Bitmap;
  int top = 0, left = 0;
  int width = 1, height = 1;
  int depth = 8;
  int paletteLibrary = 0;
  int paletteId = 0;
  int bitmapPartLength = 28;  // new layout: bytes of the bitmap part (28 holds the palette)
  int infoLength = 0;         // new layout: the information part before it
  // Pixel values, rows top to bottom: palette indices up to depth 8, 15-bit values at 16,
  // 0xRRGGBB at 24 and 32.
  std::vector<std::vector<uint32_t>> pixels;
  // Rows as they are; otherwise packed, unless packing saves nothing (then stored as they are).
  bool raw = false;
  std::optional<std::string> bitmapData;  // given bytes instead of rows made from pixels
  bool hasBitmapData = true;
  bool emptyBitmapFirst = false;  // an earlier BITD chunk of length 0
  // Colours of a CLUT chunk (0xRRGGBB, written as 16-bit values with the low byte 0x5A, which
  // the decoder must not use).
  std::optional<std::vector<uint32_t>> colours;
};

struct WrittenCastList {
  std::vector<int> slots;  // member indices; -1 for an empty slot
  std::optional<std::vector<std::string>> libraries;  // names of its "ccl " chunk
};

struct DirectorFileLayout {
  bool littleEndian = false;
  bool movie = true;
  std::vector<WrittenMember> members;
  std::vector<WrittenCastList> lists;
  std::optional<std::vector<uint32_t>> scoreOrder = std::vector<uint32_t>{1};
  int scoreEntrySize = 2;
  // Every recorded offset (the header's map offset and the map's entries) is this much larger
  // than the chunk's real position, as in a container cut out of a larger file.
  uint32_t shift = 0;
};

// Where things were written, for tests that damage a file on purpose.
struct WrittenFile {
  std::string bytes;
  std::vector<uint32_t> sectionOffsets;  // real offsets of each section's chunk header
  uint32_t scoreSection = 0, firstListSection = 0, firstMemberSection = 0;
  std::vector<uint32_t> memberSections;  // the CASt section of each member
};

WrittenFile WriteDirectorFile(const DirectorFileLayout& layout);

// A movie of lists cast lists of perList 1x1 members each. The first eight members of the last
// list carry colour tables; every other member names one of them as its palette, so each
// palette lookup passes the same slot of every earlier list (whose member has no table).
DirectorFileLayout ManyMembers(int lists, int perList);

// PackBits runs of a row: repeats of 3 or more as repeat runs, the rest as literal runs.
std::string PackBits(const std::string& row);

// The bytes of a 32-bit value in the given order.
std::string U32Bytes(uint32_t v, bool littleEndian);

}  // namespace lumio::test
