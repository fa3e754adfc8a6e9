// Kodak Photo CD image packs: the probe that recognises one and reads its rotation, and the
// decoder of the Base image (768 x 512 PhotoYCC) into an upright 24-bit picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"

namespace lumio {

// Files shorter than this hold no complete Base image and are not image packs here.
inline constexpr uint64_t kPhotoCdMinFileSize = 786432;
// The Base image: 256 row pairs of 2,304 bytes at this offset.
inline constexpr uint64_t kPhotoCdBaseOffset = 196608;
inline constexpr size_t kPhotoCdBaseSize = 589824;
static_assert(kPhotoCdMinFileSize == kPhotoCdBaseOffset + kPhotoCdBaseSize);
// The probe reads this many bytes from the start of the file.
inline constexpr size_t kPhotoCdProbeSize = 5632;

// ProbePhotoCd results.
inline constexpr int kPhotoCdRecognised = 0;
inline constexpr int kPhotoCdNoPcdMark = 14;  // "PCD_" missing at 2048 (or fewer probe bytes)
inline constexpr int kPhotoCdNoIpiMark = 15;  // "IPI" and a zero byte missing at 2052

inline constexpr int kPhotoCdStoredWidth = 768;
inline constexpr int kPhotoCdStoredHeight = 512;

struct PhotoCdProbe {
  int rotation;  // 0 upright, 1 quarter turn counter-clockwise, 2 half turn, 3 clockwise
  int width;     // of the picture as displayed
  int height;
};

// Checks the first bytes of a file (size of them, kPhotoCdProbeSize are needed); on
// kPhotoCdRecognised fills out.
int ProbePhotoCd(const uint8_t* first, size_t size, PhotoCdProbe& out);

// Decodes the kPhotoCdBaseSize bytes read from kPhotoCdBaseOffset into a working image in the
// picture slot, turned by rotation; width and height are the probe's. Answers the picture, or
// null when the slot cannot be had or the inputs do not belong together.
uint8_t* DecodePhotoCdBase(BufferSlots& slots, const uint8_t* data, size_t size, int rotation,
                           int width, int height);

}  // namespace lumio
