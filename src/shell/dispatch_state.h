// State of the format dispatch: the caption pieces of the picture being prepared, the picture
// to show, and the multi-picture file in progress with what its probe found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/byte_order.h"
#include "codecs/director/director_colour_table.h"
#include "codecs/director/director_linked.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/still/photo_cd.h"
#include "platform/platform.h"
#include "shell/walk_state.h"

namespace lumio {

// Frames of a multi-picture file: the number of the frame last handled (0 after the probe)
// and the number of pictures in the file (0 when no such file is in progress).
struct FrameSequence {
  int index = 0;
  int count = 0;
};

// A GIF file accepted by the walk: its bytes stay in the file slot until its last image.
struct GifFile {
  const uint8_t* data = nullptr;
  size_t size = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  FrameSequence frames;  // frames.count is the image count
  // Whether one of this file's images is in the picture slot: until one is, an image without
  // data has no picture of its own to show again.
  bool pictureInSlot = false;
};

// A Director movie or cast accepted by the walk: open, with its bitmap member table in the
// table slot, until its last member is shown.
struct DirectorFile {
  std::unique_ptr<ReadableFile> file;
  ByteOrder order = ByteOrder::Big;
  FrameSequence frames;  // frames.count is the record count
};

// A Photo CD file accepted by the walk: open until its driver has run.
struct PhotoCdFile {
  std::unique_ptr<ReadableFile> file;
  PhotoCdProbe probe{};
};

// A QuickTime movie accepted by the walk: open, with its frame table in the table slot, until
// its last frame. frameInPicture is the frame whose pixels the picture slot holds (0: none),
// which an rle frame that changes only some lines builds on.
struct QuickTimeMovie {
  std::unique_ptr<ReadableFile> file;
  FrameSequence frames;
  int frameInPicture = 0;
  uint32_t refusedCodec = 0;  // the codec the last probe refused, 0 for other refusals
};

// An AVI movie accepted by the walk: open, with its frame table in the table slot.
struct AviMovie {
  std::unique_ptr<ReadableFile> file;
  FrameSequence frames;
  int width = 0;
  int height = 0;
  bool frameInPicture = false;  // the picture slot holds a frame of this movie
};

struct DispatchState {
  // Caption pieces, cleared before each picture.
  std::string formatText;        // "(Jpeg)" or empty
  std::string frameCounterText;  // " %d/%d" or empty
  std::string zoomCaption;       // written by SelectZoom

  // The working image the presenters draw; null when nothing could be prepared.
  uint8_t* pictureToShow = nullptr;
  // The picture NextPicture handled last, prepared or passed over.
  WalkEntry entry;

  // Scratch record of the JPEG driver, reset for every file.
  JpegDecoder jpeg{};

  // What the walk's probes found, kept for the display drivers.
  GifFile gif;
  PhotoCdFile photoCd;
  QuickTimeMovie quickTime;
  AviMovie avi;
  DirectorFile directorMovie;
  DirectorFile directorCast;

  // Colour tables of Director members: one for palettes in the member's own file, and the
  // cache of the last palette loaded from a linked file, kept from frame to frame and file to
  // file.
  ColourTableBuffer directorColours;
  LinkedColourTableCache linkedColours;
};

}  // namespace lumio
