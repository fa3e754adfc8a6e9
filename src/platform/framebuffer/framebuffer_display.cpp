/*
 * Draws pictures, the icon, captions and black fills into a block of RGB bytes held in memory. The
 * drawing calls first pass their rectangle through the member Clip, which limits it to the surface
 * and to any area set by SetClip; the loops after it then write through At, which checks nothing
 * itself. DrawPicture and DrawPictureArea share CopyPicture and differ in the area they allow and
 * in the frame count. Resize replaces the pixels and drops the clip, so a clip has to be set again
 * after it.
 */
#include "platform/framebuffer/framebuffer_display.h"

#include <algorithm>
#include <span>

#include "base/picture.h"
#include "base/rgb_order.h"
#include "platform/framebuffer/png_file.h"

namespace lumio {
namespace {

// value blended towards target by alpha / 255, rounded.
uint8_t Blend(uint8_t value, uint8_t target, uint8_t alpha) {
  // Adding 127 before dividing rounds to nearest: 200 towards 0 at alpha 128 gives (25400 + 127) /
  // 255 = 100, where plain truncation would give 99. Alpha 0 returns value and alpha 255 returns
  // target exactly.
  return static_cast<uint8_t>((target * alpha + value * (255 - alpha) + 127) / 255);
}

}  // namespace

FramebufferDisplay::FramebufferDisplay(int width, int height, const std::string& fontPath,
                                       int fontPixels)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 0),
      font_(fontPath, fontPixels),
      icon_(ReadIcon(std::span(kModuleIconFile, kModuleIconFileSize))) {}

void FramebufferDisplay::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  // Old (x, y) lands on new (x + dx, y + dy), both divisions truncating as the placement does.
  const int dx = (width - width_) / 2;
  const int dy = (height - height_) / 2;
  // The old columns that still land on the new surface. Going from 100 to 60 wide, dx is -20, so
  // columns 20 to 79 are kept and move to 0 to 59.
  const int left = std::max(0, -dx);
  const int right = std::min(width_, width - dx);
  for (int y = std::max(0, -dy); y < std::min(height_, height - dy) && left < right; ++y) {
    const uint8_t* source = At(left, y);
    std::copy(source, source + (right - left) * 3,
              &pixels[(static_cast<size_t>(y + dy) * width + left + dx) * 3]);
  }
  // The fields change only now because At, used in the loop above, still needs the old width and
  // pixels.
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  // The clip was cut to the old size and could reach past a smaller surface.
  clip_.reset();
}

void FramebufferDisplay::SetClip(const Rect* area) {
  if (area) {
    clip_ = lumio::Clip(*area, width_, height_);
  } else {
    clip_.reset();
  }
}

Rect FramebufferDisplay::Clip(const Rect& rect) const {
  const Rect clipped = lumio::Clip(rect, width_, height_);
  if (!clip_) return clipped;
  const Rect inside{std::max(clipped.left, clip_->left), std::max(clipped.top, clip_->top),
                    std::min(clipped.right, clip_->right), std::min(clipped.bottom, clip_->bottom)};
  // Rectangles that do not meet would leave left beyond right here, and the row fills would then
  // hand std::fill an end before its start.
  return IsEmpty(inside) ? Rect{} : inside;
}

Rgb FramebufferDisplay::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

void FramebufferDisplay::FillBlack(const Rect& rect) {
  const Rect area = Clip(rect);
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill(At(area.left, y), At(area.left, y) + (area.right - area.left) * 3, uint8_t{0});
  }
}

void FramebufferDisplay::DrawPicture(int x, int y, const uint8_t* workingImage) {
  // Counted even when nothing becomes visible; DrawPictureArea leaves the count alone, so backdrop
  // bands are not taken for frames.
  ++presentedFrames_;
  CopyPicture(x, y, workingImage, Clip(Rect{0, 0, width_, height_}));
}

