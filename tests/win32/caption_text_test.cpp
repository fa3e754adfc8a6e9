// GDI captions on a memory device context under the real GDI: text the DC's font holds is drawn
// exactly as one TextOutW of it; characters it lacks (Japanese under a Western code page, an
// emoji above the BMP) come from another installed font and look different from the DC font's
// missing-glyph box, on one white strip of the DC font's height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "present/win32/gdi_display.h"

namespace lumio {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 40;

// A black memory surface with the default font and text colours of a new DC.
class Surface {
 public:
  Surface() {
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    SelectObject(dc_, bitmap_);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ~Surface() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    ReleaseDC(nullptr, screen_);
  }
  HDC Dc() const { return dc_; }
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    return std::vector<uint32_t>(bits_, bits_ + kWidth * kHeight);
  }
  uint32_t At(int x, int y) const { return bits_[y * kWidth + x] & 0xFFFFFF; }

 private:
  HDC screen_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
};

std::vector<uint32_t> Written(const std::string& text) {
  Surface surface;
  WriteTextOn(surface.Dc(), 2, 2, text);
  return surface.Pixels();
}

std::vector<uint32_t> PlainTextOut(const std::string& text) {
  Surface surface;
  const std::wstring wide = WideFromUtf8(text);
  TextOutW(surface.Dc(), 2, 2, wide.data(), static_cast<int>(wide.size()));
  return surface.Pixels();
}

TEST(CaptionText, TextTheDcFontHoldsIsDrawnAsOneTextOut) {
  const std::string latin = "Z:\\pics\\red.bmp (Jpeg) 3/10 x1.00";
  EXPECT_EQ(Written(latin), PlainTextOut(latin));
  Surface surface;
  const std::wstring wide = WideFromUtf8(latin);
  SIZE size{};
  GetTextExtentPoint32W(surface.Dc(), wide.data(), static_cast<int>(wide.size()), &size);
  const TextSize measured = MeasureTextOn(surface.Dc(), latin);
  EXPECT_EQ(measured.width, size.cx);
  EXPECT_EQ(measured.height, size.cy);
}

TEST(CaptionText, MissingCharactersComeFromAnotherFontOnOneWhiteStrip) {
  Surface probe;
  const TextSize line = MeasureTextOn(probe.Dc(), "A");
  // Japanese is missing from the DC font only under a Western code page; the emoji (above
  // the BMP, which GDI maps one unit at a time) from every DC font.
  std::vector<std::string> samples = {"a\xF0\x9F\x8C\x9E" "b"};  // a🌞b
  if (GetACP() == 1252) samples.push_back("a\xE6\x97\xA5\xE6\x9C\xAC" "b");  // a日本b
  for (const std::string& text : samples) {
    EXPECT_NE(Written(text), PlainTextOut(text)) << text;
    Surface surface;
    const TextSize size = MeasureTextOn(surface.Dc(), text);
    EXPECT_EQ(size.height, line.height) << text;
    WriteTextOn(surface.Dc(), 2, 2, text);
    // Paper over the whole measured box, nothing outside it.
    EXPECT_EQ(surface.At(2, 2), 0xFFFFFFu) << text;
    EXPECT_NE(surface.At(2 + size.width - 1, 2 + size.height - 1), 0u) << text;
    EXPECT_EQ(surface.At(2 + size.width, 2 + size.height / 2), 0u) << text;
    EXPECT_EQ(surface.At(2, 2 + size.height), 0u) << text;
    int ink = 0;
    for (int y = 2; y < 2 + size.height; ++y) {
      for (int x = 2; x < 2 + size.width; ++x) ink += surface.At(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(ink, 10) << text;
  }
}

}  // namespace
}  // namespace lumio
