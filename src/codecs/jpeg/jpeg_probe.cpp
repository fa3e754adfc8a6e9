#include "codecs/jpeg/jpeg_probe.h"

#include "base/byte_order.h"
#include "codecs/jpeg/jpeg_markers.h"

namespace lumio {
namespace {

// The segment at p (its marker at p[0..1]) fits in the data; its length is in length.
bool SegmentFits(const JpegDecoder& d, const uint8_t* p, uint32_t& length) {
  if (d.end - p < 4) return false;
  length = LoadBe16(p + 2);
  return static_cast<uint32_t>(d.end - p) >= 2 + length;
}

bool StartScan(JpegDecoder& d, const uint8_t*& p) {
  uint32_t length = 0;
  if (!SegmentFits(d, p, length) || !ParseScanHeader(d, p + 4, d.end)) return false;
  p += 2 + length;
  d.endOfBandRun = 0;
  for (int16_t& predictor : d.dcPredictors) predictor = 0;
  return true;
}

}  // namespace

bool ProbeNextScan(JpegDecoder& d, LiteralState& state, const HuffmanTableView& t) {
  const uint8_t* p = state.position;
  uint8_t current = state.currentByte;
  uint8_t mask = state.bitMask;
  uint32_t code = 0;
  for (int k = 0; k < 16; ++k) {
    if (mask == 0) {
      mask = 0x80;
      if (p >= d.end) return false;
      if (p[0] == 0xFF && d.end - p >= 2 && (p[1] == 0xC4 || p[1] == 0xDA)) {
        if (p[1] == 0xC4) {
          uint32_t length = 0;
          if (!SegmentFits(d, p, length)) return false;
          d.tableFlags |= 0x04;
          ParseHuffmanTables(d, p + 4, d.end, length);
          p += 2 + length;
          if (d.end - p >= 2 && p[0] == 0xFF && p[1] == 0xDA) StartScan(d, p);
        } else if (!StartScan(d, p)) {
          return false;
        }
        state = {p, current, 0};
        return true;
      }
      current = *p;
      p += (p[0] == 0xFF && d.end - p >= 2) ? 2 : 1;
    }
    code |= (current & mask) ? 1u : 0u;
    mask = static_cast<uint8_t>(mask >> 1);
    if (LengthClaims(t, k, code)) return false;
    code = (code << 1) & 0xFFFF;
  }
  return false;
}

}  // namespace lumio
