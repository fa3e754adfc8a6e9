// Draws the picture to show centred on the display, erases what the previous picture left
// uncovered and, when asked, writes the last-file text over the picture's lower left corner.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display.h"

namespace lumio {

// picture is a working image. previous is the rectangle the last picture (or the idle icon)
// occupied; on return it is the visible part of this picture. The caption is drawn only when
// showName is set and the picture is at least as wide and as tall as the text.
void PresentGdi(Display& display, const uint8_t* picture, int screenWidth, int screenHeight,
                Rect& previous, bool showName, std::string_view lastFileText);

}  // namespace lumio
