/*
 * Walks a GIF stream block by block, either to count its images or to decode one of them. ReadGif
 * reads the logical screen and then dispatches on each introducer byte; the helpers share its
 * ByteReader by reference and advance it past what they take. For the requested image, DecodeImage
 * checks the descriptor, expands the LZW data into an index buffer in the conversion slot and
 * places those indices on a prepared picture of the screen's size. Failures come back as result
 * codes that end the walk.
 */
#include "codecs/still/gif.h"

#include "base/byte_reader.h"
#include "base/picture.h"
#include "codecs/still/gif_lzw.h"
#include "codecs/still/gif_picture.h"

namespace lumio {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageIntroducer = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kCommentLabel = 0xFE;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr uint8_t kTableFlag = 0x80;
constexpr uint8_t kInterlaceFlag = 0x40;
constexpr int kMaxMinCodeSize = 8;

struct Screen {
  int width = 0;
  int height = 0;
  int exponent = 1;                       // of the global table, also when there is none
  const uint8_t* globalTable = nullptr;   // null without a global table
  uint8_t background = 0;
};

// The low three bits, 0 to 7, give exponents 1 to 8, that is tables of 2 to 256 colours.
int TableExponent(uint8_t flags) { return (flags & 7) + 1; }
// Three bytes per colour: exponent 8 gives 3 * 256 = 768.
size_t TableBytes(int exponent) { return size_t{3} << exponent; }

// Skips data sub-blocks and their terminator; false when the data ends first.
bool SkipSubBlocks(ByteReader& in) {
  // Each sub-block is a length byte and that many data bytes; length 0 is the terminator. The
  // bytes 02 AA BB 00 are taken whole and give true.
  while (in.Remaining() > 0) {
    const uint8_t length = in.U8();
    if (length == 0) return true;
    in.Skip(length);
  }
  return false;
}

// Skips an extension whose introducer has been taken; an unknown label consumes nothing more.
int SkipExtension(ByteReader& in) {
  switch (in.U8()) {
    case kPlainTextLabel:
      in.Skip(13);  // block size byte and the 12-byte fixed block
      return SkipSubBlocks(in) ? kGifOk : kGifPlainTextCut;
    case kGraphicControlLabel:
      in.Skip(6);  // size byte, four data bytes, terminator
      return kGifOk;
    case kCommentLabel:
      return SkipSubBlocks(in) ? kGifOk : kGifCommentCut;
    case kApplicationLabel:
      in.Skip(12);  // size byte, 8-byte identifier, 3-byte code
      return SkipSubBlocks(in) ? kGifOk : kGifApplicationCut;
    default:
      // The bytes after an unknown label are left to the loop in ReadGif, which steps over values
      // that are not introducers one at a time.
      return kGifOk;
  }
}

// Skips an image that is not the requested one; its introducer has been taken.
int PassOverImage(ByteReader& in) {
  // Left, top, width and height, two bytes each; they are not checked for an image that is only
  // passed over.
  in.Skip(8);
  if (in.Remaining() == 0) return kGifPassedDescriptorCut;
  const uint8_t flags = in.U8();
  if (flags & kTableFlag) in.Skip(TableBytes(TableExponent(flags)));
  if (in.Remaining() == 0) return kGifPassedDescriptorCut;
  in.Skip(1);  // LZW minimum code size
  return SkipSubBlocks(in) ? kGifOk : kGifPassedImageDataCut;
}

// Rounds up to a depth the picture can have: exponent 1 gives 1 bit, 2 to 4 give 4 bits, 5 to 8
// give 8 bits.
uint16_t BitsForExponent(int exponent) { return exponent == 1 ? 1 : exponent <= 4 ? 4 : 8; }

// Decodes the requested image, whose introducer has been taken, into the picture slot.
int DecodeImage(BufferSlots& slots, const uint8_t* data, size_t size, ByteReader& in,
                const Screen& screen, bool& built) {
  GifImageRect image;
  image.left = in.U16Le();
  image.top = in.U16Le();
  image.width = in.U16Le();
  image.height = in.U16Le();
  if (image.left + image.width > screen.width) return kGifImageTooWide;
  if (image.top + image.height > screen.height) return kGifImageTooTall;
  const uint8_t flags = in.U8();
  image.interlaced = (flags & kInterlaceFlag) != 0;
  // A local table replaces both the global table and its exponent; otherwise the screen's exponent
  // sets the depth even when there is no global table.
  int exponent = screen.exponent;
  const uint8_t* table = screen.globalTable;
  if (flags & kTableFlag) {
    exponent = TableExponent(flags);
    table = in.Current();
    in.Skip(TableBytes(exponent));
  }
  if (in.Remaining() == 0) return kGifNothingAfterDescriptor;
  const uint16_t bits = BitsForExponent(exponent);
  // A 1-bit image may go on without a table, so PrepareGifPicture can receive a null table.
  if (table == nullptr && bits > 1) return kGifNoColourTable;
  const int minCodeSize = in.U8();
  if (minCodeSize > kMaxMinCodeSize) return kGifCodeSizeTooLarge;
  // The first length byte is taken here, so the reader then stands on the block's data, where
  // DecodeGifLzw starts.
  const size_t firstBlockLength = in.U8();
  if (firstBlockLength == 0) return kGifOk;

  const auto layout = PlanPicture(screen.width, screen.height, bits, 1u << bits);
  if (!layout) return kGifPictureUnavailable;
  const size_t indexCount = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  // The picture slot is requested last, after every check and after this buffer, so a failure here
  // leaves the old picture alone. An image of zero area still asks for one byte.
  uint8_t* indices = slots.GetSlot(SlotId::Conversion, indexCount > 0 ? indexCount : 1);
  if (indices == nullptr) return kGifPictureUnavailable;
  uint8_t* block = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (block == nullptr) return kGifPictureUnavailable;

  // Keeps the index inside the palette: at 4 bits, background 200 becomes 200 & 15 = 8.
  const uint8_t background = static_cast<uint8_t>(screen.background & ((1u << bits) - 1));
  // The table may hold fewer colours than the palette: exponent 3 passes 8 colours for a 4-bit
  // picture with 16 entries.
  PrepareGifPicture(block, *layout, screen.width, screen.height, bits, table, 1 << exponent,
                    screen.globalTable != nullptr, background);
  // The decoded count goes on to the placing step, and the result stays kGifOk whatever that count
  // is.
  const size_t decoded = DecodeGifLzw(data, size, in.Position(), firstBlockLength, minCodeSize,
                                      indices, indexCount);
  PlaceGifIndices(block, *layout, screen.height, bits, image, indices, decoded);
  built = true;
  return kGifOk;
}

}  // namespace

