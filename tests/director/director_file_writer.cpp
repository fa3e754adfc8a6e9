/*
 * Turns a described layout of cast lists and members into the bytes of a whole Director container.
 * Chunk contents are built first as a table of sections whose indices serve as identifiers, so
 * cast lists and key records can point at chunks before any file position is known. Once the table
 * stops growing, the sizes of the map and key chunks are fixed, offsets are computed, and the
 * chunks are written out in table order. Container fields and tags follow the chosen byte order,
 * while the contents of member, list, colour, library and score chunks stay big-endian in both.
 */
#include "director_file_writer.h"

#include <algorithm>

namespace lumio::test {
namespace {

// One chunk in memory: data excludes the eight bytes of tag and length and the padding byte, which
// are added on output. The tag is kept in reading order and turned round only when written.
struct Section {
  std::string tag;
  std::string data;
};

// Ties a chunk, by its section index, to the owner it belongs to. For bitmap and colour chunks the
// owner is the section index of the member's CASt; for list chunks it is 1000 plus the list's
// index.
struct KeyRecord {
  uint32_t section, owner;
  std::string tag;
};

std::string Be16(uint32_t v) {
  return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Be32(uint32_t v) { return U32Bytes(v, false); }

// A tag is treated as a 32-bit value, so little-endian files hold it reversed: CASt becomes tSAC.
std::string Tag(const std::string& tag, bool littleEndian) {
  return littleEndian ? std::string(tag.rbegin(), tag.rend()) : tag;
}

// Negative values wrap to two's complement, so a palette id of -7 is stored as FF F9. The string
// must already reach past at + 1, because the replacement is meant to overwrite and not to grow
// it.
void Put16(std::string& s, size_t at, int v) { s.replace(at, 2, Be16(static_cast<uint32_t>(v))); }

// The bytes of one data row of a depth up to 8: pixels packed from the high bits, the row
// padded to the length the format gives each depth.
std::string PackedRow(const std::vector<uint32_t>& row, int depth, int w) {
  // Lengths round up to an even number of bytes. A row of 9 pixels takes 2 bytes at depth 1, 4 at
  // depth 2, 6 at depth 4 and 10 at depth 8.
  size_t length = 0;
  switch (depth) {
    case 1: length = (w + 15) / 16 * 2; break;
    case 2: length = (w + 7) / 8 * 2; break;
    case 4: length = (w + 3) / 4 * 2; break;
    default: length = (w + 1) / 2 * 2; break;
  }
  std::string bytes(length, '\0');
  for (int x = 0; x < w; ++x) {
    const int bit = x * depth;
    // At depth 2, pixel 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. Values must fit
    // the depth, since higher bits would be ORed into the neighbouring pixels.
    const int shift = 8 - depth - bit % 8;
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | (row[x] << shift));
  }
  return bytes;
}

// The planes of one row of a plane depth: 16 high then low bytes; 24 red, green, blue; 32 an
// extra first plane (0xA5, which is never shown), then red, green, blue.
std::vector<std::string> Planes(const std::vector<uint32_t>& row, int depth) {
  std::vector<std::string> planes;
  auto plane = [&](int shift) {
    std::string p;
    for (uint32_t v : row) p += static_cast<char>(v >> shift);
    planes.push_back(p);
  };
  if (depth == 16) {
    plane(8), plane(0);
  } else {
    if (depth == 32) planes.push_back(std::string(row.size(), '\xA5'));
    plane(16), plane(8), plane(0);
  }
  return planes;
}

// Rows are packed one at a time, and planes separately, so no run crosses a row or plane boundary.
// The raw form exists for depths up to 16; BitmapData does not ask for it above that.
std::string Rows(const WrittenMember& m, bool raw) {
  std::string data;
  for (const auto& row : m.pixels) {
    if (m.depth <= 8) {
      const std::string bytes = PackedRow(row, m.depth, m.width);
      data += raw ? bytes : PackBits(bytes);
    } else if (raw) {  // depth 16 only: big-endian pixels
      for (uint32_t v : row) data += Be16(v);
    } else {
      for (const std::string& p : Planes(row, m.depth)) data += PackBits(p);
    }
  }
  return data;
}

// Packed rows, except that depths up to 16 are stored as they are when packing saves nothing
// (the reader tells the two apart by the data's size).
std::string BitmapData(const WrittenMember& m) {
  if (m.bitmapData) return *m.bitmapData;
  // The raw flag has no effect at these depths.
  if (m.depth > 16) return Rows(m, false);
  const std::string raw = Rows(m, true);
  if (m.raw) return raw;
  const std::string packed = Rows(m, false);
  return packed.size() < raw.size() ? packed : raw;
}

// The old layouts are fixed blocks of 24 or 34 bytes, and the short one records neither depth nor
// palette. Bottom and right are exclusive: top 5 with height 3 gives bottom 8.
std::string MemberData(const WrittenMember& m) {
  std::string d;
  const int bottom = m.top + m.height, right = m.left + m.width;
  if (m.layout == MemberLayout::OldShort || m.layout == MemberLayout::OldLong) {
    const bool longer = m.layout == MemberLayout::OldLong;
    d.assign(longer ? 34 : 24, '\0');
    d.replace(0, 4, Be32(longer ? 0x001C0000 : 0x00180000));
    Put16(d, 10, m.top), Put16(d, 12, m.left), Put16(d, 14, bottom), Put16(d, 16, right);
    if (longer) {
      d[31] = static_cast<char>(m.depth);
      Put16(d, 32, m.paletteId);
    }
    return d;
  }
  d = Be32(1) + Be32(static_cast<uint32_t>(m.infoLength) & 0xFFFF) + Be32(0);
  d += std::string(static_cast<size_t>(m.infoLength), 'i');
  // Built with at least 28 bytes so that the writes below stay inside it, then cut to the
  // requested length. A length of 24 thus drops both palette fields, and 26 keeps the library but
  // drops the id.
  std::string part(static_cast<size_t>(std::max(m.bitmapPartLength, 28)), '\0');
  Put16(part, 2, m.top), Put16(part, 4, m.left), Put16(part, 6, bottom), Put16(part, 8, right);
  part[23] = static_cast<char>(m.depth);
  Put16(part, 24, m.paletteLibrary), Put16(part, 26, m.paletteId);
  part.resize(static_cast<size_t>(m.bitmapPartLength));
  return d + part;
}

// Six bytes per colour: 0xC0FFEE becomes C0 5A FF 5A EE 5A.
std::string ColourData(const std::vector<uint32_t>& colours) {
  std::string d;
  for (uint32_t c : colours) {
    for (int shift = 16; shift >= 0; shift -= 8) {
      d += static_cast<char>(c >> shift);
      d += '\x5A';
    }
  }
  return d;
}

// Offsets count from the start of the name records, which begin at 12 + 4 * n. A record is a
// length byte, the name and three zeros, so after a first name of 7 characters the second offset
// is 11. The length byte limits names to 255 characters.
std::string LibraryListData(const std::vector<std::string>& names) {
  const uint32_t n = static_cast<uint32_t>(names.size());
  std::string d = Be32(0) + Be16(n);
  std::string records;
  for (const std::string& name : names) {
    d += Be32(static_cast<uint32_t>(records.size()));
    records += static_cast<char>(name.size());
    records += name;
    records += std::string(3, '\0');
  }
  // The fields so far take 6 + 4 * n bytes; this adds six zeros to reach the start of the records.
  d.resize(12 + 4 * n, '\0');
  return d + records;
}

// A 20-byte header, with the entry count at 8 and the entry size at 18, precedes the entries.
// Sizes other than 4 write two bytes per entry.
std::string ScoreOrderData(const std::vector<uint32_t>& entries, int entrySize) {
  std::string d = Be32(0) + Be32(0) + Be32(static_cast<uint32_t>(entries.size())) + Be32(0) +
                  Be16(0) + Be16(static_cast<uint32_t>(entrySize));
  for (uint32_t e : entries) d += entrySize == 4 ? Be32(e) : Be16(e);
  return d;
}

}  // namespace

std::string U32Bytes(uint32_t v, bool littleEndian) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) {
    const int shift = littleEndian ? 8 * i : 24 - 8 * i;
    s[static_cast<size_t>(i)] = static_cast<char>(v >> shift);
  }
  return s;
}

