// QuickTime movies: ffmpeg's movies decoded frame by frame against ffmpeg's own decoding, the
// frame table's chunk search, every refusal of the probe, and hostile frames.
#include "codecs/containers/quicktime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "base/cpu_features.h"
#include "base/slots.h"
#include "base/rgb_order.h"
#include "containers_test_support.h"

namespace lumio::test {
namespace {

constexpr int kWidth = 40, kHeight = 30, kFrames = 6;

struct Movie {
  int result = -1;
  int frameCount = 0;
  std::vector<QuickTimeFrame> frames;
};

Movie Open(BufferSlots& slots, ReadableFile& file) {
  Movie m;
  m.result = OpenQuickTimeMovie(slots, file, m.frameCount);
  if (m.result == kQuickTimeOk) {
    const QuickTimeFrame* table = QuickTimeFrames(slots);
    m.frames.assign(table, table + m.frameCount);
  }
  return m;
}

int Probe(const Bytes& bytes) {
  BufferSlots slots;
  HeldFile file(bytes);
  return Open(slots, file).result;
}

// Decodes frames 1..count in order, as the show does, and answers each as RGB.
std::vector<Rgb> DecodeInOrder(const Bytes& movie, int* lastResult = nullptr) {
  BufferSlots slots;
  HeldFile file(movie);
  const Movie m = Open(slots, file);
  EXPECT_EQ(m.result, kQuickTimeOk);
  std::vector<Rgb> frames;
  auto decoder = std::make_unique<JpegDecoder>();
  for (int n = 1; n <= m.frameCount; ++n) {
    *decoder = JpegDecoder{};
    const int r = ReadQuickTimeFrame(slots, file, m.frames.data(), n, *decoder, n > 1);
    if (lastResult) *lastResult = r;
    frames.push_back(RgbOf(slots.GetSlot(SlotId::Picture, 0)));
  }
  return frames;
}

TEST(QuickTime, RawAndRleFramesMatchFfmpegExactly) {
  for (const char* codec : {"raw", "rle"}) {
    for (int depth : {16, 24, 32}) {
      const std::string stem = "quicktime/" + std::string(codec) + std::to_string(depth);
      const Bytes reference = Fixture(stem + ".rgb");
      int result = 99;
      const std::vector<Rgb> frames = DecodeInOrder(Fixture(stem + ".mov"), &result);
      ASSERT_EQ(frames.size(), size_t{kFrames}) << stem;
      EXPECT_EQ(result, kQuickTimeRasterFrame);
      for (int i = 0; i < kFrames; ++i) {
        Rgb expected = ReferenceFrame(reference, kWidth, kHeight, i);
        // ffmpeg widens 5-bit samples by repeating their top bits; here the low bits are 0.
        if (depth == 16) expected = TopFiveBits(expected);
        EXPECT_EQ(frames[i].width, kWidth);
        EXPECT_EQ(frames[i].pixels, expected.pixels) << stem << " frame " << i + 1;
      }
    }
  }
}

TEST(QuickTime, RleFramesAfterTheFirstChangeOnlySomeLines) {
  // The premise of the test above: ffmpeg's later frames use the partial header 0x0008.
  BufferSlots slots;
  HeldFile file(Fixture("quicktime/rle24.mov"));
  const Movie m = Open(slots, file);
  ASSERT_EQ(m.result, kQuickTimeOk);
  const Bytes bytes = Fixture("quicktime/rle24.mov");
  EXPECT_EQ(LoadBe16(&bytes[m.frames[0].offset + 4]), 0x0000);
  EXPECT_EQ(LoadBe16(&bytes[m.frames[1].offset + 4]), 0x0008);
}

TEST(QuickTime, PhotoJpegFramesAreCloseToFfmpeg) {
  const Bytes reference = Fixture("quicktime/jpeg6.rgb");
  double worst = 99;
  for (const char* name : {"quicktime/jpeg6.mov", "quicktime/jpeg6_chunk1.mov"}) {
    int result = 99;
    const std::vector<Rgb> frames = DecodeInOrder(Fixture(name), &result);
    ASSERT_EQ(frames.size(), size_t{kFrames});
    EXPECT_EQ(result, kQuickTimeJpegFrame);
    for (int i = 0; i < kFrames; ++i) {
      const double psnr = Psnr(frames[i], ReferenceFrame(reference, kWidth, kHeight, i));
      EXPECT_GE(psnr, 40.0) << name << " frame " << i + 1;
      worst = std::min(worst, psnr);
    }
  }
  std::printf("Photo JPEG frames: worst PSNR against ffmpeg %.2f dB\n", worst);
}

// ffmpeg's own files, unmodified: "ftyp" and "wide" (and, with faststart, "free") atoms at the
// top level, three 64 x 48 frames; "co64" chunk offsets in a rewritten copy.
TEST(QuickTime, FfmpegMoviesAsWrittenMatchFfmpegsDecoding) {
  struct Case {
    const char* movie;
    const char* reference;
    int result;
    double minimumPsnr;  // 99: equal
  };
  // ffmpeg writes yuvj422p as luminance 2x2 against chrominance 1x2, and yuvj444p as 1x2
  // against 1x2.
  const Case cases[] = {
      {"ffmpeg_rle.mov", "ffmpeg_rle.rgb", kQuickTimeRasterFrame, 99},
      {"ffmpeg_rle_co64.mov", "ffmpeg_rle.rgb", kQuickTimeRasterFrame, 99},
      {"ffmpeg_raw24.mov", "ffmpeg_raw24.rgb", kQuickTimeRasterFrame, 99},
      {"ffmpeg_raw24_faststart.mov", "ffmpeg_raw24.rgb", kQuickTimeRasterFrame, 99},
      {"ffmpeg_jpeg420.mov", "ffmpeg_jpeg420.rgb", kQuickTimeJpegFrame, 40},
      {"ffmpeg_jpeg422.mov", "ffmpeg_jpeg422.rgb", kQuickTimeJpegFrame, 40},
      {"ffmpeg_jpeg444.mov", "ffmpeg_jpeg444.rgb", kQuickTimeJpegFrame, 40},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("quicktime/") + c.movie;
    const Bytes reference = Fixture(std::string("quicktime/") + c.reference);
    int result = 99;
    const std::vector<Rgb> frames = DecodeInOrder(Fixture(name), &result);
    ASSERT_EQ(frames.size(), 3u) << name;
    EXPECT_EQ(result, c.result) << name;
    for (int i = 0; i < 3; ++i) {
      const double psnr = Psnr(frames[i], ReferenceFrame(reference, 64, 48, i));
      EXPECT_GE(psnr, c.minimumPsnr) << name << " frame " << i + 1;
      std::printf("%s frame %d: PSNR against ffmpeg %.2f dB\n", c.movie, i + 1, psnr);
    }
  }
  // The Photo JPEG frames also against djpeg's decoding of each frame taken out of the movie.
  const Bytes djpeg = Fixture("quicktime/ffmpeg_jpeg420.djpeg.rgb");
  const std::vector<Rgb> frames = DecodeInOrder(Fixture("quicktime/ffmpeg_jpeg420.mov"));
  ASSERT_EQ(frames.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const double psnr = Psnr(frames[i], ReferenceFrame(djpeg, 64, 48, i));
    EXPECT_GE(psnr, 40.0) << "frame " << i + 1;
    std::printf("ffmpeg_jpeg420.mov frame %d: PSNR against djpeg %.2f dB\n", i + 1, psnr);
  }
}

TEST(QuickTime, AMovieOfAnotherCodecIsRefusedWithItsName) {
  BufferSlots slots;
  HeldFile file(Fixture("quicktime/ffmpeg_mp4v.mov"));
  int frames = 0;
  uint32_t codec = 0;
  EXPECT_EQ(OpenQuickTimeMovie(slots, file, frames, &codec), kQuickTimeBadCodec);
  EXPECT_EQ(codec, FourCc("mp4v"));
  EXPECT_EQ(QuickTimeRefusalReason(codec), "codec mp4v (MPEG-4 Visual) is not read");
  EXPECT_EQ(QuickTimeRefusalReason(FourCc("avc1")), "codec avc1 (H.264) is not read");
  EXPECT_EQ(QuickTimeRefusalReason(0x41420A00), "codec AB?? is not read");
  // Other refusals leave no codec behind.
  HeldFile accepted(Fixture("quicktime/ffmpeg_rle.mov"));
  codec = 1;
  EXPECT_EQ(OpenQuickTimeMovie(slots, accepted, frames, &codec), kQuickTimeOk);
  EXPECT_EQ(codec, 0u);
}

TEST(QuickTime, FramesAreFoundInTheirChunks) {
  BufferSlots slots;
  // One chunk of six frames of differing sizes: each frame follows the one before it.
  HeldFile one(Fixture("quicktime/jpeg6.mov"));
  const Movie a = Open(slots, one);
  ASSERT_EQ(a.frameCount, kFrames);
  // One frame per chunk: the offsets are the chunk offsets, the same bytes as above.
  HeldFile each(Fixture("quicktime/jpeg6_chunk1.mov"));
  const Movie b = Open(slots, each);
  ASSERT_EQ(b.frameCount, kFrames);
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(a.frames[i].offset, b.frames[i].offset) << i;
    EXPECT_EQ(a.frames[i].size, b.frames[i].size) << i;
    if (i > 0) {
      EXPECT_EQ(a.frames[i].offset, a.frames[i - 1].offset + a.frames[i - 1].size);
    }
    EXPECT_EQ(a.frames[i].codec, kCodecJpeg);
    EXPECT_EQ(a.frames[i].width, kWidth);
    EXPECT_EQ(a.frames[i].height, kHeight);
    EXPECT_EQ(a.frames[i].depth, 24);
  }
  // Three frames to a chunk with a constant sample size s: frame 3 of a chunk lies 2 s after
  // the chunk's offset, frame 4 starts the next chunk.
  const Bytes chunked = Fixture("quicktime/raw24_chunk3.mov");
  HeldFile three(chunked);
  const Movie c = Open(slots, three);
  ASSERT_EQ(c.frameCount, kFrames);
  const size_t stco = Find(chunked, "stco");
  ASSERT_EQ(LoadBe32(&chunked[stco + 8]), 2u);
  const uint32_t chunk1 = LoadBe32(&chunked[stco + 12]);
  const uint32_t chunk2 = LoadBe32(&chunked[stco + 16]);
  const uint32_t s = 3 * kWidth * kHeight;
  EXPECT_EQ(c.frames[0].offset, chunk1);
  EXPECT_EQ(c.frames[2].offset, chunk1 + 2 * s);
  EXPECT_EQ(c.frames[3].offset, chunk2);
  EXPECT_EQ(c.frames[5].offset, chunk2 + 2 * s);
  EXPECT_EQ(c.frames[5].size, s);
  // Same frames as ffmpeg's one-chunk movie.
  const std::vector<Rgb> frames = DecodeInOrder(chunked);
  const Bytes reference = Fixture("quicktime/raw24.rgb");
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(frames[i].pixels, ReferenceFrame(reference, kWidth, kHeight, i).pixels) << i;
  }
}

