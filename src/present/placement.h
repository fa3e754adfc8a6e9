// Where a picture goes on the display and what of the previous picture it leaves uncovered:
// the geometry both presenters share.
#pragma once

#include <array>
#include <string_view>

#include "platform/display.h"

namespace lumio {

struct PicturePlacement {
  int x = 0, y = 0;           // top-left corner; negative for a picture larger than the display
  int width = 0, height = 0;  // of the picture
  Rect visible;               // the part of the picture inside the display
};

// Centres a width x height picture on a screenWidth x screenHeight display. The divisions
// truncate toward zero, so an oversized picture hangs over both edges alike.
PicturePlacement PlacePicture(int width, int height, int screenWidth, int screenHeight);

enum class BandSide { Above, Below, Left, Right };

struct UncoveredBand {
  BandSide side = BandSide::Above;
  Rect area;
};

// The parts of old that visible does not cover, in the order they are blacked out: above,
// below, left and right of visible. Only the first count entries are used.
struct UncoveredBands {
  std::array<UncoveredBand, 4> bands{};
  int count = 0;
};
UncoveredBands FindUncoveredBands(const Rect& old, const Rect& visible);

// Writes text over the picture's lower left corner when the picture is at least as wide and as
// tall as the text: at the picture's left edge (or the display's) with its bottom on the
// picture's bottom edge (or the display's, when the picture reaches below it).
void DrawCaption(TextSurface& surface, const PicturePlacement& placement, int screenHeight,
                 std::string_view text);

// Writes a short mark (the show's "Paused") 8 pixels in from the display's lower left corner,
// over whatever is there, and answers the rectangle it covers.
Rect DrawCornerMark(TextSurface& surface, int screenHeight, std::string_view text);

}  // namespace lumio
