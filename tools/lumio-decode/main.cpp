// lumio-decode: decodes one picture of a file the way the slide show routes it (by extension,
// with the walk's probe for multi-picture formats) and writes the working image, or the decoded
// picture, as BMP or PNG. Exit status: 0 decoded, 1 refused ("refused: CODE (REASON)" on
// standard error), 2 usage or I/O errors.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "decode_options.h"
#include "picture_files.h"
#include "pipeline/zoom.h"
#include "shell/display_drivers.h"
#include "shell/file_path.h"
#include "shell/next_picture.h"
#include "shell/picture_probe.h"
#include "shell/refusal_reasons.h"

namespace lumio {
namespace {

constexpr int kExitDecoded = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// For files that were read but cannot be shown; Failed is for usage, I/O and memory errors, which
// end with a different exit status.
int Refused(const Refusal& refusal) {
  std::fprintf(stderr, "%s\n", RefusalMessage(refusal).c_str());
  return kExitRefused;
}

int Failed(const std::string& message) {
  std::fprintf(stderr, "lumio-decode: %s\n", message.c_str());
  return kExitUsage;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoringCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// The name alone picks the format, and whatever is not .png becomes a BMP; Decode has already
// turned away other endings. The PNG writer needs the slots because it may have to convert the
// picture first.
bool WritePicture(SaverContext& ctx, const std::string& path, uint8_t* picture) {
  if (EndsWithIgnoringCase(path, ".png")) return WritePictureAsPng(ctx.slots, path, picture);
  return WritePictureAsBmp(path, picture);
}

// The output name is checked before the input is touched, so a mistyped one costs no decoding. ctx
// must outlive the write at the end, which still uses its slots.
int Decode(const DecodeOptions& options) {
  if (!EndsWithIgnoringCase(options.output, ".bmp") &&
      !EndsWithIgnoringCase(options.output, ".png")) {
    return Failed("the output name must end in .bmp or .png");
  }
  auto ctx = std::make_unique<SaverContext>(NativePlatform());
  ctx->settings.offset = options.offset;
  // Sets by hand the walk fields for this one file. The format comes from the extension in parts,
  // not from the file's content.
  ctx->walk.currentFile = options.input;
  ctx->walk.parts = SplitPath(options.input);
  const std::optional<PictureFormat> format = FormatOfExtension(ctx->walk.parts.extension);
  if (!format) return Failed("no decoder for the extension \"" + ctx->walk.parts.extension + "\"");
  if (!ctx->platform.OpenForReading(options.input)) return Failed("cannot open " + options.input);

  const int probe = ProbePictureFile(*ctx, *format);
  // Unreadable is an I/O error with exit status 2; any other nonzero probe result is a refusal
  // with status 1.
  if (probe == kPictureUnreadable) return Failed("cannot read " + options.input);
  if (probe != 0) {
    return Refused({*format, RefusalStage::Probe, probe, ctx->dispatch.quickTime.refusedCodec});
  }
  const FrameSequence* sequence = FramesOf(ctx->dispatch, *format);
  // A format without a frame sequence counts as one picture. The max lets frame 1 through even
  // when the count is 0, leaving the verdict to the decoder. With a count of 5, --frame 6 fails
  // here.
  const int frames = sequence ? sequence->count : 1;
  if (options.frame > std::max(frames, 1)) {
    return Failed("the file holds " + std::to_string(frames) + " pictures");
  }
  // Frames before the one asked for are decoded first, in order, as the show does: a movie
  // frame may change only some lines of the frame before it.
  if (sequence) {
    // For --frame 3 this decodes 1 and 2. Their results are ignored; only the frame asked for
    // decides the exit status.
    for (int n = 1; n < options.frame; ++n) DecodePictureOfFile(*ctx, *format, n);
  }
  // Keeps text left by the probe or by earlier frames out of the line printed below.
  ctx->dispatch.formatText.clear();
  const DecodedPicture decoded = DecodePictureOfFile(*ctx, *format, options.frame);
  if (!ctx->dispatch.formatText.empty()) {
    std::printf("format text: \"%s\"\n", ctx->dispatch.formatText.c_str());
  }
  if (decoded.result == kPictureUnreadable) return Failed("cannot read " + options.input);
  if (decoded.result != 0) return Refused({*format, RefusalStage::Decode, decoded.result});
  // A result of 0 does not promise a picture, so the pointer is tested separately before anything
  // reads through it.
  if (!decoded.picture) {
    std::fprintf(stderr, "refused: 0 (the picture has no data)\n");
    return kExitRefused;
  }

  uint8_t* result = decoded.picture;
  if (!options.decoded) {
    // The settings must be in ctx before PrepareWorkingImage gets it. A trimLevel of 30 gives trim
    // 1 and level 30; 0 gives trim 0.
    ctx->settings.trim = options.trimLevel > 0 ? 1 : 0;
    ctx->settings.level = options.trimLevel;
    ctx->settings.exif = options.exif;
    result = PrepareWorkingImage(*ctx, decoded);
    // The zoom starts from the working image, so it is skipped when there is none. A null from
    // either step reaches the one check below.
    if (result && options.zoom) {
      std::string caption;
      result = SelectZoom(ctx->slots, result, options.screenWidth, options.screenHeight,
                          options.stretch, options.full, options.shrink, caption,
                          options.smooth);
      std::printf("zoom caption: \"%s\"\n", caption.c_str());
    }
    if (!result) return Failed("out of memory");
  }
  if (!WritePicture(*ctx, options.output, result)) return Failed("cannot write " + options.output);
  return kExitDecoded;
}

}  // namespace
}  // namespace lumio

int main(int argc, char** argv) {
  std::string error;
  const auto options = lumio::ParseDecodeOptions(argc, argv, error);
  if (!options) {
    // A bad command line prints the usage on standard error with status 2; a usage that was asked
    // for goes to standard output with status 0.
    std::fprintf(stderr, "lumio-decode: %s\n%s", error.c_str(), lumio::kDecodeUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(lumio::kDecodeUsage, stdout);
    return 0;
  }
  return lumio::Decode(*options);
}
