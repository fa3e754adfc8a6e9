#include "codecs/jpeg/jpeg_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/picture.h"
#include "codecs/jpeg/jpeg_frame.h"
#include "codecs/jpeg/jpeg_huffman.h"
#include "codecs/jpeg/jpeg_kernels.h"

namespace lumio {
namespace {

constexpr uint16_t kProgressiveFrame = 0xFFC2;

// The piece's rows start cleared. The reference kernel writes only channels above 0, so it
// clears them all first; the fast kernel writes every pixel of each MCU it outputs, so only
// the row padding and the MCUs no output reaches are cleared.
void ClearPiece(const JpegFrame& f) {
  std::memset(f.pixels, 0, static_cast<size_t>(f.stride) * static_cast<uint32_t>(f.height));
}

template <class Kernel>
void PrepareRows(const JpegFrame& f) {
  if constexpr (!Kernel::kWritesWholeMcus) {
    ClearPiece(f);
  } else if (f.stride > 3 * static_cast<uint32_t>(f.width)) {
    const size_t used = 3 * static_cast<size_t>(f.width);
    for (int32_t y = 0; y < f.height; ++y) {
      std::memset(f.pixels + static_cast<size_t>(y) * f.stride + used, 0, f.stride - used);
    }
  }
}

// Clears MCUs [from, to) for a kernel that writes whole MCUs.
template <class Kernel>
void ClearMcus(const JpegFrame& f, int32_t from, int32_t to) {
  if constexpr (Kernel::kWritesWholeMcus) {
    for (int32_t n = from; n < to; ++n) {
      const McuOrigin o = McuPosition(f, n);
      const int32_t columns = std::min(f.mcuWidth, f.width - o.column);
      for (int32_t y = o.row; y < std::min(o.row + f.mcuHeight, f.height); ++y) {
        std::memset(f.pixels + static_cast<size_t>(f.height - 1 - y) * f.stride +
                        3 * static_cast<size_t>(o.column),
                    0, 3 * static_cast<size_t>(columns));
      }
    }
  }
}

// Only the first scan of a sequential piece is decoded, MCU by MCU.
template <class Kernel>
void DecodeSequentialFrame(JpegDecoder& d, const JpegFrame& f, Kernel& kernel) {
  PrepareRows<Kernel>(f);
  int32_t unwritten = 0;  // MCUs before it are written or cleared
  while (!d.stop && d.mcuIndex < f.mcuCount) {
    const int32_t n = d.mcuIndex;
    bool interrupted = false;
    for (int i = 0; i < f.slotCount && !interrupted; ++i) {
      d.intervalEnds = i == f.slotCount - 1 && EndsInterval(d, n);
      interrupted = kernel.DecodeSequential(f.slots[i], f.slotComponent[f.slots[i]]);
    }
    d.mcuIndex = NextMcu(d, n, interrupted);
    ClearMcus<Kernel>(f, unwritten, n);
    kernel.Output(f, McuPosition(f, n));
    unwritten = n + 1;
  }
  ClearMcus<Kernel>(f, unwritten, f.mcuCount);
  kernel.Finish();
}

// All coefficients of a progressive piece, block by block in zig-zag order: one plane per
// component, one after another in the coefficient slot. Each plane is a grid of the
// component's blocks over whole MCUs. The slot keeps its block from picture to picture; only
// the part this piece uses is cleared.
struct CoefficientPlanes {
  int16_t* planes[3] = {};

  // False when the planes would pass kMaxPictureBytes or cannot be had.
  bool Allocate(const JpegFrame& f, BufferSlots& slots) {
    uint64_t blocks[3] = {};
    uint64_t total = 0;
    for (int c = 0; c < f.componentCount; ++c) {
      const JpegComponentGrid& g = f.components[c];
      blocks[c] = static_cast<uint64_t>(f.mcuCount) * static_cast<uint64_t>(g.across * g.down);
      total += blocks[c];
    }
    const uint64_t bytes = total * 128;
    if (bytes > kMaxPictureBytes) return false;
    uint8_t* block = slots.GetSlot(SlotId::Coefficients, bytes);
    if (block == nullptr) return false;
    std::memset(block, 0, bytes);
    int16_t* next = reinterpret_cast<int16_t*>(block);
    for (int c = 0; c < f.componentCount; ++c) {
      planes[c] = next;
      next += 64 * blocks[c];
    }
    return true;
  }

