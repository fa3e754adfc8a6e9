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

bool IsMarker(const JpegDecoder& d, const uint8_t* p, uint8_t code) {
  return d.end - p >= 2 && p[0] == 0xFF && p[1] == code;
}

// DRI segments between scans: encoders that count restart intervals in MCU rows write a new
// interval before every scan whose MCU row is of another length.
void TakeRestartIntervals(JpegDecoder& d, const uint8_t*& p) {
  uint32_t length = 0;
  while (IsMarker(d, p, 0xDD) && SegmentFits(d, p, length) && length >= 4) {
    d.restartInterval = LoadBe16(p + 4);
    p += 2 + length;
  }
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
      if (IsMarker(d, p, 0xC4) || IsMarker(d, p, 0xDA) || IsMarker(d, p, 0xDD)) {
        const uint8_t* const segment = p;
        TakeRestartIntervals(d, p);
        if (IsMarker(d, p, 0xC4)) {
          uint32_t length = 0;
          if (SegmentFits(d, p, length)) {
            d.tableFlags |= kJpegMetDht;
            ParseHuffmanTables(d, p + 4, d.end, length);
            p += 2 + length;
            TakeRestartIntervals(d, p);
          }
        }
        if (IsMarker(d, p, 0xDA)) {
          if (!StartScan(d, p) && p == segment) return false;
        } else if (p == segment) {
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
