// Why a file was refused, in words: one table gives every result code of the drivers and of
// every decoder and reader a short reason, for lumio-decode's message and the front ends' logs
// of the files the show passes over.
#pragma once

#include <cstdint>
#include <string>

#include "shell/picture_format.h"

namespace lumio {

// Where a file was refused: by its format's walk-time content test, or while decoding the
// picture. A GIF's codes mean other checks at each (gif.h).
enum class RefusalStage { Probe, Decode };

struct Refusal {
  PictureFormat format;
  RefusalStage stage;
  int code;
  uint32_t quickTimeCodec = 0;  // the codec of a QuickTime codec refusal, when known
};

// The reason of a refusal, such as "TIFF compression is not supported"; a code no table row
// knows gives "unknown result code".
std::string RefusalReason(const Refusal& refusal);

// "refused: CODE (REASON)", as lumio-decode prints it and the logs quote it.
std::string RefusalMessage(const Refusal& refusal);

}  // namespace lumio
