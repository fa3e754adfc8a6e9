#include "codecs/still/tiff_layout.h"

#include "codecs/still/tiff_file.h"

namespace lumio {
namespace {

constexpr uint32_t kNoPredictor = 1;
constexpr uint32_t kHorizontalDifferencing = 2;
constexpr uint32_t kAssociatedAlpha = 1;
constexpr uint32_t kUnassociatedAlpha = 2;
// More samples a pixel than any layout shown has (colour, alpha and a few extra ones): a
// BitsPerSample count beyond it is refused before its values are compared one by one.
constexpr uint32_t kMostSamplesPerPixel = 16;

uint32_t FirstOr(const ByteReader& file, const TiffField& field, uint32_t fallback) {
  return field.Present() ? TiffElement(file, field, 0).value_or(fallback) : fallback;
}

bool IsDeflate(uint32_t compression) {
  return compression == kTiffCompressionDeflate || compression == kTiffCompressionOldDeflate;
}

// The samples after the colour ones must be described by ExtraSamples; the first of them is
// shown as alpha when it says so, the others (and unspecified ones) are ignored.
bool ReadExtraSamples(const ByteReader& file, const TiffTags& tags, TiffSamples& s) {
  const uint32_t extra = s.perPixel - s.colour;
  if (extra == 0) return true;
  if (tags.extraSamples.count != extra) return false;
  const uint32_t kind = FirstOr(file, tags.extraSamples, 0);
  s.alpha = kind == kAssociatedAlpha     ? TiffAlpha::Associated
            : kind == kUnassociatedAlpha ? TiffAlpha::Unassociated
                                         : TiffAlpha::None;
  return true;
}

// JPEG strips are decoded by the JPEG decoder into 24-bit rows: three components taken as
// YCbCr or as red, green and blue (as the photometric tag says), or one grey one.
int DescribeJpeg(uint32_t photometric, TiffSamples& s) {
  const bool colour = (photometric == kTiffYCbCr || photometric == kTiffRgb) && s.perPixel == 3;
  const bool grey = photometric == kTiffBlackIsZero && s.perPixel == 1;
  if (s.bits != 8 || (!colour && !grey)) return kTiffJpegOutsideSubset;
  s.outputBits = 24;
  return kTiffDecoded;
}

}  // namespace

int DescribeTiffSamples(const ByteReader& file, const TiffTags& tags, uint32_t photometric,
                        uint32_t compression, TiffSamples& s) {
  s = TiffSamples{};
  s.perPixel = tags.bitsPerSample.Present() ? tags.bitsPerSample.count : 1;
  if (s.perPixel == 0 || s.perPixel > kMostSamplesPerPixel) return kTiffOutsideSubset;
  s.bits = FirstOr(file, tags.bitsPerSample, 1);
  s.bigEndian = file.Order() == ByteOrder::Big;
  if (tags.samplesPerPixel.Present() && FirstOr(file, tags.samplesPerPixel, 0) != s.perPixel) {
    return kTiffOutsideSubset;
  }
  if (FirstOr(file, tags.fillOrder, 1) != 1) return kTiffOutsideSubset;
  if (s.perPixel > 1 && FirstOr(file, tags.planarConfiguration, 1) != 1) return kTiffOutsideSubset;
  for (uint32_t i = 1; i < s.perPixel; ++i) {
    if (TiffElement(file, tags.bitsPerSample, i).value_or(0) != s.bits) return kTiffOutsideSubset;
  }

  const uint32_t predictor = FirstOr(file, tags.predictor, kNoPredictor);
  if (predictor != kNoPredictor) {
    const bool predicted = compression == kTiffCompressionLzw || IsDeflate(compression);
    if (predictor != kHorizontalDifferencing || !predicted || (s.bits != 8 && s.bits != 16)) {
      return kTiffPredictorOutsideSubset;
    }
    s.differenced = true;
  }
  if (compression == kTiffCompressionJpeg) return DescribeJpeg(photometric, s);

  // One sample of RGB is handled like grey.
  s.colour = photometric == kTiffRgb && s.perPixel >= 3 ? 3 : 1;
  if (photometric == kTiffYCbCr) return kTiffOutsideSubset;
  if (!ReadExtraSamples(file, tags, s)) return kTiffOutsideSubset;
  const bool wide = s.bits == 8 || s.bits == 16;
  if (compression == kTiffCompressionCcittRle) {
    if (s.bits != 1 || s.perPixel != 1) return kTiffOutsideSubset;
    s.outputBits = 1;
  } else if (s.colour == 3) {
    if (!wide) return kTiffOutsideSubset;
    s.outputBits = 24;
  } else if (photometric == kTiffPalette) {
    if (s.perPixel != 1 || (s.bits != 4 && s.bits != 8)) return kTiffOutsideSubset;
    s.outputBits = s.bits;
  } else if (s.perPixel == 1 && (s.bits == 1 || s.bits == 4 || s.bits == 8)) {
    s.outputBits = s.bits;
  } else {
    if (!wide) return kTiffOutsideSubset;
    s.outputBits = 8;
  }
  // Staged grey rows are turned into levels of light (for compositing) and shown on a grey
  // ramp from black; rows copied as stored keep their values and take the inverted ramp.
  s.whiteIsZero = photometric == kTiffWhiteIsZero;
  return kTiffDecoded;
}

}  // namespace lumio
