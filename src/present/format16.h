// The pixel format of a 16-bit display, as the conversion into it needs it: for each of red,
// green and blue, where its field starts and how far an 8-bit value is shifted right to fit it.
#pragma once

#include "present/direct_draw_device.h"

namespace lumio {

struct ColourField {
  int position = 0;  // the field's lowest bit
  int shift = 0;     // 8 - the field's width: 3 for a 5-bit field, 2 for a 6-bit one
  int Width() const { return 8 - shift; }
};

struct Format16 {
  ColourField red, green, blue;
};

// The fields of the three masks. A field's width is the run of set bits from its lowest one,
// so a field of 1 to 8 bits gets all the value's high bits it can hold and never spills into
// a neighbour. A zero mask is a field of no bits at position 0 that receives nothing; a field
// wider than 8 bits takes the value unshifted.
Format16 AnalyseFormat16(const PixelMasks& masks);

}  // namespace lumio
