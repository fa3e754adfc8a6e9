// Finding the next scan of a progressive piece: after a block, one Huffman code is read ahead
// from a copy of the reader. The last byte of a scan is filled with 1-bits that complete no
// code, so at a scan's end the look-ahead meets the next DHT or SOS marker; inside a scan it
// completes a code and nothing happens.
#pragma once

#include "codecs/jpeg/jpeg_bit_reader.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_huffman.h"

namespace lumio {

// True when a new scan header (or DHT and DRI segments not followed by one) was parsed; state
// then stands after it with no bits left. Otherwise state and the decoder are unchanged. A segment
// that runs past the end of the data is not parsed.
bool ProbeNextScan(JpegDecoder& decoder, LiteralState& state, const HuffmanTableView& table);

// The same answer for a reader state with 0xFF in neither of the next two bytes, where no
// marker can come before a code completes: the look-ahead then loads at most those two bytes.
inline bool NoMarkerAhead(const JpegDecoder& d, const LiteralState& s) {
  return d.end - s.position >= 2 && s.position[0] != 0xFF && s.position[1] != 0xFF;
}

}  // namespace lumio
