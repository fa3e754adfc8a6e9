/*
 * Passes a refusal of the current file to the show's listener, with a codec only for QuickTime;
 * without a listener nothing happens.
 */
#include "shell/passed_over.h"

#include "shell/saver_context.h"

namespace lumio {

void TellPassedOver(SaverContext& ctx, PictureFormat format, RefusalStage stage, int code) {
  if (!ctx.passedOver) return;
  const uint32_t codec =
      format == PictureFormat::QuickTime ? ctx.dispatch.quickTime.refusedCodec : 0;
  ctx.passedOver(ctx.walk.currentFile, Refusal{format, stage, code, codec});
}

}  // namespace lumio