// The atoms of the rle24 fixture, patched.
struct ProbeCase {
  const char* what;
  int expected;
  void (*patch)(Bytes&);
};

void SetDescriptionField(Bytes& b, size_t field, uint32_t value) {
  SetBe16(b, Find(b, "stsd") - 4 + 16 + field, value);
}

TEST(QuickTime, EveryRefusalOfTheProbe) {
  const ProbeCase cases[] = {
      {"accepted", kQuickTimeOk, [](Bytes&) {}},
      {"top-level atom of size 4", kQuickTimeShortAtom, [](Bytes& b) { SetBe32(b, 0, 4); }},
      {"top-level atom of size 0", kQuickTimeShortAtom, [](Bytes& b) { SetBe32(b, 0, 0); }},
      {"an unknown atom first", kQuickTimeForeignAtom,
       [](Bytes& b) {
         Bytes junk = {0, 0, 0, 8, 'j', 'u', 'n', 'k'};
         b.insert(b.begin(), junk.begin(), junk.end());
       }},
      {"only mdat", kQuickTimeIncomplete, [](Bytes& b) { b.resize(LoadBe32(&b[0])); }},
      {"moov shorter than its size", kQuickTimeMovieCut, [](Bytes& b) { b.pop_back(); }},
      {"no stco", kQuickTimeNoTables, [](Bytes& b) { b[Find(b, "stco")] = 'x'; }},
      {"no stsd", kQuickTimeNoTables, [](Bytes& b) { b[Find(b, "stsd")] = 'x'; }},
      {"0 frames", kQuickTimeNoTables, [](Bytes& b) { SetBe32(b, Find(b, "stsz") + 12, 0); }},
      {"inner atom of size 0", kQuickTimeNoTables,
       [](Bytes& b) { SetBe32(b, Find(b, "mvhd") - 4, 0); }},
      {"inner atom of size 7", kQuickTimeNoTables,
       [](Bytes& b) { SetBe32(b, Find(b, "mvhd") - 4, 7); }},
      {"0 samples per chunk", kQuickTimeNoTables,
       [](Bytes& b) { SetBe32(b, Find(b, "stsc") + 16, 0); }},
      {"no stsc entries", kQuickTimeNoTables, [](Bytes& b) { SetBe32(b, Find(b, "stsc") + 8, 0); }},
      {"colour table 0", kQuickTimeColourTable, [](Bytes& b) { SetDescriptionField(b, 84, 0); }},
      {"depth 8", kQuickTimeBadDepth, [](Bytes& b) { SetDescriptionField(b, 82, 8); }},
      {"codec mp4v", kQuickTimeBadCodec,
       [](Bytes& b) { std::memcpy(&b[Find(b, "rle ")], "mp4v", 4); }},
  };
  const Bytes movie = Fixture("quicktime/rle24.mov");
  for (const ProbeCase& c : cases) {
    Bytes b = movie;
    c.patch(b);
    EXPECT_EQ(Probe(b), c.expected) << c.what;
  }
  // The atoms writers put beside the movie are passed over, each of them.
  for (const char* type : {"ftyp", "wide", "free", "skip", "pnot", "uuid"}) {
    Bytes b = movie;
    Bytes atom = {0, 0, 0, 12};
    atom.insert(atom.end(), type, type + 4);
    atom.resize(12, 0);
    b.insert(b.begin(), atom.begin(), atom.end());
    SetBe32(b, Find(b, "stco") + 12, LoadBe32(&b[Find(b, "stco") + 12]) + 12);
    EXPECT_EQ(Probe(b), kQuickTimeOk) << type;
  }
  EXPECT_EQ(Probe(Fixture("quicktime/ftyp_first.mov")), kQuickTimeOk);
  EXPECT_EQ(Probe(Bytes(7, 0)), kQuickTimeIncomplete);
}