int ReadGif(BufferSlots& slots, const uint8_t* data, size_t size, int imageNumber,
            int& imageCount, int& screenWidth, int& screenHeight, bool* pictureBuilt) {
  bool built = false;
  // Cleared before the first return, so the caller's flag is valid on every path.
  if (pictureBuilt) *pictureBuilt = false;
  ByteReader in(data, size);
  if (size < 4 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F' || data[3] != '8') {
    return kGifNotGif;
  }
  // Passes over the signature and version; the last two of these six bytes are not compared.
  in.Skip(6);
  Screen screen;
  screen.width = in.U16Le();
  screen.height = in.U16Le();
  screenWidth = screen.width;
  screenHeight = screen.height;
  const uint8_t flags = in.U8();
  screen.background = in.U8();
  in.Skip(1);  // pixel aspect ratio
  screen.exponent = TableExponent(flags);
  if (flags & kTableFlag) {
    screen.globalTable = in.Current();
    in.Skip(TableBytes(screen.exponent));
  }
  if (in.Remaining() == 0) return kGifNothingAfterScreen;

  int number = 0;
  for (;;) {
    const uint8_t introducer = in.U8();
    if (introducer == kExtensionIntroducer) {
      if (const int result = SkipExtension(in); result != kGifOk) return result;
    } else if (introducer == kImageIntroducer) {
      ++number;
      if (imageNumber == 0) imageCount = number;
      // Numbers start at 1, so in count mode, where imageNumber is 0, this never matches and every
      // image is passed over.
      if (number == imageNumber) {
        const int result = DecodeImage(slots, data, size, in, screen, built);
        if (pictureBuilt) *pictureBuilt = built;
        return result;
      }
      if (const int result = PassOverImage(in); result != kGifOk) return result;
    }
    // The trailer is only peeked at. Running out of data between blocks also ends with kGifOk, so
    // in decode mode only pictureBuilt tells that the requested image was not there.
    if (in.Remaining() == 0 || *in.Current() == kTrailer) return kGifOk;
  }
}

}  // namespace lumio
