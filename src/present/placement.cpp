/*
 * Works out where a picture lands on the display and which strips of an older rectangle it leaves
 * exposed, and anchors text to the lower left corner of the picture or display. Text is measured
 * before it is written, because its top is derived from its bottom edge.
 */
#include "present/placement.h"

#include <algorithm>

namespace lumio {

PicturePlacement PlacePicture(int width, int height, int screenWidth, int screenHeight) {
  PicturePlacement p;
  p.width = width;
  p.height = height;
  p.x = (screenWidth - width) / 2;
  p.y = (screenHeight - height) / 2;
  // A picture 1000 wide on a screen 800 wide has x = -100 and is visible from 0 to 800.
  p.visible = {std::max(p.x, 0), std::max(p.y, 0), std::min(p.x + width, screenWidth),
               std::min(p.y + height, screenHeight)};
  return p;
}

UncoveredBands FindUncoveredBands(const Rect& old, const Rect& visible) {
  UncoveredBands result;
  auto add = [&result](BandSide side, Rect area) { result.bands[result.count++] = {side, area}; };
  // Above and Below span old's full width, Left and Right just visible's rows, so no corner is
  // listed twice. Each side adds at most one band, which the four entries can hold.
  if (old.top < visible.top) add(BandSide::Above, {old.left, old.top, old.right, visible.top});
  if (old.bottom > visible.bottom) {
    add(BandSide::Below, {old.left, visible.bottom, old.right, old.bottom});
  }
  if (old.left < visible.left) {
    add(BandSide::Left, {old.left, visible.top, visible.left, visible.bottom});
  }
  if (old.right > visible.right) {
    add(BandSide::Right, {visible.right, visible.top, old.right, visible.bottom});
  }
  return result;
}

void DrawCaption(TextSurface& surface, const PicturePlacement& placement, int screenHeight,
                 std::string_view text) {
  const TextSize size = surface.MeasureText(text);
  if (placement.height < size.height || placement.width < size.width) return;
  // On a 600-high screen, a picture ending at row 680 with text 16 high puts the text's top at
  // 584.
  surface.WriteText(std::max(placement.x, 0),
                    std::min(screenHeight, placement.y + placement.height) - size.height, text);
}

Rect DrawCornerMark(TextSurface& surface, int screenHeight, std::string_view text) {
  constexpr int kInset = 8;
  const TextSize size = surface.MeasureText(text);
  const int top = screenHeight - size.height - kInset;
  surface.WriteText(kInset, top, text);
  return Rect{kInset, top, kInset + size.width, top + size.height};
}

}  // namespace lumio
