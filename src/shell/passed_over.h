// The files the show passes over, told to whoever listens (lumio-show's log, lumio-x11
// --trace): a file the walk's content test refused, or a picture its decoder refused, which
// the placeholder (or a movie's previous frame) stands in for.
#pragma once

#include <functional>
#include <string>

#include "shell/refusal_reasons.h"

namespace lumio {

struct SaverContext;

using PassedOverListener = std::function<void(const std::string& path, const Refusal& refusal)>;

// Tells the show's listener, if it has one, that the current file was refused with code.
void TellPassedOver(SaverContext& ctx, PictureFormat format, RefusalStage stage, int code);

}  // namespace lumio
