/*
 * Turns a refusal, which is a picture format, a stage and a result code, into an English phrase by
 * searching a fixed table. Codes from different decoders are separate sets of numbers, so the
 * format is first mapped to the reader that gives its codes, and a row answers when reader, stage
 * and code all agree. Rows of the drivers belong to no reader and answer for every format. A
 * QuickTime codec refusal with a known codec skips the table and gets its text from the QuickTime
 * reader. The message function wraps the phrase together with the number. Nothing here keeps state
 * between calls, so the order of calls does not matter.
 */
#include "shell/refusal_reasons.h"

#include <optional>

#include "codecs/containers/avi.h"
#include "codecs/containers/pict.h"
#include "codecs/containers/quicktime.h"
#include "codecs/director/director_bitmap.h"
#include "codecs/director/director_container.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/still/gif.h"
#include "codecs/still/mag.h"
#include "codecs/still/photo_cd.h"
#include "codecs/still/png.h"
#include "codecs/still/tiff.h"
#include "shell/display_drivers.h"

namespace lumio {
namespace {

// The decoder or reader whose codes a format's refusals are; the two Director formats share
// one reader.
enum class Reader { None, Jpeg, Tiff, Png, Mag, PhotoCd, Gif, Pict, Avi, QuickTime, Director };

// Maps many formats to the set of codes their refusals are numbered in. A refusal is looked up by
// the file's format, not by the codec of the data inside it: for a TIFF file holding JPEG data the
// result is Reader::Tiff, so a JPEG decoder's own code would not find the Jpeg rows. The switch
// has no default, which lets a compiler that checks enum switches warn when a new format has no
// case.
Reader ReaderOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return Reader::Jpeg;
    case PictureFormat::Tiff: return Reader::Tiff;
    case PictureFormat::Png: return Reader::Png;
    case PictureFormat::Mag: return Reader::Mag;
    case PictureFormat::PhotoCd: return Reader::PhotoCd;
    case PictureFormat::Gif: return Reader::Gif;
    case PictureFormat::Pict: return Reader::Pict;
    case PictureFormat::Avi: return Reader::Avi;
    case PictureFormat::QuickTime: return Reader::QuickTime;
    case PictureFormat::DirectorMovie:
    case PictureFormat::DirectorCast: return Reader::Director;
    case PictureFormat::Bmp: return Reader::None;  // the BMP decoder has no codes of its own
  }
  // Reached for a value outside the cases above; such a refusal can still match the drivers' rows.
  return Reader::None;
}

// One line of the table. Within one reader a code may stand in two rows if each names a different
// stage; a row without a stage answers for both stages and would hide a later row with the same
// reader and code.
struct ReasonRow {
  Reader reader;  // None: a code of the drivers, for every format
  // Compared only after the reader has matched, so two readers may use the same number for
  // different checks.
  int code;
  // A string literal, so the pointer stays valid for the whole run; the lookup copies it into the
  // string it returns. The text is put inside parentheses in the message, hence no capital for a
  // sentence start and no full stop.
  const char* reason;
  // The default lets most rows leave the field out. The GIF rows fill it in: a code met while
  // probing gets the kProbe row's text, and the same number met while decoding gets the kDecode
  // row's.
  std::optional<RefusalStage> onlyAt = std::nullopt;  // for codes that mean two checks
};

constexpr auto kProbe = RefusalStage::Probe;
constexpr auto kDecode = RefusalStage::Decode;

