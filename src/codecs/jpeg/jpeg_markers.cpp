#include "codecs/jpeg/jpeg_markers.h"

#include <algorithm>
#include <cstddef>

#include "base/byte_reader.h"
#include "codecs/jpeg/jpeg_frame.h"
#include "codecs/jpeg/jpeg_huffman.h"
#include "codecs/jpeg/jpeg_segments.h"

namespace lumio {
namespace {

// The identifiers of the JFIF and Adobe application segments, with the lengths libjpeg
// requires of their bodies before it takes them for what they say.
constexpr uint8_t kJfif[] = {'J', 'F', 'I', 'F', 0};
constexpr size_t kJfifBody = 14;
constexpr uint8_t kAdobe[] = {'A', 'd', 'o', 'b', 'e'};
constexpr size_t kAdobeBody = 12;
constexpr size_t kAdobeTransformAt = 11;

bool Identifies(const ByteReader& body, uint32_t segmentLength, const uint8_t* id, size_t idSize,
                size_t needed) {
  if (segmentLength < 2 + needed || !body.Holds(0, needed)) return false;
  for (size_t i = 0; i < idSize; ++i) {
    if (body.U8At(i) != id[i]) return false;
  }
  return true;
}

void NoteApplicationSegment(JpegDecoder& d, uint16_t marker, const ByteReader& body,
                            uint32_t length) {
  if (marker == kJpegApp0 && Identifies(body, length, kJfif, sizeof kJfif, kJfifBody)) {
    d.metJfif = true;
  } else if (marker == kJpegApp14 && Identifies(body, length, kAdobe, sizeof kAdobe, kAdobeBody)) {
    d.metAdobe = true;
    d.adobeTransform = body.U8At(kAdobeTransformAt);
  }
}

// libjpeg's rule for three components: JFIF means YCbCr; else an Adobe segment's transform 0
// means RGB (1 and others YCbCr); else the component ids 'R', 'G', 'B' mean RGB.
bool StreamSaysRgb(const JpegDecoder& d) {
  if (d.metJfif) return false;
  if (d.metAdobe) return d.adobeTransform == 0;
  return d.frameComponentIds[0] == 'R' && d.frameComponentIds[1] == 'G' &&
         d.frameComponentIds[2] == 'B';
}

bool TakesRgb(const JpegDecoder& d) {
  if (d.frameComponentCount != 3) return false;
  switch (d.components) {
    case JpegComponents::Rgb:
      return true;
    case JpegComponents::YCbCr:
      return false;
    case JpegComponents::FromMarkers:
      // A deliberate change from always converting YCbCr: RGB files showed wrong colours.
      return StreamSaysRgb(d);
  }
  return false;
}

// Tables of 64 bytes (Pq = 0) or 64 big-endian words (Pq = 1); a table cut off by the end of
// the data is left alone and ends the segment.
void ParseQuantisationTables(JpegDecoder& d, const ByteReader& in, uint32_t segmentLength) {
  const size_t limit = segmentLength >= 2 ? segmentLength - 2 : 0;
  size_t offset = 0;
  do {
    if (!in.Holds(offset, 1)) return;
    const uint8_t pqtq = in.U8At(offset);
    if (pqtq >= 32 || (pqtq & 15) > 3) return;
    const bool words = pqtq >= 16;
    const size_t bytes = words ? 128 : 64;
    const uint8_t* values = in.PointerAt(offset + 1, bytes);
    if (!values) return;
    d.tableFlags |= kJpegDefinedQuantisation;
    uint16_t* table = d.quantisationTables[pqtq & 15];
    for (int k = 0; k < 64; ++k) table[k] = words ? LoadBe16(values + 2 * k) : values[k];
    offset += 1 + bytes;
  } while (offset < limit);
}

// Precision, height, width, component count and, for one or three components, their id,
// sampling factors and quantisation selector. A header cut off by the end of the data changes
// nothing.
void ParseFrameHeader(JpegDecoder& d, const ByteReader& in) {
  const size_t have = in.Size();
  if (have < 6) return;
  const uint8_t* data = in.Data();
  const uint8_t count = data[5];
  const int described = count == 3 ? 3 : 1;
  if (have < 6 + 3 * static_cast<size_t>(described)) return;
  d.samplePrecision = data[0];
  d.frameHeight = LoadBe16(data + 1);
  d.frameWidth = LoadBe16(data + 3);
  d.frameComponentCount = count;
  for (int c = 0; c < described; ++c) {
    const uint8_t* component = data + 6 + 3 * c;
    d.frameComponentIds[c] = component[0];
    d.samplingFactors[c] = component[1];
    d.quantisationSelectors[c] = component[2];
  }
}

// Layouts of 8-bit samples: one component with any factors (its scans are never interleaved,
// so they do not matter), or three whose factors are 1 to 4, divide the largest ones and give
// an MCU of at most the ten blocks the standard allows.
bool LayoutSupported(const JpegDecoder& d) {
  if (d.samplePrecision != 8) return false;
  const int count = d.frameComponentCount;
  if (count != 1 && count != 3) return false;
  int hmax = 0;
  int vmax = 0;
  int blocks = 0;
  for (int c = 0; c < count; ++c) {
    const int h = HorizontalFactor(d.samplingFactors[c]);
    const int v = VerticalFactor(d.samplingFactors[c]);
    if (h < 1 || h > 4 || v < 1 || v > 4) return false;
    hmax = std::max(hmax, h);
    vmax = std::max(vmax, v);
    blocks += h * v;
  }
  if (count == 1) return true;
  for (int c = 0; c < count; ++c) {
    if (hmax % HorizontalFactor(d.samplingFactors[c]) != 0 ||
        vmax % VerticalFactor(d.samplingFactors[c]) != 0) {
      return false;
    }
  }
  return blocks <= kJpegMcuBlocks;
}

bool FrameSupported(const JpegDecoder& d) {
  if (d.frameMarker == kJpegSof0 || d.frameMarker == kJpegSof1) {
    return (d.tableFlags & kJpegSequentialTables) == kJpegSequentialTables;
  }
  return d.frameMarker == kJpegSof2 &&
         (d.tableFlags & kJpegProgressiveTables) == kJpegProgressiveTables;
}

}  // namespace

bool ParseScanHeader(JpegDecoder& d, const uint8_t* data, const uint8_t* dataEnd) {
  const size_t have = ByteReader::Between(data, dataEnd).Size();
  if (have < 1) return false;
  const uint8_t count = data[0];
  if (have < 2 * static_cast<size_t>(count) + 4) return false;
  d.mcuIndex = 0;
  d.scanComponentCount = count;
  if (count == 3) {
    for (int c = 0; c < 3; ++c) {
      d.scanComponentIds[c] = data[1 + 2 * c];
      d.tableSelectors[c] = {static_cast<uint8_t>(data[2 + 2 * c] >> 4),
                             static_cast<uint8_t>(data[2 + 2 * c] & 15)};
    }
  } else if (count == 1) {
    d.scanComponentIds[0] = data[1];
    for (int c = 0; c < 3; ++c) {
      if (d.frameComponentIds[c] == data[1]) {
        d.tableSelectors[c] = {static_cast<uint8_t>(data[2] >> 4),
                               static_cast<uint8_t>(data[2] & 15)};
        break;
      }
    }
  }
  const uint8_t* tail = data + 2 * count + 1;
  d.spectralStart = tail[0];
  d.spectralEnd = tail[1];
  d.approximationHigh = static_cast<uint8_t>(tail[2] >> 4);
  d.approximationLow = static_cast<uint8_t>(tail[2] & 15);
  return true;
}

int ReadJpegHeaders(JpegDecoder& d) {
  d.tableFlags = 0;
  d.restartInterval = 0;
  d.frameMarker = 0;
  d.scanStarted = 0;
  d.metJfif = false;
  d.metAdobe = false;
  const ByteReader data = ByteReader::Between(d.position, d.end);
  JpegSegmentWalk walk(data, 0);
  JpegSegment segment;
  while (!d.scanStarted && walk.Next(segment)) {
    if (segment.marker == kJpegEoi) return kJpegRefused;
    const uint32_t length = segment.length;
    // The segment parsers may read past their segment up to the end of the data.
    const ByteReader body = data.ViewUpTo(segment.lengthAt + 2, data.Size());
    switch (segment.marker) {
      case kJpegDqt:
        d.tableFlags |= kJpegMetDqt;
        ParseQuantisationTables(d, body, length);
        break;
      case kJpegSof0:
      case kJpegSof1:
      case kJpegSof2:
        d.frameMarker = segment.marker;
        ParseFrameHeader(d, body);
        break;
      case kJpegDht:
        d.tableFlags |= kJpegMetDht;
        ParseHuffmanTables(d, body.Data(), d.end, length);
        break;
      case kJpegDri:
        if (body.Holds(0, 2)) d.restartInterval = body.U16BeAt(0);
        break;
      case kJpegSos:
        if (!ParseScanHeader(d, body.Data(), d.end)) return kJpegRefused;
        d.scanStarted = 1;
        break;
      case kJpegApp0:
      case kJpegApp14:
        NoteApplicationSegment(d, segment.marker, body, length);
        break;
      default:
        break;
    }
  }
  d.position += walk.Position();
  if (!d.scanStarted) return kJpegRefused;
  if (!LayoutSupported(d)) return kJpegBadLayout;
  if (!FrameSupported(d)) return kJpegBadFrame;
  d.rgbComponents = TakesRgb(d);
  return kJpegDecoded;
}

}  // namespace lumio
