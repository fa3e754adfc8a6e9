// The benchmark TIFF files, written by libtiff into memory, and the places of their strips;
// shared by the TIFF benchmark and the inflate benchmark.
#pragma once

#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace lumio::bench {

inline constexpr uint32_t kSide = 2000;
inline constexpr double kPixels = double{kSide} * kSide;

// Memory file for libtiff's client procedures.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  toff_t pos = 0;
};

inline tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  const toff_t left = f->pos < f->bytes.size() ? f->bytes.size() - f->pos : 0;
  const auto take = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
  std::memcpy(buf, f->bytes.data() + f->pos, take);
  f->pos += take;
  return static_cast<tsize_t>(take);
}
inline tsize_t WriteProc(thandle_t h, tdata_t buf, tsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->bytes.size() < f->pos + n) f->bytes.resize(f->pos + n);
  std::memcpy(f->bytes.data() + f->pos, buf, static_cast<size_t>(n));
  f->pos += n;
  return n;
}
inline toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->bytes.size();
  f->pos = base + off;
  return f->pos;
}
inline int CloseProc(thandle_t) { return 0; }
inline toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
inline int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
inline void UnmapProc(thandle_t, tdata_t, toff_t) {}

inline TIFF* OpenMemory(MemoryFile& f, const char* mode) {
  return TIFFClientOpen("memory", mode, &f, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                        MapProc, UnmapProc);
}

// How the file is compressed: benchmark argument 1.
struct Coding {
  const char* name;
  uint16_t compression;
  uint16_t predictor;
};
inline constexpr Coding kCodings[] = {{"LZW", COMPRESSION_LZW, PREDICTOR_NONE},
                               {"LZW+predictor", COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
                               {"Deflate+predictor", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL},
                               {"Deflate", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE}};
inline constexpr int kCodingCount = 4;

// The file of one of two pictures: 0 is photograph-like, gradients with two bits of noise
// (LZW keeps 88 % of the size, as with many photographs); 1 is the same gradients without the
// noise (long strings, as in drawings and screen shots).
inline std::vector<uint8_t> MakeFile(int picture, const Coding& coding) {
  std::vector<uint8_t> rgb(size_t{kSide} * kSide * 3);
  uint32_t seed = 12345;
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      seed = seed * 1103515245 + 12345;
      const uint32_t noise = picture == 0 ? (seed >> 16) & 3 : 0;
      uint8_t* p = &rgb[(size_t{y} * kSide + x) * 3];
      p[0] = static_cast<uint8_t>((x / 8 + noise) & 0xFF);
      p[1] = static_cast<uint8_t>((y / 8 + noise) & 0xFF);
      p[2] = static_cast<uint8_t>(((x + y) / 16) & 0xFF);
    }
  }
  MemoryFile f;
  TIFF* t = OpenMemory(f, "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, coding.compression);
  if (coding.predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, coding.predictor);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  for (uint32_t y = 0; y < kSide; ++y) TIFFWriteScanline(t, &rgb[size_t{y} * kSide * 3], y, 0);
  TIFFClose(t);
  std::printf("%s file %d: %zu bytes (raw %zu)\n", coding.name, picture, f.bytes.size(),
              rgb.size());
  return f.bytes;
}

// Strip places read by libtiff once, outside the timed loop.
struct StripPlaces {
  std::vector<uint64_t> offsets;
  std::vector<uint64_t> sizes;
};
inline StripPlaces LocateStrips(const std::vector<uint8_t>& file) {
  MemoryFile f{file, 0};
  TIFF* t = OpenMemory(f, "rm");
  StripPlaces places;
  uint64_t* offsets = nullptr;
  uint64_t* sizes = nullptr;
  TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets);
  TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &sizes);
  places.offsets.assign(offsets, offsets + TIFFNumberOfStrips(t));
  places.sizes.assign(sizes, sizes + TIFFNumberOfStrips(t));
  TIFFClose(t);
  return places;
}

}  // namespace lumio::bench
