#include "present/win32/gdi_display.h"

#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/picture.h"
#include "platform/win32/wide_text.h"
#include "present/win32/font_fallback.h"

namespace lumio {
namespace {

// A device context of the window for the length of one drawing call.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() { ReleaseDC(window_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

int TextLength(std::wstring_view text) {
  // GDI takes an int count; the last-file text is far shorter than that.
  constexpr size_t kLimit = 0x7fffffff;
  return static_cast<int>(text.size() < kLimit ? text.size() : kLimit);
}

// The extent of one run in its font.
SIZE RunExtent(HDC dc, std::wstring_view text, const TextRun& run) {
  const std::wstring_view part = text.substr(run.begin, run.end - run.begin);
  const HGDIOBJ own = run.font != nullptr ? SelectObject(dc, run.font) : nullptr;
  SIZE size{};
  if (run.glyph != 0) {
    GetTextExtentPointI(dc, const_cast<WORD*>(&run.glyph), 1, &size);
  } else {
    GetTextExtentPoint32W(dc, part.data(), TextLength(part), &size);
  }
  if (own != nullptr) SelectObject(dc, own);
  return size;
}

// Text the DC's font maps whole is drawn as one text, exactly as before.
bool DrawnWhole(const std::vector<TextRun>& runs) {
  return runs.empty() || (runs.size() == 1 && runs[0].font == nullptr && runs[0].glyph == 0);
}

}  // namespace

TextSize MeasureTextOn(HDC dc, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.data(), TextLength(wide), &size);
  const std::vector<TextRun> runs = SplitByFont(dc, wide);
  if (DrawnWhole(runs)) return {size.cx, size.cy};
  // The line keeps the DC font's height; the width is the runs' together.
  int width = 0;
  for (const TextRun& run : runs) width += RunExtent(dc, wide, run).cx;
  return {width, size.cy};
}

void WriteTextOn(HDC dc, int x, int y, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  const std::vector<TextRun> runs = SplitByFont(dc, wide);
  if (DrawnWhole(runs)) {
    TextOutW(dc, x, y, wide.data(), TextLength(wide));
    return;
  }
  // Every run on the DC font's baseline, each in an opaque box of the line's height, so the
  // caption is one white strip whatever fonts it took.
  TEXTMETRICW own{};
  GetTextMetricsW(dc, &own);
  int penX = x;
  for (const TextRun& run : runs) {
    const std::wstring_view part = std::wstring_view(wide).substr(run.begin, run.end - run.begin);
    const SIZE size = RunExtent(dc, wide, run);
    const HGDIOBJ previous = run.font != nullptr ? SelectObject(dc, run.font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const RECT box{penX, y, penX + size.cx, y + own.tmHeight};
    const int baseline = y + own.tmAscent - metrics.tmAscent;
    if (run.glyph != 0) {
      ExtTextOutW(dc, penX, baseline, ETO_GLYPH_INDEX | ETO_OPAQUE | ETO_CLIPPED, &box,
                  reinterpret_cast<LPCWSTR>(&run.glyph), 1, nullptr);
    } else {
      ExtTextOutW(dc, penX, baseline, ETO_OPAQUE | ETO_CLIPPED, &box, part.data(),
                  static_cast<UINT>(TextLength(part)), nullptr);
    }
    if (previous != nullptr) SelectObject(dc, previous);
    penX += size.cx;
  }
}

void GdiDisplay::FillBlack(const Rect& rect) {
  WindowDc dc(window_);
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void GdiDisplay::DrawPicture(int x, int y, const uint8_t* workingImage) {
  // Offsets from the start of a BMP file: width at 18, height at 22, start of the pixel data at
  // 10. The height must be positive, that is, rows stored bottom-up, since it is cast to unsigned
  // counts below.
  const auto width = static_cast<int32_t>(LoadLe32(workingImage + 18));
  const auto height = static_cast<int32_t>(LoadLe32(workingImage + 22));
  const uint32_t pixelOffset = LoadLe32(workingImage + 10);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(workingImage + kFileHeaderSize);
  WindowDc dc(window_);
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), workingImage + pixelOffset, info, DIB_RGB_COLORS);
}

void GdiDisplay::DrawPictureArea(int x, int y, const uint8_t* workingImage, const Rect& area) {
  const auto width = static_cast<int32_t>(LoadLe32(workingImage + 18));
  const auto height = static_cast<int32_t>(LoadLe32(workingImage + 22));
  const Rect part = Intersect(area, Rect{x, y, x + width, y + height});
  if (IsEmpty(part)) return;
  const uint32_t pixelOffset = LoadLe32(workingImage + 10);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(workingImage + kFileHeaderSize);
  WindowDc dc(window_);
  // The source rectangle of a bottom-up DIB is measured from its bottom row.
  SetDIBitsToDevice(dc, part.left, part.top, static_cast<DWORD>(part.right - part.left),
                    static_cast<DWORD>(part.bottom - part.top), part.left - x,
                    y + height - part.bottom, 0, static_cast<UINT>(height),
                    workingImage + pixelOffset, info, DIB_RGB_COLORS);
}

void GdiDisplay::DrawIcon(int x, int y) {
  WindowDc dc(window_);
  ::DrawIcon(dc, x, y, icon_);
}

TextSize GdiDisplay::MeasureText(std::string_view text) {
  WindowDc dc(window_);
  return MeasureTextOn(dc, text);
}

void GdiDisplay::WriteText(int x, int y, std::string_view text) {
  WindowDc dc(window_);
  WriteTextOn(dc, x, y, text);
}

int GdiDisplay::BitsPerPixel() {
  WindowDc dc(window_);
  return GetDeviceCaps(dc, BITSPIXEL);
}

}  // namespace lumio