// Frame counts that no chunk, offset or size entry backs are not frames: the count ends at the
// last frame with data in the file.
TEST(QuickTime, TheFrameCountIsBoundedByTheFramesTheTablesPlaceInTheFile) {
  struct CountCase {
    const char* what;
    const char* fixture;
    int expected;  // frames, or -refusal
    void (*patch)(Bytes&);
  };
  constexpr uint32_t kRawSize = 3 * kWidth * kHeight;
  const CountCase cases[] = {
      {"19 million samples, 6 sizes", "quicktime/malformed/sample_count_19000000_with_6_sizes.mov",
       6, [](Bytes&) {}},
      {"19 million samples of one size, one chunk of 6", "quicktime/raw24.mov", 6,
       [](Bytes& b) { SetBe32(b, Find(b, "stsz") + 12, 19000000); }},
      {"19 million samples of one size in one chunk: those starting in the file",
       "quicktime/raw24.mov", int((22314 - 8 + kRawSize - 1) / kRawSize),
       [](Bytes& b) {
         SetBe32(b, Find(b, "stsz") + 12, 19000000);
         SetBe32(b, Find(b, "stsc") + 16, 19000000);
       }},
      {"stco counts 1 of its 2 chunks", "quicktime/raw24_chunk3.mov", 3,
       [](Bytes& b) { SetBe32(b, Find(b, "stco") + 8, 1); }},
      {"stco counts 5 chunks, holds 2", "quicktime/raw24_chunk3.mov", 6,
       [](Bytes& b) { SetBe32(b, Find(b, "stco") + 8, 5); }},
      {"the last chunk past the end of the file", "quicktime/jpeg6_chunk1.mov", 5,
       [](Bytes& b) { SetBe32(b, Find(b, "stco") + 12 + 4 * 5, uint32_t(b.size())); }},
      {"every chunk past the end of the file", "quicktime/raw24_chunk3.mov", -kQuickTimeNoTables,
       [](Bytes& b) {
         SetBe32(b, Find(b, "stco") + 12, 0xFFFF0000u);
         SetBe32(b, Find(b, "stco") + 16, 0xFFFF0000u);
       }},
      {"a billion samples of 1 byte in 20 MB", "quicktime/rle24.mov", -kQuickTimeTableTooLarge,
       [](Bytes& b) {
         SetBe32(b, Find(b, "stsz") + 8, 1);
         SetBe32(b, Find(b, "stsz") + 12, 1000000000);
         SetBe32(b, Find(b, "stsc") + 16, 1000000000);
         b.resize(20000000);
       }},
  };
  for (const CountCase& c : cases) {
    Bytes b = Fixture(c.fixture);
    c.patch(b);
    BufferSlots slots;
    HeldFile file(b);
    const Movie m = Open(slots, file);
    EXPECT_EQ(m.result == kQuickTimeOk ? m.frameCount : -m.result, c.expected) << c.what;
  }
}