void FramebufferDisplay::DrawPictureArea(int x, int y, const uint8_t* workingImage,
                                         const Rect& area) {
  CopyPicture(x, y, workingImage, Clip(area));
}

void FramebufferDisplay::CopyPicture(int x, int y, const uint8_t* workingImage,
                                     const Rect& area) {
  // The picture is only read.
  const PictureView picture(workingImage);
  const int64_t width = picture.Width();
  const int64_t height = picture.Height();
  if (picture.BitsPerPixel() != 24 || width <= 0 || height <= 0) return;
  // 64-bit bounds, so a large picture far off the surface cannot overflow.
  const int64_t left = std::max<int64_t>(x, area.left);
  const int64_t top = std::max<int64_t>(y, area.top);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, area.right);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, area.bottom);
  if (left >= right || top >= bottom) return;

  const uint64_t stride = RowStride(static_cast<uint64_t>(width), 24);
  const uint8_t* pixels = workingImage + picture.PixelOffset();
  // The working image's blue-green-red rows become this surface's red-green-blue ones.
  const auto swap = ChooseCopyRgbAsBgr();
  for (int64_t row = top; row < bottom; ++row) {
    // Source rows run from the bottom up: for a picture 100 high placed at y = 10, surface row 10
    // reads source row 99 and row 12 reads row 97.
    const uint64_t sourceRow = static_cast<uint64_t>(height - 1 - (row - y));
    // left - x skips the columns cut off on the left: with x = -5 and left = 0 the copy starts 5
    // pixels, or 15 bytes, into the row.
    const uint8_t* source = pixels + sourceRow * stride + static_cast<uint64_t>(left - x) * 3;
    swap(source, At(static_cast<int>(left), static_cast<int>(row)),
         static_cast<size_t>(right - left));
  }
}

void FramebufferDisplay::DrawIcon(int x, int y) {
  if (!icon_) return;
  const Rect area = Clip({x, y, x + kIconSize, y + kIconSize});
  for (int row = area.top; row < area.bottom; ++row) {
    for (int column = area.left; column < area.right; ++column) {
      // The index counts from the icon's own corner, not from the clipped area, so an icon at x =
      // -4 shows its column 4 at the surface's left edge.
      const IconPixel& icon = (*icon_)[static_cast<size_t>((row - y) * kIconSize + column - x)];
      uint8_t* target = At(column, row);
      target[0] = Blend(target[0], icon.r, icon.a);
      target[1] = Blend(target[1], icon.g, icon.a);
      target[2] = Blend(target[2], icon.b, icon.a);
    }
  }
}

TextSize FramebufferDisplay::MeasureText(std::string_view text) { return font_.Measure(text); }

void FramebufferDisplay::WriteText(int x, int y, std::string_view text) {
  const TextSize size = font_.Measure(text);
  const Rect box = Clip({x, y, x + size.width, y + size.height});
  for (int row = box.top; row < box.bottom; ++row) {
    // The white box goes down first, since the glyph edges are blended with whatever is already
    // there.
    std::fill(At(box.left, row), At(box.left, row) + (box.right - box.left) * 3, uint8_t{255});
  }
  font_.Render(text, [&](int dx, int dy, uint8_t coverage) {
    const int column = x + dx;
    const int row = y + dy;
    // Glyphs can overhang the measured box; their ink outside it, or outside the clip, is dropped.
    if (column < box.left || column >= box.right || row < box.top || row >= box.bottom) return;
    uint8_t* target = At(column, row);
    for (int channel = 0; channel < 3; ++channel) {
      target[channel] = Blend(target[channel], 0, coverage);
    }
  });
}

bool FramebufferDisplay::WritePng(const std::string& path) const {
  // The rows are already packed from the top in red-green-blue order, which is the layout
  // WriteRgbPng steps through, so no copy is needed.
  return WriteRgbPng(path, width_, height_, pixels_.data());
}

}  // namespace lumio
