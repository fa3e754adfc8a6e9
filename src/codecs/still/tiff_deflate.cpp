// Deflate strips (zlib streams). The inflater needs the strip's bytes in one piece for its
// matches, so it writes into the rows themselves when they are one contiguous run (staged
// strips), and otherwise into the scratch block, from which the bytes go into the rows.
#include <cstddef>
#include <cstdint>

#include "base/inflate.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {

bool DecodeDeflateStrip(const uint8_t* strip, size_t size, uint8_t* scratch, size_t scratchBytes,
                        TiffRowWriter& rows) {
  if (rows.Full()) return true;
  if (scratch == nullptr) {
    const InflateResult result = InflateZlib(strip, size, rows.Cursor(), rows.RowSpace());
    rows.Advance(result.written);
    return result.complete;
  }
  const InflateResult result = InflateZlib(strip, size, scratch, scratchBytes);
  rows.Write(scratch, result.written);
  return result.complete;
}

}  // namespace lumio
