/*
 * Expands PackBits runs into the picture's rows until the strip or the rows run out.
 */
#include "codecs/still/tiff_rows.h"

namespace lumio {

bool DecodePackBitsStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows) {
  size_t pos = 0;
  while (pos < size && !rows.Full()) {
    const int control = static_cast<int8_t>(strip[pos++]);
    if (control >= 0) {
      const size_t wanted = static_cast<size_t>(control) + 1;
      const size_t n = wanted < size - pos ? wanted : size - pos;
      rows.Write(strip + pos, n);
      pos += n;
    } else if (control != -128) {
      if (pos == size) break;
      // A control of -2 gives 3 copies.
      rows.Fill(strip[pos++], static_cast<size_t>(1 - control));
    }
  }
  // A strip cut short also answers true, so the caller continues with the next one.
  return true;
}

}  // namespace lumio