TEST(QuickTimeFrames, AFrameWithoutDataIsUnavailableNotBlack) {
  // Chunk 3 of six one-frame chunks moved past the end of the file: frame 3 keeps its place.
  Bytes b = Fixture("quicktime/jpeg6_chunk1.mov");
  SetBe32(b, Find(b, "stco") + 12 + 4 * 2, uint32_t(b.size()));
  BufferSlots slots;
  HeldFile file(b);
  const Movie m = Open(slots, file);
  ASSERT_EQ(m.frameCount, kFrames);
  EXPECT_EQ(m.frames[2].size, 0u);
  auto decoder = std::make_unique<JpegDecoder>();
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 2, *decoder, false),
            kQuickTimeJpegFrame);
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 3, *decoder, true),
            kQuickTimeFrameUnavailable);
  *decoder = JpegDecoder{};
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 4, *decoder, false),
            kQuickTimeJpegFrame);
}

TEST(QuickTime, TheLastSampleTablesCount) {
  // A second track after the video track: its tables (here with 0 frames) are the ones used.
  Bytes b = Fixture("quicktime/rle24.mov");
  const size_t trak = Find(b, "trak") - 4;
  const uint32_t trakSize = LoadBe32(&b[trak]);
  Bytes second(b.begin() + trak, b.begin() + trak + trakSize);
  SetBe32(second, Find(second, "stsz") + 12, 0);
  b.insert(b.begin() + trak + trakSize, second.begin(), second.end());
  const size_t moov = LoadBe32(&b[0]);
  SetBe32(b, moov, LoadBe32(&b[moov]) + trakSize);
  EXPECT_EQ(Probe(b), kQuickTimeNoTables);
}

