// The movie and cast readers: every bitmap cast member of a Director file that has bitmap data,
// recorded in the bitmap member table in the table slot. Nothing is decoded here; the records
// say where each member's bitmap data and colour table lie in the still open file.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/byte_order.h"
#include "base/slots.h"
#include "platform/platform.h"

namespace lumio {

inline constexpr uint32_t kFormatOldShort = 0x00180000;  // 24 bytes of member data, depth 1
inline constexpr uint32_t kFormatOldLong = 0x001C0000;   // 28 bytes, with depth and palette
inline constexpr uint32_t kFormatBitmap = 0x00000001;    // the newer layout

struct BitmapMemberRecord {
  uint32_t bitmapDataLocation = 0;     // the "BITD" chunk's header
  uint32_t colourTableLocation = 0;    // the palette's "CLUT" chunk in this file, or 0
  uint32_t formatWord = 0;
  uint32_t paletteMemberLocation = 0;  // the palette member's "CASt" chunk, when found
  int32_t memberNumber = 0;
  int32_t castListIndex = 0;           // from 0, in the file's cast list order
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;                   // 1, 2, 4, 8, 16, 24 or 32
  // 0 or below: a built-in palette; at or above the first member number: a palette member.
  int32_t paletteId = 0;
  // -1: no palette data; 0: the palette is in this file; above 0: a cast library of its own.
  int32_t paletteLibrary = 0;
  uint32_t libraryListLocation = 0;    // the "ccl " chunk of the member's cast list, or 0
  uint32_t containerEnd = 0;           // the end of the container (or file), for the decoder
};

// Reads a movie ("MV93") or cast ("MC95") into the bitmap member table and answers a result
// code of director_container.h. order receives the container's byte order as soon as it is
// known; recordCount is 0 first and counts the records made, also when the reading fails later.
// offsetSetting is the "offset" setting: "data" (in any case) searches for a memory map that
// is not where the header records it. The file stays open and is the caller's.
int ReadDirectorMovie(BufferSlots& slots, ReadableFile& file, std::string_view offsetSetting,
                      ByteOrder& order, int& recordCount);
int ReadDirectorCast(BufferSlots& slots, ReadableFile& file, std::string_view offsetSetting,
                     ByteOrder& order, int& recordCount);

// Record index (from 0) of the table the last reading left in the table slot; the caller keeps
// index below its record count.
BitmapMemberRecord MemberRecord(BufferSlots& slots, int index);

}  // namespace lumio
