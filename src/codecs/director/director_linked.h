// Palettes kept in another Director file: a member whose palette lives in another cast library
// names it through its cast's library list ("ccl "), or implicitly "shared.dir"; the file is
// looked for beside the current file, read for the palette member's colour table, and closed.
// A cache keeps the last table loaded, so consecutive members with the same palette read the
// other file once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_order.h"
#include "codecs/director/director_colour_table.h"
#include "codecs/director/director_reader.h"
#include "platform/platform.h"

namespace lumio {

inline constexpr int kLinkedLoaded = 0;
// 11 to 24: the container codes of director_container.h, for the linked file (11 also when it
// cannot be opened, 12 also when it is neither a movie nor a cast).
inline constexpr int kLinkedCastListUnreadable = 18;  // a cast list chunk of the linked file
inline constexpr int kLinkedPaletteBeforeFirst = 25;  // palette id below the first member number
inline constexpr int kLibraryListUnreadable = 31;
inline constexpr int kLibraryNumberTooLarge = 32;  // not below the number of libraries
// The library name is empty, lies outside its chunk, or names no file ("", "." or "..").
inline constexpr int kLibraryNameMissing = 33;
inline constexpr int kLibraryUnknown = 34;  // the name begins with "Unknown"
// No cast list of the linked file holds the palette member with a colour table, so the
// built-in palette applies instead of a table never loaded.
inline constexpr int kLinkedPaletteNotFound = 35;
// The palette member's "CLUT" chunk header cannot be read.
inline constexpr int kLinkedColourTableUnreadable = 36;
// Neither the file nor an alternative extension exists, or its path does not fit 259 characters.
inline constexpr int kLinkedFileMissing = 41;

struct LinkedColourTableCache {
  std::string wanted;  // the path asked for, before the extension alternatives; empty at start
  std::string path;    // the linked file last loaded (wanted or an alternative)
  int32_t library = -1;
  int32_t paletteId = 0;
  ColourTableBuffer table;
};

// Loads the colour table of record's palette from the linked file into cache.table, or finds
// it there already (same path asked for, compared without regard to case, library and palette
// id; a file found through an alternative extension stays the answer while it is cached).
// order is the current file's byte order; currentPath its path, whose folder the linked file
// is looked for in. The linked file's tables are read into the coefficient slot, its library
// list and score order through the file slot; the table slot is not touched.
int LoadLinkedColourTable(Platform& platform, BufferSlots& slots, ReadableFile& current,
                          std::string_view offsetSetting, ByteOrder order,
                          const BitmapMemberRecord& record, std::string_view currentPath,
                          LinkedColourTableCache& cache);

// Opens a movie or cast file, loads the colour table of palette member paletteId into table,
// and closes the file.
int ReadLinkedPalette(Platform& platform, BufferSlots& slots, std::string_view path,
                      std::string_view offsetSetting, int32_t paletteId,
                      ColourTableBuffer& table);

}  // namespace lumio