// A literal run starts with its length minus 1, a repeat with 1 minus its length as a signed byte.
// So "abbb" becomes 00 'a' FE 'b'. Runs stop at 128, giving headers up to 7F and down to 81, so 80
// does not occur.
std::string PackBits(const std::string& row) {
  std::string out;
  size_t i = 0;
  std::string literal;
  auto flush = [&] {
    for (size_t at = 0; at < literal.size(); at += 128) {
      const std::string piece = literal.substr(at, 128);
      out += static_cast<char>(piece.size() - 1);
      out += piece;
    }
    literal.clear();
  };
  while (i < row.size()) {
    size_t run = 1;
    while (i + run < row.size() && row[i + run] == row[i] && run < 128) ++run;
    if (run >= 3) {
      // Pending literals must go out before the repeat, or the bytes would unpack in the wrong
      // order.
      flush();
      out += static_cast<char>(1 - static_cast<int>(run));
      out += row[i];
    } else {
      literal += row.substr(i, run);
    }
    i += run;
  }
  flush();
  return out;
}

WrittenFile WriteDirectorFile(const DirectorFileLayout& layout) {
  const bool le = layout.littleEndian;
  WrittenFile written;
  // These four places are fixed, but the contents of 1 to 3 depend on the final number of sections
  // and keys and are filled in later.
  std::vector<Section> sections(4);
  sections[0].tag = "RIFX", sections[1].tag = "imap", sections[2].tag = "mmap";
  sections[3].tag = "KEY*";
  std::vector<KeyRecord> keys;
  if (layout.scoreOrder) {
    written.scoreSection = static_cast<uint32_t>(sections.size());
    sections.push_back({"Sord", ScoreOrderData(*layout.scoreOrder, layout.scoreEntrySize)});
  }
  written.firstListSection = static_cast<uint32_t>(sections.size());
  std::vector<uint32_t> listSections;
  for (size_t li = 0; li < layout.lists.size(); ++li) {
    const uint32_t owner = 1000 + static_cast<uint32_t>(li);
    listSections.push_back(static_cast<uint32_t>(sections.size()));
    keys.push_back({static_cast<uint32_t>(sections.size()), owner, "CAS*"});
    // Left empty for now, because the slots hold member section indices that are not yet assigned.
    sections.push_back({"CAS*", ""});
    if (layout.lists[li].libraries) {
      keys.push_back({static_cast<uint32_t>(sections.size()), owner, "ccl "});
      sections.push_back({"ccl ", LibraryListData(*layout.lists[li].libraries)});
    }
  }
  written.firstMemberSection = static_cast<uint32_t>(sections.size());
  for (const WrittenMember& m : layout.members) {
    const uint32_t member = static_cast<uint32_t>(sections.size());
    written.memberSections.push_back(member);
    sections.push_back({"CASt", MemberData(m)});
    if (m.emptyBitmapFirst) {
      // Recorded ahead of the real bitmap under the same owner, so a reader meets the empty chunk
      // first.
      keys.push_back({static_cast<uint32_t>(sections.size()), member, "BITD"});
      sections.push_back({"BITD", ""});
    }
    if (m.hasBitmapData) {
      keys.push_back({static_cast<uint32_t>(sections.size()), member, "BITD"});
      sections.push_back({"BITD", BitmapData(m)});
    }
    if (m.colours) {
      keys.push_back({static_cast<uint32_t>(sections.size()), member, "CLUT"});
      sections.push_back({"CLUT", ColourData(*m.colours)});
    }
  }
  for (size_t li = 0; li < layout.lists.size(); ++li) {
    std::string& d = sections[listSections[li]].data;
    for (int slot : layout.lists[li].slots) {
      // Zero can mark an empty slot because section 0 is the container itself and so cannot be a
      // member.
      d += Be32(slot < 0 ? 0 : written.memberSections[static_cast<size_t>(slot)]);
    }
  }

  const uint32_t n = static_cast<uint32_t>(sections.size());
  // Sizes must be final before the offsets are computed. With 24 bytes here, the map's data starts
  // at 52 and its entries at 76, which is where tests that damage an entry's offset count from.
  sections[1].data.assign(24, '\0');
  sections[2].data.assign(24 + 20 * n, '\0');
  sections[3].data.assign(12 + 12 * keys.size(), '\0');
  // Real offsets: the 12-byte RIFX header, then every chunk at an even offset.
  written.sectionOffsets.assign(n, 0);
  uint32_t at = 12;
  for (uint32_t s = 1; s < n; ++s) {
    written.sectionOffsets[s] = at;
    const uint32_t length = static_cast<uint32_t>(sections[s].data.size());
    // Odd chunks occupy one more byte than their recorded length: 5 bytes of data advance the
    // position by 14.
    at += 8 + length + (length & 1);
  }
  const uint32_t total = at;

  auto put32 = [&](std::string& d, size_t offset, uint32_t v) { d.replace(offset, 4, U32Bytes(v, le)); };
  put32(sections[1].data, 0, 1);
  put32(sections[1].data, 4, written.sectionOffsets[2] + layout.shift);
  std::string& map = sections[2].data;
  put32(map, 0, 24), put32(map, 4, 20), put32(map, 8, n), put32(map, 12, n);
  for (uint32_t s = 0; s < n; ++s) {
    // The container's length leaves out its own tag and length field, hence total - 8.
    const uint32_t length = s == 0 ? total - 8 : static_cast<uint32_t>(sections[s].data.size());
    map.replace(24 + 20 * s, 4, Tag(sections[s].tag, le));
    put32(map, 24 + 20 * s + 4, length);
    put32(map, 24 + 20 * s + 8, written.sectionOffsets[s] + layout.shift);
  }
  std::string& key = sections[3].data;
  put32(key, 0, 12), put32(key, 4, static_cast<uint32_t>(keys.size()));
  put32(key, 8, static_cast<uint32_t>(keys.size()));
  for (size_t i = 0; i < keys.size(); ++i) {
    put32(key, 12 + 12 * i, keys[i].section);
    put32(key, 12 + 12 * i + 4, keys[i].owner);
    key.replace(12 + 12 * i + 8, 4, Tag(keys[i].tag, le));
  }

  std::string& out = written.bytes;
  out = Tag("RIFX", le) + U32Bytes(total - 8, le) + Tag(layout.movie ? "MV93" : "MC95", le);
  // Must follow the same order and padding as the offset loop, or the recorded offsets would miss
  // their chunks.
  for (uint32_t s = 1; s < n; ++s) {
    const std::string& d = sections[s].data;
    out += Tag(sections[s].tag, le) + U32Bytes(static_cast<uint32_t>(d.size()), le) + d;
    if (d.size() & 1) out += '\0';
  }
  return written;
}

DirectorFileLayout ManyMembers(int lists, int perList) {
  constexpr int kPalettes = 8;
  DirectorFileLayout layout;
  for (int li = 0; li < lists; ++li) {
    WrittenCastList list;
    for (int k = 0; k < perList; ++k) {
      WrittenMember m;
      m.pixels = {{static_cast<uint32_t>(k & 0xFF)}};
      // Only the last list's first eight members get tables. Elsewhere the id cycles from 1 to 8,
      // so k = 8 names palette 1 again.
      if (li == lists - 1 && k < kPalettes) {
        m.colours = std::vector<uint32_t>{0x102030u * static_cast<uint32_t>(k + 1)};
      } else {
        m.paletteId = 1 + k % kPalettes;
      }
      list.slots.push_back(static_cast<int>(layout.members.size()));
      layout.members.push_back(m);
    }
    layout.lists.push_back(list);
  }
  return layout;
}

}  // namespace lumio::test
