// The Exif facts a picture carries for showing it: the orientation tag (0x0112) of the first
// directory and the DateTimeOriginal text (0x9003) of the Exif directory it points to (0x8769).
// Exif data is TIFF-structured ("II" or "MM", 42, the first directory's offset); every read
// goes through a ByteReader over the given bytes, so a damaged or cut-off block only loses the
// facts it no longer holds. Only two directories are ever read, one hop apart, so no chain of
// directories can loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/byte_reader.h"

namespace lumio {

// Orientations 1 to 8 as Exif numbers them; 1 is the picture as stored. Every other value,
// and a block without the tag, is taken as 1.
inline constexpr uint8_t kOrientationAsStored = 1;
inline constexpr uint8_t kOrientationLast = 8;

// "YYYY:MM:DD HH:MM:SS" and the other texts a camera writes there are 19 characters.
inline constexpr size_t kExifDateLength = 19;

struct ExifFacts {
  uint8_t orientation = kOrientationAsStored;
  // Printable ASCII up to the first NUL, at most kExifDateLength characters; empty when the
  // tag is missing, is not ASCII text or holds other bytes.
  char dateTimeOriginal[kExifDateLength + 1] = {};

  std::string_view DateTimeOriginal() const { return dateTimeOriginal; }
};

// The orientation entry of the directory at ifdOffset of TIFF-structured data (the reader
// carrying its byte order): a SHORT or LONG of 1 to 8, otherwise kOrientationAsStored. The
// TIFF decoder's tag 274 is the same entry.
uint8_t OrientationOfDirectory(const ByteReader& tiff, uint64_t ifdOffset);

// The facts of TIFF-structured data, from its header on.
ExifFacts ReadExifTiff(std::span<const uint8_t> tiff);

// The facts of a JPEG APP1 payload: "Exif", two NUL bytes, then TIFF-structured data. Other
// payloads (XMP's among them) have none.
ExifFacts ReadExifPayload(std::span<const uint8_t> payload);

}  // namespace lumio
