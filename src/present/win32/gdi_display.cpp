/*
 * Paints the window and carries the shared text helpers. Each GdiDisplay drawing call takes its
 * own device context and gives it back when the call ends, so no drawing state is meant to pass
 * from one call to the next. MeasureTextOn and WriteTextOn accept a context from the caller, which
 * lets the DirectDraw screen use them on a surface.
 */
#include "present/win32/gdi_display.h"

#include "base/byte_order.h"
#include "base/picture.h"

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

int TextLength(std::string_view text) {
  // GDI takes an int count; the last-file text is far shorter than that.
  constexpr size_t kLimit = 0x7fffffff;
  return static_cast<int>(text.size() < kLimit ? text.size() : kLimit);
}

}  // namespace

TextSize MeasureTextOn(HDC dc, std::string_view text) {
  // Stays zero if GDI cannot measure the text, which then counts as empty.
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), TextLength(text), &size);
  return {size.cx, size.cy};
}

void WriteTextOn(HDC dc, int x, int y, std::string_view text) {
  TextOutA(dc, x, y, text.data(), TextLength(text));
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
