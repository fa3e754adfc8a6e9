// A Display that draws nothing and records every call, with a text size the test chooses.
#pragma once

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display.h"

namespace lumio {

// Rectangle printing for expectations (found through the type's namespace).
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace lumio

namespace lumio::test {

// Holds the caller's pointer, not the pixels: tests compare addresses, and the block must outlive
// any read through it.
struct DrawnPicture {
  int x = 0, y = 0;
  const uint8_t* picture = nullptr;
};

struct WrittenText {
  int x = 0, y = 0;
  std::string text;
};

// Each kind of call has its own list in call order, so the order between, say, a fill and a
// picture is not recorded.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(TextSize textSize) : textSize_(textSize) {}

  void FillBlack(const Rect& rect) override { fills.push_back(rect); }
  void DrawPicture(int x, int y, const uint8_t* picture) override {
    pictures.push_back({x, y, picture});
  }
  void DrawPictureArea(int x, int y, const uint8_t* picture, const Rect& area) override {
    pictureAreas.push_back({x, y, picture, area});
  }
  // Leaves no trace, so a test cannot tell from this class whether an icon was drawn.
  void DrawIcon(int, int) override {}
  TextSize MeasureText(std::string_view) override {
    ++measures;
    return textSize_;
  }
  void WriteText(int x, int y, std::string_view text) override {
    // Copied into a string, since the view may point to text that is gone when the test looks.
    texts.push_back({x, y, std::string(text)});
  }
  int BitsPerPixel() override { return 32; }

  // pictureAreas keeps its entries, so a test that reuses the display must empty that list itself.
  void Clear() {
    fills.clear();
    pictures.clear();
    texts.clear();
    measures = 0;
  }

  std::vector<Rect> fills;
  std::vector<DrawnPicture> pictures;
  struct DrawnArea {
    int x = 0, y = 0;
    const uint8_t* picture = nullptr;
    Rect area;
  };
  std::vector<DrawnArea> pictureAreas;
  std::vector<WrittenText> texts;
  int measures = 0;

 private:
  TextSize textSize_;
};

}  // namespace lumio::test