TEST(QuickTime, SampleDescriptionsAreFoundByTheirOwnSizes) {
  // ffmpeg's description carries extension atoms after its 86 bytes of fields; a second
  // description after it, the same fields with depth 32, is the one the movie's chunk uses.
  Bytes b = Fixture("quicktime/rle24.mov");
  const size_t stsd = Find(b, "stsd") - 4;
  ASSERT_EQ(Find(b, "trak", stsd), std::string::npos);  // one track: its atoms enclose stsd
  const size_t first = stsd + 16;
  const uint32_t firstSize = LoadBe32(&b[first]);
  ASSERT_GT(firstSize, 86u);
  Bytes added(b.begin() + first, b.begin() + first + 86);
  SetBe32(added, 0, 86);
  SetBe16(added, 82, 32);
  b.insert(b.begin() + first + firstSize, added.begin(), added.end());
  SetBe32(b, stsd + 12, 2);
  for (const char* atom : {"moov", "trak", "mdia", "minf", "stbl", "stsd"}) {
    const size_t at = Find(b, atom) - 4;
    SetBe32(b, at, LoadBe32(&b[at]) + uint32_t(added.size()));
  }
  SetBe32(b, Find(b, "stsc") + 20, 2);
  BufferSlots slots;
  HeldFile file(b);
  const Movie m = Open(slots, file);
  ASSERT_EQ(m.result, kQuickTimeOk);
  EXPECT_EQ(m.frames[0].depth, 32);
  EXPECT_EQ(m.frames[0].codec, kCodecRle);
  EXPECT_EQ(m.frames[0].width, kWidth);
  // A description of size 0 ends the walk: description 2 then reads as all zero.
  SetBe32(b, first, 0);
  HeldFile stalled(b);
  EXPECT_EQ(Open(slots, stalled).result, kQuickTimeColourTable);  // colour table id 0
}

// A 24-bit picture block of exactly its size, every pixel filled with one value, so that
// AddressSanitizer sees any write outside it.
struct Canvas {
  int width, height;
  uint32_t stride;
  Bytes block;
  Canvas(int w, int h, uint8_t fill) : width(w), height(h) {
    const auto layout = PlanPicture(w, h, 24);
    stride = layout->stride;
    block.assign(layout->totalBytes, fill);
  }
  void Decode(const Bytes& source, uint32_t codec, int depth, int32_t colourTableId = -1) {
    DecodeQuickTimeRaster(source.data(), source.size(), block.data(), 54, colourTableId, codec,
                          depth, width, height, stride);
  }
  const uint8_t* Pixel(int x, int yFromTop) {
    return block.data() + 54 + size_t(height - 1 - yFromTop) * stride + 3 * x;
  }
};

