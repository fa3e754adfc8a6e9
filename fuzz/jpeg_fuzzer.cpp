// Decodes arbitrary bytes as a JPEG file in own-picture mode, by the fast routes at every vector
// level the processor has and by the reference routes, and stops on any difference between
// the pictures.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "support/request_cap.h"

namespace {

struct Outcome {
  int result;
  int pieces;
  lumio::BufferSlots slots;
  uint8_t* picture;
};

void Run(const uint8_t* data, size_t size, bool reference, Outcome& out) {
  auto decoder = std::make_unique<lumio::JpegDecoder>();
  decoder->useReferencePath = reference;
  out.result = lumio::DecodeJpeg(*decoder, out.slots, data, size, nullptr, 54);
  out.pieces = decoder->pieceCount;
  out.picture = decoder->picture;
}

// Each scan passes over its whole frame, padded to whole MCUs (16 x 16 pixels at most), and
// the comparisons below decode the input five times over. Frame headers declaring more than a
// megapixel so padded are cut down to 1023 x 1023 at most (the size caps have their own tests),
// and inputs holding more than a few pieces, or more scans than would pass over a megapixel
// of their largest frame in all, are turned away. The markers are counted wherever their
// bytes stand, which may turn away a few inputs more.
bool WithModestFrames(std::vector<uint8_t>& bytes) {
  const auto padded = [](int64_t v) { return (v + 15) / 16 * 16; };
  int pieces = 0, scans = 0;
  int64_t largestFrame = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF) continue;
    pieces += bytes[i + 1] == 0xD8;
    scans += bytes[i + 1] == 0xDA;
    if (i + 9 > bytes.size() || bytes[i + 1] < 0xC0 || bytes[i + 1] > 0xC2) continue;
    uint8_t* frame = &bytes[i + 5];
    const auto area = [&] {
      return padded((frame[0] << 8) | frame[1]) * padded((frame[2] << 8) | frame[3]);
    };
    if (area() > lumio::fuzz::kFuzzLargestPixels) {
      frame[0] &= 0x03;
      frame[2] &= 0x03;
    }
    largestFrame = std::max(largestFrame, area());
  }
  return pieces <= lumio::fuzz::kFuzzLargestSequence &&
         largestFrame * std::max(scans, 1) <= lumio::fuzz::kFuzzLargestPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
  std::vector<uint8_t> bytes(input, input + inputSize);
  if (!WithModestFrames(bytes)) return 0;
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  Outcome fast;
  Run(data, size, false, fast);
  if (fast.result != lumio::kJpegDecoded) return 0;
  const lumio::PictureHeader header(fast.picture);
  const uint32_t pictureBytes = header.TotalSize();
  // The reference routes are slow; compare them on pictures of moderate size only.
  if (pictureBytes > (64u << 10)) return 0;
  auto differs = [&](const Outcome& other) {
    return other.result != fast.result || other.pieces != fast.pieces ||
           std::memcmp(other.picture, fast.picture, pictureBytes) != 0;
  };
  for (int level = static_cast<int>(lumio::DetectedCpuFeatures().level) - 1; level >= 0; --level) {
    const lumio::ScopedCpuLevel cap(static_cast<lumio::CpuLevel>(level));
    Outcome narrower;
    Run(data, size, false, narrower);
    if (differs(narrower)) std::abort();
  }
  Outcome reference;
  Run(data, size, true, reference);
  if (differs(reference)) std::abort();
  return 0;
}