// Searched from the top, and the first match wins. The drivers' rows come first and match every
// format, so a reader's code equal to one of theirs would get the driver's text. A new code needs
// a row here under the reader its format maps to, or its refusals read "unknown result code".
// Apart from the drivers' rows, the order of the groups has no effect, since a refusal matches one
// reader at most.
const ReasonRow kReasons[] = {
    {Reader::None, kPictureUnreadable, "the file could not be opened or read whole"},
    {Reader::None, kNoBmpFileHeader, "no BMP file header where one may stand"},
    {Reader::None, kPictureNotDecoded, "the decoder gave no picture"},
    {Reader::None, kFileTooShort, "shorter than any file of its format"},
    {Reader::None, kNoDirectorMembers, "no bitmap member in the Director file"},

    {Reader::Jpeg, kJpegNoStart, "no JPEG start of image at an even offset up to 128"},
    {Reader::Jpeg, kJpegRefused, "JPEG headers refused (frame type, sampling or tables)"},
    {Reader::Jpeg, kJpegBadLayout, "JPEG component count, sampling or precision not supported"},
    {Reader::Jpeg, kJpegBadFrame, "JPEG frame type not supported or tables missing"},

    {Reader::Tiff, kTiffNoByteOrderMark, "not a TIFF file: no \"II\" or \"MM\" at its start"},
    {Reader::Tiff, kTiffNotFortyTwo, "not a TIFF file: the number after the mark is not 42"},
    {Reader::Tiff, kTiffUnsupportedCompression, "TIFF compression not supported"},
    {Reader::Tiff, kTiffMissingTag,
     "TIFF size, strips, photometric interpretation or colour map missing"},
    {Reader::Tiff, kTiffOutsideSubset, "TIFF sample layout, planes or bit order not supported"},
    {Reader::Tiff, kTiffNoPicture, "TIFF picture too large for the memory cap"},
    {Reader::Tiff, kTiffPredictorOutsideSubset,
     "TIFF predictor not supported (only horizontal differencing of 8- or 16-bit samples)"},
    {Reader::Tiff, kTiffJpegOutsideSubset, "TIFF JPEG data other than YCbCr or 8-bit grey"},

    {Reader::Png, kPngNoSignature, "not a PNG file: no PNG signature"},
    {Reader::Png, kPngNoHeader, "PNG header chunk missing or cut"},
    {Reader::Png, kPngDamagedChunk, "PNG header or palette fails its CRC"},
    {Reader::Png, kPngBadHeader, "PNG size, bit depth, colour type or method not valid"},
    {Reader::Png, kPngNoPalette, "PNG palette picture without a usable palette"},
    {Reader::Png, kPngUnknownCritical, "PNG critical chunk not known"},
    {Reader::Png, kPngNoPicture, "PNG picture too large for the memory cap"},

    {Reader::Mag, kMagFileTooShort, "MAG file shorter than 318 bytes"},
    {Reader::Mag, kMagFirstReadFailed, "MAG file's first 318 bytes could not be read"},
    {Reader::Mag, kMagHeaderTooEarly, "MAG header would begin before byte 8"},
    {Reader::Mag, kMagBadSignature, "not a MAG file: no \"MAKI02\" signature"},
    {Reader::Mag, kMagRestReadFailed, "MAG file could not be read to its end"},
    {Reader::Mag, kMagHeaderCut, "MAG header cut off"},
    {Reader::Mag, kMagNoPixels, "MAG picture without pixels"},
    {Reader::Mag, kMagPictureUnavailable, "MAG picture too large for the memory cap"},

    {Reader::PhotoCd, kPhotoCdNoPcdMark, "not a Photo CD image: no \"PCD_\" at 2048"},
    {Reader::PhotoCd, kPhotoCdNoIpiMark, "not a Photo CD image: no \"IPI\" at 2052"},

    {Reader::Gif, kGifNotGif, "not a GIF file: no \"GIF8\" at its start", kProbe},
    {Reader::Gif, kGifImageTooWide, "GIF image wider than its screen", kDecode},
    {Reader::Gif, kGifNothingAfterScreen, "GIF file ends after its screen", kProbe},
    {Reader::Gif, kGifImageTooTall, "GIF image taller than its screen", kDecode},
    {Reader::Gif, kGifPlainTextCut, "GIF plain-text extension cut off", kProbe},
    {Reader::Gif, kGifNothingAfterDescriptor, "GIF image ends after its tables", kDecode},
    {Reader::Gif, kGifCommentCut, "GIF comment cut off", kProbe},
    {Reader::Gif, kGifNoColourTable, "GIF image without a colour table", kDecode},
    {Reader::Gif, kGifApplicationCut, "GIF application extension cut off", kProbe},
    {Reader::Gif, kGifCodeSizeTooLarge, "GIF LZW code size above 8", kDecode},
    {Reader::Gif, kGifPassedDescriptorCut, "GIF image descriptor cut off"},
    {Reader::Gif, kGifPassedImageDataCut, "GIF image data cut off"},
    {Reader::Gif, kGifPictureUnavailable, "GIF screen empty or too large for the memory cap"},

    {Reader::Pict, kPictNoHeaderOpcode, "not a PICT file: no header opcode at 526"},
    {Reader::Pict, kPictBadVersion, "PICT version not supported"},
    {Reader::Pict, kPictNoPixelMap, "PICT without a pixel map picture"},
    {Reader::Pict, kPictBadDepth, "PICT depth other than 8, 16, 24 or 32 bits"},
    {Reader::Pict, kPictBadSize, "PICT picture size not valid"},
    {Reader::Pict, kPictNoPicture, "PICT picture too large for the memory cap"},

    {Reader::Avi, kAviShortFile, "AVI file shorter than 12 bytes"},
    {Reader::Avi, kAviNotAvi, "not an AVI file: no \"RIFF\" \"AVI \" of the file's size"},
    {Reader::Avi, kAviBadChunk, "AVI chunk header cut off or of a negative size"},
    {Reader::Avi, kAviBadHeader, "AVI video neither 24-bit uncompressed nor Motion-JPEG"},
    {Reader::Avi, kAviIndexCut, "AVI index cut off"},
    {Reader::Avi, kAviMissingPart, "AVI header list, movie list or index missing"},
    {Reader::Avi, kAviNoFrames, "AVI movie without frames"},
    {Reader::Avi, kAviTableTooLarge, "AVI frame table too large for the memory cap"},
    {Reader::Avi, kAviFrameUnavailable, "AVI frame without a picture of the movie's size"},

    {Reader::QuickTime, kQuickTimeShortAtom, "QuickTime atom header cut off or too small"},
    {Reader::QuickTime, kQuickTimeForeignAtom, "not a QuickTime movie: unknown top-level atom"},
    {Reader::QuickTime, kQuickTimeIncomplete, "QuickTime file ends before its movie and data"},
    {Reader::QuickTime, kQuickTimeMovieCut, "QuickTime movie atom cut off"},
    {Reader::QuickTime, kQuickTimeNoTables, "QuickTime sample tables missing or broken"},
    {Reader::QuickTime, kQuickTimeColourTable, "QuickTime video with a colour table"},
    {Reader::QuickTime, kQuickTimeBadDepth, "QuickTime video depth other than 16, 24 or 32"},
    {Reader::QuickTime, kQuickTimeBadCodec, "QuickTime codec is not read"},
    {Reader::QuickTime, kQuickTimeTableTooLarge,
     "QuickTime frame table too large for the memory cap"},
    {Reader::QuickTime, kQuickTimeFrameUnavailable, "QuickTime frame without a picture"},
    {Reader::QuickTime, kQuickTimeOtherCodec, "QuickTime frame of a codec that is not read"},

    {Reader::Director, kDirectorHeaderUnreadable, "Director header could not be read"},
    {Reader::Director, kDirectorWrongForm, "not a Director file: no \"RIFX\" of a known form"},
    {Reader::Director, kDirectorNoImap, "Director file without \"imap\" at offset 12"},
    {Reader::Director, kDirectorMapHeaderUnreadable, "Director memory map header unreadable"},
    {Reader::Director, kDirectorSearchHeaderUnreadable,
     "Director memory map search could not read a chunk header"},
    {Reader::Director, kDirectorSearchMapUnreadable, "Director memory map found but unreadable"},
    {Reader::Director, kDirectorNoMapFound, "Director memory map not found"},
    {Reader::Director, kDirectorMapNotRecorded,
     "Director memory map not at its recorded offset (offset=data searches for it)"},
    {Reader::Director, kDirectorMapUnreadable, "Director memory map unreadable"},
    {Reader::Director, kDirectorKeyTableUnreadable, "Director key table unreadable"},
    {Reader::Director, kDirectorNoKeyTable, "Director file without a key table"},
    {Reader::Director, kDirectorNoCastList, "Director file without a cast list"},
    {Reader::Director, kDirectorNoScoreOrder, "Director movie without a score order"},
    {Reader::Director, kDirectorScoreOrderUnreadable, "Director score order unreadable"},
    {Reader::Director, kDirectorScoreOrderTooShort, "Director score order too short"},
    {Reader::Director, kDirectorCastListUnreadable, "Director cast list unreadable"},
    {Reader::Director, kDirectorMemberUnreadable, "Director cast member unreadable"},
    {Reader::Director, kDirectorTableTooLarge, "Director tables too large for the memory cap"},
    {Reader::Director, kMemberDataUnreadable, "Director bitmap data could not be read whole"},
    {Reader::Director, kMemberTooLarge, "Director bitmap too large for the memory cap"},
    {Reader::Director, kChunkSeekFailed, "Director chunk lies outside the file"},
    {Reader::Director, kChunkHeaderShort, "Director chunk header cut off"},
    {Reader::Director, kChunkDataShort, "Director chunk data cut off"},
};

}  // namespace