  // Plane index of the first block of component c in the MCU at mcuRow, mcuColumn; the
  // frame's slot offsets lead from it to the MCU's other blocks.
  static int64_t Base(const JpegFrame& f, int c, int32_t mcuRow, int32_t mcuColumn) {
    const JpegComponentGrid& g = f.components[c];
    return int64_t{mcuRow} * g.down * g.gridWide + int64_t{mcuColumn} * g.across;
  }
  int16_t* Block(int component, int64_t index) const { return planes[component] + 64 * index; }
};

template <class Kernel>
class ProgressiveDecoder {
 public:
  ProgressiveDecoder(JpegDecoder& d, const JpegFrame& f, Kernel& k, CoefficientPlanes& p)
      : d_(d), f_(f), kernel_(k), planes_(p) {
    TakeTables();
  }

  void DecodeScans() {
    while (!d_.stop) {
      if (!DecodeNextUnit()) break;
    }
    kernel_.Finish();
  }

  void Output() {
    for (int32_t n = 0; n < f_.mcuCount; ++n) {
      const int32_t mcuRow = n / f_.mcusWide;
      const int32_t mcuColumn = n - mcuRow * f_.mcusWide;
      for (int i = 0; i < f_.slotCount; ++i) {
        const int slot = f_.slots[i];
        const int component = f_.slotComponent[slot];
        const int64_t index =
            CoefficientPlanes::Base(f_, component, mcuRow, mcuColumn) + f_.slotOffset[slot];
        kernel_.RowsFromCoefficients(
            slot, planes_.Block(component, index),
            d_.quantisationTables[TableIndex(d_.quantisationSelectors[component])]);
      }
      kernel_.Output(f_, McuPosition(f_, n));
    }
    kernel_.Finish();
  }

 private:
  // The table views of each component; the selectors change only with a new scan.
  void TakeTables() {
    for (int c = 0; c < 3; ++c) tables_[c] = TablesOfComponent(d_, c);
  }

  bool DecodeBlock(int component, int64_t index) {
    const BlockTables& t = tables_[component];
    return DecodeProgressiveBlock(kernel_.Reader(), d_, t.dc, t.ac, d_.dcPredictors[component],
                                  planes_.Block(component, index));
  }

  // A DC refinement scan holds raw bits and no codes, so a look-ahead inside it could take
  // its last bits for an unfinished code and the following marker for its end; such a scan is
  // probed only after its last unit.
  void ProbeAfter(int component, int64_t units) {
    if (d_.endOfBandRun != 0 || d_.exhausted || d_.scanEnd != d_.end) return;
    if (d_.spectralStart == 0 && d_.approximationHigh != 0 && d_.mcuIndex < units) return;
    const BlockTables& t = tables_[component];
    if (!kernel_.Probe(d_.spectralStart == 0 ? t.dc : t.ac)) return;
    TakeTables();
    if (++d_.scanCount >= kJpegMaxScans) d_.stop = 1;
  }

  // The scan's component among the frame's, or -1.
  int ScanComponent() const {
    const int count = d_.frameComponentCount == 3 ? 3 : 1;
    for (int c = 0; c < count; ++c) {
      if (d_.scanComponentIds[0] == d_.frameComponentIds[c]) return c;
    }
    return -1;
  }

  // One MCU of an interleaved scan or one block of a single-component scan. False when the
  // scan is finished or cannot be decoded (two components, or an id the frame does not
  // have): the piece then shows what the scans before it built.
  bool DecodeNextUnit() {
    const int32_t n = d_.mcuIndex;
    if (d_.scanComponentCount == 3 && f_.componentCount == 3) {
      if (n >= f_.mcuCount) return false;
      bool interrupted = false;
      const int32_t mcuRow = n / f_.mcusWide;
      const int32_t mcuColumn = n - mcuRow * f_.mcusWide;
      for (int i = 0; i < f_.slotCount && !interrupted; ++i) {
        const int slot = f_.slots[i];
        const int c = f_.slotComponent[slot];
        d_.intervalEnds = i == f_.slotCount - 1 && EndsInterval(d_, n);
        interrupted = DecodeBlock(
            c, CoefficientPlanes::Base(f_, c, mcuRow, mcuColumn) + f_.slotOffset[slot]);
      }
      d_.mcuIndex = NextMcu(d_, n, interrupted);
      ProbeAfter(0, f_.mcuCount);
      return true;
    }
    if (d_.scanComponentCount != 1) return false;
    const int component = ScanComponent();
    if (component < 0) return false;
    const JpegComponentGrid& g = f_.components[component];
    const int64_t units = static_cast<int64_t>(f_.mcuCount) * g.across * g.down;
    if (n >= units) return false;
    bool interrupted = false;
    if (g.everyBlockCoded || (n % g.gridWide < g.codedWide && n / g.gridWide < g.codedHigh)) {
      d_.intervalEnds = d_.restartInterval != 0 && EndsInterval(d_, CodedBlock(g, n));
      interrupted = DecodeBlock(component, n);
    }
    d_.mcuIndex = NextBlock(g, n, interrupted);
    ProbeAfter(component, units);
    return true;
  }

