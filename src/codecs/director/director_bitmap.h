// Decodes one Director bitmap member into a decoded picture in the picture slot. The member's
// bitmap data (rows top to bottom, PackBits-packed unless it fills every row, pixels wider than
// a byte split into one plane per component) is read into the file slot; the palette comes
// from a colour table buffer or from the built-in palettes.
#pragma once

#include <cstdint>

#include "base/byte_order.h"
#include "base/slots.h"
#include "codecs/director/director_colour_table.h"
#include "codecs/director/director_palettes.h"
#include "codecs/director/director_reader.h"
#include "platform/platform.h"

namespace lumio {

// Results of DecodeMember; apart from the readers' codes of director_container.h, the linked
// loader's of director_linked.h and each other.
inline constexpr int kMemberDecoded = 0;
inline constexpr int kMemberDataUnreadable = 51;  // the "BITD" chunk could not be read whole
inline constexpr int kMemberTooLarge = 52;        // the picture does not fit the picture slot

// colours: null for a built-in palette. Otherwise, when the record has a colour table location
// that table is loaded into the buffer first (the built-in palette applies when its header
// cannot be read); without one the buffer is used as it is (a table from a linked cast).
// Reads stop at the record's container end. Only when the result is kMemberDataUnreadable is
// the picture slot as it was; after kMemberTooLarge it is empty.
int DecodeMember(BufferSlots& slots, ReadableFile& file, ByteOrder order,
                 const BitmapMemberRecord& record, ColourTableBuffer* colours,
                 MemberSource source);

}  // namespace lumio