// An rle frame: the chunk size, the header word and what follows it.
Bytes RleFrame(uint16_t header, std::initializer_list<uint8_t> rest, uint8_t firstByte = 0) {
  Bytes b = {firstByte, 0, 0, 0};
  PutBe16(b, header);
  b.insert(b.end(), rest);
  return b;
}

TEST(QuickTimeRaster, SixteenBitPixelsKeepTheirFiveBitsInTheTopOfEachByte) {
  struct Case {
    uint16_t pixel;
    uint8_t blue, green, red;
  };
  const Case cases[] = {{0x7FFF, 248, 248, 248},
                        {0x7C00, 0, 0, 248},
                        {0x03E0, 0, 248, 0},
                        {0x001F, 248, 0, 0},
                        {0x0421, 8, 8, 8}};
  for (const Case& c : cases) {
    Canvas canvas(1, 1, 0x55);
    canvas.Decode({static_cast<uint8_t>(c.pixel >> 8), static_cast<uint8_t>(c.pixel)}, kCodecRaw,
                  16);
    const uint8_t* p = canvas.Pixel(0, 0);
    EXPECT_EQ(p[0], c.blue) << std::hex << c.pixel;
    EXPECT_EQ(p[1], c.green) << std::hex << c.pixel;
    EXPECT_EQ(p[2], c.red) << std::hex << c.pixel;
  }
}

TEST(QuickTimeRaster, APartialRleFrameLeavesTheLinesBeforeItsStartLine) {
  Canvas canvas(4, 16, 0x55);
  // Header 0x0008: start line 10, then (unused) fields; line 10: skip to column 1, one literal
  // pixel, end of line.
  canvas.Decode(RleFrame(0x0008, {0, 10, 0, 0, 0, 1, 0, 0, 2, 1, 0x11, 0x22, 0x33, 0xFF}),
                kCodecRle, 24);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool coded = y == 10 && x == 1;
      const uint8_t* p = canvas.Pixel(x, y);
      EXPECT_EQ(p[0], coded ? 0x33 : 0x55) << x << "," << y;
      EXPECT_EQ(p[2], coded ? 0x11 : 0x55) << x << "," << y;
    }
  }
}

TEST(QuickTimeRaster, RleFramesStartingWithANonZeroByteAreDrawnOnBlack) {
  Canvas canvas(2, 2, 0x55);
  canvas.Decode(RleFrame(0, {1, 0xFF}, 0x01), kCodecRle, 24);
  EXPECT_EQ(canvas.Pixel(1, 1)[0], 0);
  Canvas unknown(2, 2, 0x55);  // any other header word: nothing is decoded
  unknown.Decode(RleFrame(0x0004, {1, 1, 1, 2, 3, 0xFF}), kCodecRle, 24);
  EXPECT_EQ(unknown.Pixel(0, 0)[0], 0x55);
}

TEST(QuickTimeRaster, RunsPastTheEdgesAreCut) {
  Canvas canvas(4, 3, 0x55);
  canvas.Decode(RleFrame(0x0008, {0, 2, 0, 0, 0, 9, 0, 0,
                                  // line 2: from column 2, five literal pixels: two fit
                                  3, 5, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5,
                                  // a run of 100 and a skip far to the right
                                  0x9C, 9, 9, 9, 0, 200, 0x82, 7, 7, 7, 0xFF,
                                  // line 3 is past the last line
                                  1, 0x9C, 6, 6, 6, 0xFF}),
                kCodecRle, 24);
  EXPECT_EQ(canvas.Pixel(2, 2)[0], 1);
  EXPECT_EQ(canvas.Pixel(3, 2)[0], 2);
  EXPECT_EQ(canvas.Pixel(0, 2)[0], 0x55);
  // Skip byte 0 starts a line at column -1: the first pixel of a run lands left of the picture.
  Canvas left(3, 1, 0x55);
  left.Decode(RleFrame(0, {0, 2, 1, 1, 1, 2, 2, 2, 0xFF}), kCodecRle, 24);
  EXPECT_EQ(left.Pixel(0, 0)[0], 2);
  EXPECT_EQ(left.Pixel(1, 0)[0], 0x55);
}

