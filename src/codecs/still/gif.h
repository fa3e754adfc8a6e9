// GIF streams held whole in memory. One entry point serves two callers: the folder walk counts
// the images of a file (image number 0) and the GIF display driver decodes one image, counted
// from 1, into a picture the size of the logical screen. Every image is drawn alone on a fresh
// background; transparency, delays and disposal are not read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"

namespace lumio {

// Result codes. Several checks share a number: the first name of each pair is a structural
// check of the stream walk, the second a check of the requested image.
inline constexpr int kGifOk = 0;
inline constexpr int kGifNotGif = 11;                   // bytes 0..3 are not "GIF8"
inline constexpr int kGifImageTooWide = 11;             // left + width above the screen width
inline constexpr int kGifNothingAfterScreen = 12;       // no byte after the screen and table
inline constexpr int kGifImageTooTall = 12;             // top + height above the screen height
inline constexpr int kGifPlainTextCut = 13;             // plain-text sub-blocks run out
inline constexpr int kGifNothingAfterDescriptor = 13;   // requested image ends after its tables
inline constexpr int kGifCommentCut = 15;               // comment sub-blocks run out
inline constexpr int kGifNoColourTable = 15;            // no table at all and more than 1 bit
inline constexpr int kGifApplicationCut = 16;           // application sub-blocks run out
inline constexpr int kGifCodeSizeTooLarge = 16;         // LZW minimum code size above 8
inline constexpr int kGifPassedDescriptorCut = 17;      // an image passed over is cut off
inline constexpr int kGifPassedImageDataCut = 18;       // its data sub-blocks run out
// The screen picture or the index buffer cannot be had: a screen side of 0, a picture above
// kMaxPictureBytes, or a failed allocation. Nothing is built and no slot is touched unless
// the allocation itself failed.
inline constexpr int kGifPictureUnavailable = 19;

// Count mode (imageNumber 0): walks the whole stream, writes imageCount each time an image
// descriptor is met (a stream without images leaves it as the caller set it), builds nothing.
// Decode mode (imageNumber >= 1): decodes that image. screenWidth and screenHeight are written
// as soon as the logical screen descriptor has been read, before any later check.
//
// After kGifOk in decode mode the picture slot holds the decoded picture (1, 4 or 8 bits by the
// exponent of the image's colour table) and the conversion slot the image's pixel indices,
// except in two cases where kGifOk builds nothing and leaves every slot untouched: the
// requested image does not exist, or its first data sub-block is empty. Every other result
// also leaves the picture slot untouched. A picture is built exactly when the picture slot was
// requested, so once the slot has a block it always holds a complete picture. pictureBuilt,
// when given, is set to whether this call built one.
int ReadGif(BufferSlots& slots, const uint8_t* data, size_t size, int imageNumber,
            int& imageCount, int& screenWidth, int& screenHeight, bool* pictureBuilt = nullptr);

}  // namespace lumio
