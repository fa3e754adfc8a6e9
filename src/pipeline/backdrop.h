// The blurred backdrop: a screen-sized, darkened, strongly blurred copy of a picture, drawn
// behind it so that the bars it leaves show its colours instead of black. The presenter draws
// the backdrop first and the picture over it, so the picture's own pixels are unchanged.
//
// Made in four steps, all in exact integer arithmetic:
// 1. the centre of the picture with the screen's aspect (the rest cut off equally on both
//    sides) is reduced to a small copy whose longer side is kBackdropSmallSide pixels, each
//    small pixel the rounded mean of 4 x 4 samples spread evenly over its cell;
// 2. kBackdropBlurPasses box blurs of radius kBackdropBlurRadius across, then down (running
//    sums, edge pixels repeated, each mean rounded);
// 3. every channel multiplied by kBackdropDarken / 256, rounded down;
// 4. enlarged to the screen by ResampleView (pan_zoom_resample.h), the whole copy its view.
// A picture of one colour gives a backdrop of exactly its darkened colour.
#pragma once

#include <cstdint>

#include "base/slots.h"
#include "pipeline/pan_zoom_resample.h"

namespace lumio {

inline constexpr int kBackdropSmallSide = 96;
inline constexpr int kBackdropBlurRadius = 6;
inline constexpr int kBackdropBlurPasses = 3;
inline constexpr int kBackdropDarken = 128;

// The backdrop of workingImage (24-bit, any size) for a screen of screenWidth x
// screenHeight: a working image of the screen's size in SlotId::Backdrop, its scratch behind its
// pixels (36 bytes a screen column and under 64 KiB of small copies), so the slot's size does
// not depend on the source's. The source is only read. Null when a size is not positive, a
// screen side exceeds kTargetLimit (65536), the source has no pixels, or the slot cannot be had.
[[nodiscard]] uint8_t* MakeBackdrop(BufferSlots& slots, const uint8_t* workingImage,
                                    int screenWidth, int screenHeight);

}  // namespace lumio
