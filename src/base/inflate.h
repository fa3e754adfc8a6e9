// Inflate (RFC 1951 Deflate data, bare or inside the zlib wrapper of RFC 1950) into output
// space the caller gives: in one call into one buffer (TIFF strips), or as a stream whose input
// comes in pieces and whose output is asked for a part at a time (PNG's IDAT chunks and row
// batches). Reads nothing outside the input pieces, writes nothing outside the output space;
// the zlib check value after the data is not read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

enum class InflateFormat { kZlib, kRaw };

struct InflateResult {
  size_t written = 0;
  // The stream reached its last block's end, or the output was filled first. False when the
  // data is damaged or ends too early; what was written up to there stays.
  bool complete = false;
};

// Inflates the zlib stream of size bytes at in into out, which holds capacity bytes. Matches
// reach back only into the bytes written by this call.
InflateResult InflateZlib(const uint8_t* in, size_t size, uint8_t* out, size_t capacity);

// The last 32 KiB of a stream's output, which its matches can reach back into across calls.
inline constexpr size_t kInflateWindowBytes = 32 << 10;
struct InflateWindow {
  uint8_t bytes[kInflateWindowBytes];
};

// Hands over the next piece of input and answers true, or false once there is no more.
using InflateInput = bool (*)(void* context, const uint8_t** data, size_t* size);

// One Deflate stream decoded a part at a time. Its input is either all there from the start
// or handed over in pieces by an InflateInput; its history is the output of the current Fill
// and, across Fills, the window. The object holds the code tables (about 44 KiB).
class Inflater {
 public:
  // The whole input at once; without a window, matches reach only into the current Fill.
  Inflater(InflateFormat format, const uint8_t* in, size_t size, InflateWindow* window = nullptr);
  // Input in pieces; window and context outlive the inflater. The first piece is asked for on
  // the first Fill.
  Inflater(InflateFormat format, InflateInput input, void* context, InflateWindow* window);
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Inflates up to n bytes to out and answers how many it wrote: n unless the stream ends, is
  // damaged or its input runs out; after a short answer every further one is 0.
  size_t Fill(uint8_t* out, size_t n);

  // The stream's last block ended (rather than damage or a lack of input stopping it).
  bool Ended() const { return stage_ == Stage::kEnded; }

 private:
  enum class Stage { kHeader, kBlock, kStored, kCodes, kEnded, kFailed };

  bool ZlibHeader();
  bool BlockHeader();
  bool FixedTables();
  bool DynamicTables();
  bool Stored();
  bool Codes();
  // Where a code loop stands, held in locals (registers) while it runs: the byte stores into
  // the output could alias the members, which would force them to be reloaded after each.
  struct Cursor {
    uint64_t bits;
    uint32_t left;
    const uint8_t* in;
    uint8_t* out;
  };
  // Why a code loop stopped: the fast loop's margins reached, the output full, the block's
  // end, damage, or a match to copy through CopyFar.
  enum class Stop { kMargin, kFull, kBlockEnd, kDamaged, kFar };
  struct Match {
    size_t length, distance;
  };
  Stop FastCodes(Cursor& cursor, Match& far) const;
  Stop CarefulCodes(Cursor& cursor, Match& far);
  bool CopyFar(uint8_t*& out, size_t length, size_t distance);
  void Remember(const uint8_t* out, size_t n);
  bool NextPiece();
  void Refill();
  void RefillBytes();
  bool Overran() const { return overrun_ != 0 && left_ < 8 * overrun_; }
  uint32_t Take(uint32_t n);

  static constexpr uint32_t kLitLenBits = 11;
  static constexpr uint32_t kDistanceBits = 8;
  static constexpr size_t kLitLenEntries = (1u << kLitLenBits) + 288 * (1u << (15 - kLitLenBits));
  static constexpr size_t kDistanceEntries =
      (1u << kDistanceBits) + 32 * (1u << (15 - kDistanceBits));

  Stage stage_;
  bool last_ = false;  // the current block is the stream's last
  const uint8_t* in_ = nullptr;
  const uint8_t* end_ = nullptr;
  InflateInput input_ = nullptr;
  void* context_ = nullptr;
  bool inputDone_ = false;
  uint64_t bits_ = 0;
  uint32_t left_ = 0;
  uint32_t overrun_ = 0;  // zero bytes put in the bit buffer past the end of the input
  // The current Fill's output: matches reach back to start_, then into the window.
  uint8_t* start_ = nullptr;
  uint8_t* out_ = nullptr;
  uint8_t* outEnd_ = nullptr;
  InflateWindow* window_;
  size_t windowFill_ = 0;  // bytes of history at the window's start
  // What a Fill that ran out of room left of a stored block or a match.
  size_t pendingLength_ = 0;
  size_t pendingDistance_ = 0;
  uint32_t litLen_[kLitLenEntries];
  uint32_t distance_[kDistanceEntries];
};

}  // namespace lumio