// Tries the QuickTime codec case, then the table, then a fixed text, so the result is never empty
// for want of a row.
std::string RefusalReason(const Refusal& refusal) {
  // The format has to be tested along with the code, because the same number can mean something
  // else to another reader. A codec of 0 means it is not known; the refusal then falls through to
  // the table's general row for kQuickTimeBadCodec. The stage plays no part here.
  if (refusal.format == PictureFormat::QuickTime && refusal.code == kQuickTimeBadCodec &&
      refusal.quickTimeCodec != 0) {
    return "QuickTime " + QuickTimeRefusalReason(refusal.quickTimeCodec);
  }
  const Reader reader = ReaderOf(refusal.format);
  for (const ReasonRow& row : kReasons) {
    // Reader::None has two roles. In a row it means every format; as the result for a BMP file it
    // equals no reader's rows, so a BMP refusal can match the drivers' rows alone.
    const bool ofThisReader = row.reader == Reader::None || row.reader == reader;
    // An empty onlyAt accepts both stages, and the test for it comes first so that the optional is
    // not read without a value.
    const bool atThisStage = !row.onlyAt || *row.onlyAt == refusal.stage;
    if (ofThisReader && atThisStage && row.code == refusal.code) return row.reason;
  }
  // Also the answer when the number is in the table but under another reader, or under this reader
  // for the other stage only.
  return "unknown result code";
}

// The number stays in the message even when no reason is found, so an unlisted code 7 reads
// "refused: 7 (unknown result code)" and can still be traced.
std::string RefusalMessage(const Refusal& refusal) {
  return "refused: " + std::to_string(refusal.code) + " (" + RefusalReason(refusal) + ")";
}

}  // namespace lumio