// The skip code inside a line moves by its byte less one: skip byte 2 passes over one column.
TEST(QuickTimeRaster, ASkipInsideALineMovesByItsByteLessOne) {
  Canvas canvas(4, 1, 0x55);
  canvas.Decode(RleFrame(0, {1, 1, 0xA0, 0xA1, 0xA2, 0, 2, 1, 0xB0, 0xB1, 0xB2, 0xFF}),
                kCodecRle, 24);
  EXPECT_EQ(canvas.Pixel(0, 0)[0], 0xA2);  // blue, the third byte of the source pixel
  EXPECT_EQ(canvas.Pixel(1, 0)[0], 0x55);  // the column passed over keeps what it held
  EXPECT_EQ(canvas.Pixel(2, 0)[0], 0xB2);
  EXPECT_EQ(canvas.Pixel(3, 0)[0], 0x55);
}

TEST(QuickTimeRaster, PaletteDepthsAndColourTablesGiveBlackPictures) {
  for (int depth : {1, 8, 15}) {
    Canvas canvas(2, 2, 0x55);
    canvas.Decode(Bytes(12, 0xFF), kCodecRaw, depth);
    EXPECT_EQ(canvas.Pixel(1, 1)[1], 0) << depth;
  }
  Canvas canvas(2, 2, 0x55);
  canvas.Decode(Bytes(12, 0xFF), kCodecRaw, 24, 0);
  EXPECT_EQ(canvas.Pixel(0, 0)[1], 0);
}

// The picture block in the slot, headers and pixels, or nothing when the slot has none.
Bytes PictureBlock(BufferSlots& slots) {
  uint8_t* block = slots.GetSlot(SlotId::Picture, 0);
  if (!block) return {};
  return Bytes(block, block + PictureHeader(block).TotalSize());
}

TEST(QuickTimeFrames, JpegFramesTheDecoderRefusesLeaveThePictureSlotAsItWas) {
  // Frame 2 of jpeg6.mov after frame 1: its stream with 12-bit samples or factors that do not
  // divide (2x2 luminance, 3x1 and 1x1 chroma), or a description it does not fit: 8 x 8; 20 x 60,
  // as many bytes, but the frame's rows would run over two picture rows each; 60 x 30. Each is
  // a failed decode that leaves frame 1 in the slot for the show to show again, or, as the
  // first frame decoded, no picture at all.
  const Bytes movie = Fixture("quicktime/jpeg6.mov");
  BufferSlots probeSlots;
  HeldFile probeFile(movie);
  const Movie m = Open(probeSlots, probeFile);
  ASSERT_EQ(m.result, kQuickTimeOk);
  const size_t frameHeader = Find(movie, "\xFF\xC0", m.frames[1].offset);
  ASSERT_LT(frameHeader, m.frames[1].offset + m.frames[1].size);
  const struct {
    const char* what;
    size_t at;  // byte of the frame header changed, 0 for none
    uint8_t value;
    int32_t width;
    int32_t height;
  } cases[] = {
      {"12-bit samples", frameHeader + 4, 12, kWidth, kHeight},
      {"factors that do not divide", frameHeader + 14, 0x31, kWidth, kHeight},
      {"8 x 8 description", 0, 0, 8, 8},
      {"20 x 60 description", 0, 0, 20, 60},
      {"60 x 30 description", 0, 0, 60, 30},
  };
  for (const auto& c : cases) {
    Bytes changed = movie;
    if (c.at != 0) changed[c.at] = c.value;
    HeldFile file(changed);
    QuickTimeFrame frames[2] = {m.frames[0], m.frames[1]};
    frames[1].width = c.width;
    frames[1].height = c.height;
    auto decoder = std::make_unique<JpegDecoder>();
    BufferSlots slots;
    EXPECT_EQ(ReadQuickTimeFrame(slots, file, frames, 2, *decoder, false),
              kQuickTimeJpegRefused)
        << c.what;
    EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u) << c.what;
    *decoder = JpegDecoder{};
    ASSERT_EQ(ReadQuickTimeFrame(slots, file, frames, 1, *decoder, false), kQuickTimeJpegFrame);
    const Bytes first = PictureBlock(slots);
    *decoder = JpegDecoder{};
    EXPECT_EQ(ReadQuickTimeFrame(slots, file, frames, 2, *decoder, true), kQuickTimeJpegRefused)
        << c.what;
    EXPECT_TRUE(PictureBlock(slots) == first) << c.what;
  }
}

