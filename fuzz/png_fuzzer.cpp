// Decodes arbitrary bytes as a PNG file into the picture slot, within the fuzzing request cap,
// and inflates the payloads of its IDAT run by the inflater and by zlib, which must agree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "base/slots.h"
#include "codecs/still/png.h"
#include "codecs/still/png_chunks.h"
#include "support/inflate_reference.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  slots.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  lumio::LoadPng(slots, data, size);

  const lumio::ByteReader file(data, size, lumio::ByteOrder::Big);
  lumio::PngChunks chunks;
  if (lumio::ReadPngChunks(file, chunks) != lumio::kPngDecoded) return 0;
  lumio::PngImageData imageData(file, chunks.firstImageData);
  std::vector<lumio::fuzz::InflatePiece> pieces;
  while (const std::optional<lumio::ByteReader> payload = imageData.Next()) {
    pieces.push_back({payload->Data(), payload->Size()});
  }
  // Batches of a prime number of bytes end anywhere in rows, codes and matches.
  lumio::fuzz::CompareInflateWithZlib(pieces, lumio::InflateFormat::kZlib, 4093);
  return 0;
}
