// What one fuzzing run may decode. Under AddressSanitizer every pixel is paid for several
// times over (the slot is cleared, decoded, trimmed, converted and zoomed), so a picture of a
// few megapixels costs tens of milliseconds a run and adds no paths that a small one lacks.
// As the reference libraries' own fuzzers do, the targets turn away pictures declared larger
// than about a megapixel, and inputs holding more than a few scans, images or frames, before
// decoding them; the sizes up to the real cap have their own replay in a Release build
// (tests/fixtures/large).
#pragma once

#include <cstdint>

namespace lumio::fuzz {

// Width times height of the largest picture a target decodes.
inline constexpr int64_t kFuzzLargestPixels = int64_t{1} << 20;
// The largest slot request of the targets that leave the declared size to the decoder (the
// show, the walk, TIFF): a megapixel and a third at 24 bits.
inline constexpr uint64_t kFuzzRequestCap = 4ull << 20;
// Images, frames or members decoded from one input; later ones are left alone.
inline constexpr int kFuzzLargestSequence = 4;

}  // namespace lumio::fuzz
