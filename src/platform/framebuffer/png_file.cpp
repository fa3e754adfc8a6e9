#include "platform/framebuffer/png_file.h"

#include <png.h>

#include <cstdio>

namespace lumio {
namespace {

// Closes the file and libpng's state on every way out of WriteRgbPng.
struct PngWriteState {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriteState() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (file != nullptr) std::fclose(file);
  }
};

}  // namespace

bool WriteRgbPng(const std::string& path, int width, int height, const uint8_t* rgb) {
  PngWriteState state;
  state.file = std::fopen(path.c_str(), "wb");
  if (state.file == nullptr) return false;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (state.png == nullptr) return false;
  state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) return false;
  // libpng reports errors by jumping back here; nothing with a destructor is created below.
  if (setjmp(png_jmpbuf(state.png))) return false;

  png_init_io(state.png, state.file);
  png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The frames are a record of what was shown, not an archive: the fastest deflate level and
  // one cheap filter keep the writing well below the cost of decoding and scaling a picture.
  png_set_compression_level(state.png, 1);
  png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(state.png, state.info);
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    png_write_row(state.png, rgb + static_cast<size_t>(y) * stride);
  }
  png_write_end(state.png, nullptr);
  const bool closed = std::fclose(state.file) == 0;
  state.file = nullptr;
  return closed;
}

}  // namespace lumio