  // A one-component scan codes the component's own blocks only, and its restart intervals
  // count those; the plane's grid also has the blocks that fill whole MCUs.
  static int64_t CodedBlock(const JpegComponentGrid& g, int32_t n) {
    return static_cast<int64_t>(n / g.gridWide) * g.codedWide + n % g.gridWide;
  }
  int32_t NextBlock(const JpegComponentGrid& g, int32_t n, bool interrupted) const {
    if (!interrupted || d_.restartInterval == 0) return n + 1;
    const int64_t interval = d_.restartInterval;
    const int64_t next = (CodedBlock(g, n) + interval) / interval * interval;
    const int64_t grid = next / g.codedWide * g.gridWide + next % g.codedWide;
    return static_cast<int32_t>(std::min<int64_t>(grid, INT32_MAX));
  }

  JpegDecoder& d_;
  const JpegFrame& f_;
  Kernel& kernel_;
  CoefficientPlanes& planes_;
  BlockTables tables_[3];
};

template <class Kernel>
void DecodeProgressiveFrame(JpegDecoder& d, const JpegFrame& f, BufferSlots& slots) {
  PrepareRows<Kernel>(f);
  CoefficientPlanes planes;
  if (!planes.Allocate(f, slots)) {
    ClearPiece(f);
    return;
  }
  Kernel kernel(d);
  ProgressiveDecoder<Kernel> decoder(d, f, kernel, planes);
  decoder.DecodeScans();
  decoder.Output();
}

}  // namespace

void WriteJpegHeaders(uint8_t* buffer, int32_t width, int32_t height) {
  const uint64_t outerStride = RowStride(static_cast<uint32_t>(width), 24);
  const PictureLayout outer{
      static_cast<uint32_t>(outerStride), kHeadersSize,
      static_cast<uint32_t>(outerStride * static_cast<uint32_t>(height) + kHeadersSize)};
  WritePictureHeaders(buffer, outer, width, height, 24);
}

void DecodeJpegImage(JpegDecoder& d, BufferSlots& slots, uint8_t* buffer, uint32_t pixelOffset,
                     int32_t width, int32_t height) {
  WriteJpegHeaders(buffer, width, height);
  DecodeJpegRows(d, slots, buffer + pixelOffset);
}

void DecodeJpegRows(JpegDecoder& d, BufferSlots& slots, uint8_t* pixels) {
  const JpegFrame f = DescribeFrame(d, pixels);
  d.endOfBandRun = 0;
  for (int16_t& p : d.dcPredictors) p = 0;
  d.bitMask = 0;
  d.stop = 0;
  d.exhausted = false;
  d.intervalEnds = false;
  d.scanEnd = d.end;
  d.scanCount = 1;
  std::memset(d.sampleBlocks[0], 0, sizeof d.sampleBlocks[0]);
  std::memset(d.sampleBlocks[2], 0, sizeof d.sampleBlocks[2]);
  BuildAllLookahead(d);

  if (d.frameMarker == kProgressiveFrame) {
    if (d.useReferencePath) {
      DecodeProgressiveFrame<ReferenceKernel>(d, f, slots);
    } else {
      DecodeProgressiveFrame<FastKernel>(d, f, slots);
    }
    return;
  }
  // A sequential scan that does not start at DC adds to the blocks it had before; only the
  // reference kernel keeps those.
  if (d.useReferencePath || d.spectralStart != 0) {
    ReferenceKernel kernel(d);
    DecodeSequentialFrame(d, f, kernel);
  } else {
    FastKernel kernel(d);
    DecodeSequentialFrame(d, f, kernel);
  }
}

}  // namespace lumio