TEST(QuickTimeFrames, JpegFramesOfAPaletteDepthGet24BitRows) {
  BufferSlots slots;
  HeldFile file(Fixture("quicktime/jpeg6.mov"));
  Movie m = Open(slots, file);
  ASSERT_EQ(m.result, kQuickTimeOk);
  auto decoder = std::make_unique<JpegDecoder>();
  // Depth 8 in the description: the JPEG rows still land in a 24-bit picture.
  QuickTimeFrame palette = m.frames[0];
  palette.depth = 8;
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, &palette, 1, *decoder, false), kQuickTimeJpegFrame);
  const Rgb decoded = RgbOf(slots.GetSlot(SlotId::Picture, 0));
  EXPECT_GE(Psnr(decoded, ReferenceFrame(Fixture("quicktime/jpeg6.rgb"), kWidth, kHeight, 0)),
            40.0);
}

TEST(QuickTimeFrames, APartialFrameWithoutItsPreviousFrameShowsBlackAroundItsLines) {
  BufferSlots slots;
  HeldFile file(Fixture("quicktime/rle24.mov"));
  const Movie m = Open(slots, file);
  auto decoder = std::make_unique<JpegDecoder>();
  ASSERT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 1, *decoder, false), 0);
  // Frame 2 decoded after frame 1 but told the slot does not hold frame 1.
  ASSERT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 2, *decoder, false), 0);
  const Rgb alone = RgbOf(slots.GetSlot(SlotId::Picture, 0));
  const Rgb whole = ReferenceFrame(Fixture("quicktime/rle24.rgb"), kWidth, kHeight, 1);
  const Bytes bytes = Fixture("quicktime/rle24.mov");
  const int startLine = LoadBe16(&bytes[m.frames[1].offset + 6]);
  ASSERT_GT(startLine, 0);
  for (int y = 0; y < startLine; ++y) {
    EXPECT_EQ(alone.At(0, y)[0] | alone.At(kWidth - 1, y)[1], 0) << y;
  }
  EXPECT_NE(alone.pixels, whole.pixels);
  // With the previous frame in the slot the same call gives ffmpeg's frame 2.
  ASSERT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 1, *decoder, false), 0);
  ASSERT_EQ(ReadQuickTimeFrame(slots, file, m.frames.data(), 2, *decoder, true), 0);
  EXPECT_EQ(RgbOf(slots.GetSlot(SlotId::Picture, 0)).pixels, whole.pixels);
}

TEST(QuickTimeFrames, FramesWithoutDataOrSizeAreSafe) {
  BufferSlots slots;
  HeldFile file(Fixture("quicktime/rle24.mov"));
  auto decoder = std::make_unique<JpegDecoder>();
  QuickTimeFrame beyond{kWidth, kHeight, 24, -1, kCodecRle, 0xFFFFFF00u, 0xFFu};
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, &beyond, 1, *decoder, false),
            kQuickTimeFrameUnavailable);
  QuickTimeFrame empty{kWidth, kHeight, 24, -1, kCodecRle, 8, 0};
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, &empty, 1, *decoder, false),
            kQuickTimeFrameUnavailable);
  QuickTimeFrame negative{-4, kHeight, 24, -1, kCodecRaw, 0, 10};
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, &negative, 1, *decoder, false),
            kQuickTimeFrameUnavailable);
  QuickTimeFrame other{2, 2, 24, -1, FourCc("mp4v"), 0, 10};
  EXPECT_EQ(ReadQuickTimeFrame(slots, file, &other, 1, *decoder, false), kQuickTimeOtherCodec);
}

}  // namespace
}  // namespace lumio::test

namespace lumio::test {
namespace {

TEST(QuickTimeRaster, MoviesAtTheBaselineLevelGiveTheFramesOfTheDetectedLevel) {
  for (const char* name : {"quicktime/rle24.mov", "quicktime/raw24.mov"}) {
    const std::vector<Rgb> fast = DecodeInOrder(Fixture(name));
    ScopedCpuLevel baseline(CpuLevel::Sse2);
    const std::vector<Rgb> plainFrames = DecodeInOrder(Fixture(name));
    ASSERT_EQ(fast.size(), plainFrames.size());
    for (size_t i = 0; i < fast.size(); ++i)
      EXPECT_EQ(fast[i].pixels, plainFrames[i].pixels) << name;
  }
}

}  // namespace
}  // namespace lumio::test
