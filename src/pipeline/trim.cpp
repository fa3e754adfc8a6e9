#include "pipeline/trim.h"

#include <array>
#include <cstring>

#include "base/picture.h"

namespace lumio {
namespace {

bool IsContent(uint8_t blue, uint8_t green, uint8_t red, int level) {
  const bool light = (blue & green & red) >= 192;
  const bool dark = (blue | green | red) <= level;
  return !light && !dark;
}

// Content test per pixel of one picture: a colour lookup for 8 bits, the colour itself for 24.
// It also passes over groups of eight border pixels: at 8 bits eight equal indices of a border
// colour; at 24 bits three 8-byte words where every byte is within darkBits (the widest run of
// low bits not above level, so each pixel's blue | green | red is at most level) or every byte
// has its top two bits set (so blue & green & red is at least 192). Other groups are tested
// pixel by pixel.
class ContentTest {
 public:
  static constexpr int32_t kGroup = 8;

  ContentTest(const PictureHeader& picture, int level)
      : bytesPerPixel_(picture.BitsPerPixel() / 8u), level_(level) {
    if (bytesPerPixel_ == 1) {
      const uint8_t* palette = picture.Palette();
      for (int i = 0; i < 256; ++i)
        byIndex_[i] = IsContent(palette[4 * i], palette[4 * i + 1], palette[4 * i + 2], level);
    }
    unsigned darkBits = 0;
    while (darkBits < 255 && static_cast<int>(2 * darkBits + 1) <= level)
      darkBits = 2 * darkBits + 1;
    darkGroups_ = level >= 0;
    notDark_ = ~darkBits & 0xffu;
    notDark_ *= kEveryByte;
  }
  bool operator()(const uint8_t* row, int32_t x) const {
    if (bytesPerPixel_ == 1) return byIndex_[row[x]];
    const uint8_t* p = row + 3 * x;
    return IsContent(p[0], p[1], p[2], level_);
  }
  // True when the kGroup pixels from x on are all border pixels (false is no answer: test them
  // one by one).
  bool BorderGroup(const uint8_t* row, int32_t x) const {
    if (bytesPerPixel_ == 1) {
      // Eight equal indices of a border colour, as in a plain background.
      uint64_t w;
      std::memcpy(&w, row + x, sizeof w);
      return w == row[x] * kEveryByte && !byIndex_[row[x]];
    }
    uint64_t w[3];
    std::memcpy(w, row + 3 * x, sizeof w);
    constexpr uint64_t kLight = 0xc0 * kEveryByte;
    return (darkGroups_ && ((w[0] | w[1] | w[2]) & notDark_) == 0) ||
           (w[0] & w[1] & w[2] & kLight) == kLight;
  }

 private:
  static constexpr uint64_t kEveryByte = 0x0101010101010101u;
  unsigned bytesPerPixel_;
  int level_;
  bool darkGroups_;
  uint64_t notDark_;
  std::array<bool, 256> byIndex_{};
};

struct Box {
  int32_t left, right, first, last;
};

// The bounding box of the content pixels, or left = -1 when there are none. Each row is scanned
// from the left to its first content pixel and from the right to its last, so every pixel is
// looked at most once, border groups a word at a time.
Box FindContent(const PictureHeader& picture, const ContentTest& isContent) {
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const uint32_t stride = picture.Stride();
  Box box{-1, -1, -1, -1};
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = picture.Pixels() + static_cast<size_t>(y) * stride;
    int32_t left = 0;
    while (left < width) {
      if (left + ContentTest::kGroup <= width && isContent.BorderGroup(row, left)) {
        left += ContentTest::kGroup;
      } else if (isContent(row, left)) {
        break;
      } else {
        ++left;
      }
    }
    if (left == width) continue;
    int32_t right = width - 1;
    while (right > left) {
      const int32_t group = right - (ContentTest::kGroup - 1);
      if (group > left && isContent.BorderGroup(row, group)) {
        right -= ContentTest::kGroup;
      } else if (isContent(row, right)) {
        break;
      } else {
        --right;
      }
    }
    if (box.left < 0) {
      box = {left, right, y, y};
    } else {
      box.left = left < box.left ? left : box.left;
      box.right = right > box.right ? right : box.right;
      box.last = y;
    }
  }
  return box;
}

}  // namespace

int TrimBorders(uint8_t* picture, int level) {
  PictureHeader header(picture);
  const uint16_t bits = header.BitsPerPixel();
  if (bits != 8 && bits != 24) return kTrimDone;
  const int32_t width = header.Width();
  const int32_t height = header.Height();
  if (width <= 0 || height <= 0) return kTrimNoContent;
  const Box box = FindContent(header, ContentTest(header, level));
  if (box.left < 0) return kTrimNoContent;
  if (box.left == 0 && box.right == width - 1 && box.first == 0 && box.last == height - 1)
    return kTrimDone;

  const uint32_t bytesPerPixel = bits / 8u;
  const uint32_t oldStride = header.Stride();
  const int32_t newWidth = box.right - box.left + 1;
  const int32_t newHeight = box.last - box.first + 1;
  const uint32_t rowBytes = static_cast<uint32_t>(newWidth) * bytesPerPixel;
  const uint32_t newStride = (rowBytes + 3) & ~3u;
  uint8_t* pixels = header.Pixels();
  for (int32_t k = 0; k < newHeight; ++k) {
    uint8_t* to = pixels + static_cast<size_t>(k) * newStride;
    const uint8_t* from = pixels + static_cast<size_t>(box.first + k) * oldStride +
                          static_cast<size_t>(box.left) * bytesPerPixel;
    std::memmove(to, from, rowBytes);
    std::memset(to + rowBytes, 0, newStride - rowBytes);
  }
  header.SetTotalSize(header.PixelOffset() + newStride * static_cast<uint32_t>(newHeight));
  header.SetWidth(newWidth);
  header.SetHeight(newHeight);
  return kTrimDone;
}

}  // namespace lumio
