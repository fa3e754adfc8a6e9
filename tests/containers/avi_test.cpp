// AVI movies: ffmpeg's uncompressed movie against ffmpeg's decoding, packed rows, the frame
// count taken whole and bounded by the index, every refusal of the probe, and short frames.
#include "codecs/containers/avi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "base/slots.h"
#include "containers_test_support.h"

namespace lumio::test {
namespace {

struct Movie {
  int result = -1;
  int frames = 0, width = 0, height = 0;
};

Movie Open(BufferSlots& slots, ReadableFile& file) {
  Movie m;
  m.result = OpenAviMovie(slots, file, m.frames, m.width, m.height);
  return m;
}

int Probe(const Bytes& bytes) {
  BufferSlots slots;
  HeldFile file(bytes);
  return Open(slots, file).result;
}

int Read(BufferSlots& slots, ReadableFile& file, const Movie& m, int n) {
  auto decoder = std::make_unique<JpegDecoder>();
  return ReadAviFrame(slots, file, n, AviFrames(slots), m.width, m.height, *decoder);
}

Rgb Frame(BufferSlots& slots, ReadableFile& file, const Movie& m, int n,
          int expected = kAviOk) {
  EXPECT_EQ(Read(slots, file, m, n), expected);
  return RgbOf(slots.GetSlot(SlotId::Picture, 0));
}

// A movie in the layout the reader takes: RIFF "AVI ", a header list with the standard main
// header and one stream header, a "movi" list of frames of packed rows and an index.
Bytes BuildAvi(int width, int height, const std::vector<Bytes>& frames, uint32_t totalFrames) {
  Bytes hdrl;
  PutText(hdrl, "hdrl");
  PutText(hdrl, "avih");
  PutLe32(hdrl, 56);
  Bytes avih(56, 0);
  SetLe32(avih, 16, totalFrames);
  SetLe32(avih, 32, static_cast<uint32_t>(width));
  SetLe32(avih, 36, static_cast<uint32_t>(height));
  hdrl.insert(hdrl.end(), avih.begin(), avih.end());
  Bytes strl;
  PutText(strl, "strl");
  PutText(strl, "strh");
  PutLe32(strl, 56);
  PutText(strl, "vids");
  PutText(strl, "DIB ");
  strl.resize(strl.size() + 48, 0);
  PutText(hdrl, "LIST");
  PutLe32(hdrl, static_cast<uint32_t>(strl.size()));
  hdrl.insert(hdrl.end(), strl.begin(), strl.end());

  Bytes movi, index;
  PutText(movi, "movi");
  for (const Bytes& f : frames) {
    PutText(index, "00db");
    PutLe32(index, 0x10);
    PutLe32(index, static_cast<uint32_t>(movi.size()));
    PutLe32(index, static_cast<uint32_t>(f.size()));
    PutText(movi, "00db");
    PutLe32(movi, static_cast<uint32_t>(f.size()));
    movi.insert(movi.end(), f.begin(), f.end());
  }
  Bytes body;
  PutText(body, "AVI ");
  for (auto [id, content] :
       {std::pair{"LIST", &hdrl}, std::pair{"LIST", &movi}, std::pair{"idx1", &index}}) {
    PutText(body, id);
    PutLe32(body, static_cast<uint32_t>(content->size()));
    body.insert(body.end(), content->begin(), content->end());
  }
  Bytes file;
  PutText(file, "RIFF");
  PutLe32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST(Avi, FfmpegFramesAreCopiedExactly) {
  BufferSlots slots;
  HeldFile file(Fixture("avi/dib4.avi"));
  const Movie m = Open(slots, file);
  ASSERT_EQ(m.result, kAviOk);
  EXPECT_EQ(m.frames, 4);
  EXPECT_EQ(m.width, 32);
  EXPECT_EQ(m.height, 24);
  const Bytes reference = Fixture("avi/dib4.rgb");
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Frame(slots, file, m, n).pixels, ReferenceFrame(reference, 32, 24, n - 1).pixels)
        << n;
  }
}

// ffmpeg's own files, unmodified, three 64 x 48 frames: uncompressed rows stored top-down
// (handler 0, a negative bitmap height), Motion-JPEG, and Motion-JPEG frames without Huffman
// tables (decoded with the standard ones).
TEST(Avi, FfmpegMoviesAsWrittenMatchFfmpegsDecoding) {
  struct Case {
    const char* movie;
    int result;
    double minimumPsnr;  // 99: equal
    int width = 64, height = 48, frames = 3;
  };
  const Case cases[] = {
      {"ffmpeg_bgr24", kAviOk, 99},
      {"ffmpeg_bgr24_30x20", kAviOk, 99, 30, 20, 2},  // rows of 90 bytes padded to 92
      {"ffmpeg_mjpeg", kAviJpegFrame, 40},
      {"mjpeg_no_tables", kAviJpegFrame, 40},
  };
  for (const Case& c : cases) {
    const std::string stem = std::string("avi/") + c.movie;
    BufferSlots slots;
    HeldFile file(Fixture(stem + ".avi"));
    const Movie m = Open(slots, file);
    ASSERT_EQ(m.result, kAviOk) << stem;
    ASSERT_EQ(m.frames, c.frames) << stem;
    const Bytes reference = Fixture(stem + ".rgb");
    // Motion-JPEG frames also against djpeg's decoding of each frame taken out of the movie.
    const Bytes djpeg = c.result == kAviJpegFrame ? Fixture(stem + ".djpeg.rgb") : Bytes{};
    for (int n = 1; n <= c.frames; ++n) {
      const Rgb frame = Frame(slots, file, m, n, c.result);
      const double psnr = Psnr(frame, ReferenceFrame(reference, c.width, c.height, n - 1));
      EXPECT_GE(psnr, c.minimumPsnr) << stem << " frame " << n;
      std::printf("%s frame %d: PSNR against ffmpeg %.2f dB\n", c.movie, n, psnr);
      if (djpeg.empty()) continue;
      const double againstDjpeg = Psnr(frame, ReferenceFrame(djpeg, c.width, c.height, n - 1));
      EXPECT_GE(againstDjpeg, 40.0) << stem << " frame " << n;
      std::printf("%s frame %d: PSNR against djpeg %.2f dB\n", c.movie, n, againstDjpeg);
    }
  }
}

// A Motion-JPEG frame of another size than the movie's is refused, never written at its own
// stride across the picture: the picture stays black.
TEST(Avi, MotionJpegFramesTheDecoderRefusesLeaveThePictureSlotAsItWas) {
  Bytes movie = Fixture("avi/ffmpeg_mjpeg.avi");
  const size_t avih = Find(movie, "avih");
  // A movie size the frames do not fit: refused before any picture is asked for.
  for (const auto& [width, height] : {std::pair{32, 48}, std::pair{128, 48}, std::pair{64, 24}}) {
    Bytes b = movie;
    SetLe32(b, avih + 8 + 32, static_cast<uint32_t>(width));
    SetLe32(b, avih + 8 + 36, static_cast<uint32_t>(height));
    BufferSlots slots;
    HeldFile file(b);
    const Movie m = Open(slots, file);
    ASSERT_EQ(m.result, kAviOk);
    EXPECT_EQ(Read(slots, file, m, 1), kAviJpegRefused) << width << " x " << height;
    EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u) << width << " x " << height;
  }
  // Frame 2 with 12-bit samples after frame 1: frame 1 stays in the slot, headers and pixels.
  {
    BufferSlots slots;
    HeldFile probe(movie);
    const Movie m = Open(slots, probe);
    ASSERT_EQ(m.result, kAviOk);
    ASSERT_GE(m.frames, 2);
    Bytes b = movie;
    b[Find(b, "\xFF\xC0", AviFrames(slots)[1].offset) + 4] = 12;
    HeldFile file(b);
    ASSERT_EQ(Read(slots, file, m, 1), kAviJpegFrame);
    uint8_t* picture = slots.GetSlot(SlotId::Picture, 0);
    const Bytes first(picture, picture + PictureHeader(picture).TotalSize());
    EXPECT_EQ(Read(slots, file, m, 2), kAviJpegRefused);
    picture = slots.GetSlot(SlotId::Picture, 0);
    EXPECT_TRUE(Bytes(picture, picture + PictureHeader(picture).TotalSize()) == first);
  }
  // Taller than the frame: decoded into the bottom rows, not refused.
  Bytes taller = movie;
  SetLe32(taller, avih + 8 + 36, 50);
  BufferSlots slots;
  HeldFile file(taller);
  const Movie m = Open(slots, file);
  const Rgb rgb = Frame(slots, file, m, 1, kAviJpegFrame);
  EXPECT_NE(rgb.pixels, Bytes(rgb.pixels.size(), 0));
}

TEST(Avi, RowsArePackedAndNotFlipped) {
  // 321 x 10: source rows of 963 bytes, picture rows of stride 964.
  Bytes pixels(963 * 10);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 963);
  BufferSlots slots;
  HeldFile file(BuildAvi(321, 10, {pixels}, 1));
  const Movie m = Open(slots, file);
  ASSERT_EQ(m.result, kAviOk);
  ASSERT_EQ(Read(slots, file, m, 1), kAviOk);
  const uint8_t* picture = slots.GetSlot(SlotId::Picture, 0);
  const PictureHeader h(const_cast<uint8_t*>(picture));
  EXPECT_EQ(h.Stride(), 964u);
  EXPECT_EQ(h.TotalSize(), 54u + 964 * 10);
  for (int row = 0; row < 10; ++row) {
    // Row i of the data is row i of the bottom-up picture; the padding byte is 0.
    const uint8_t* out = h.Pixels() + 964 * row;
    EXPECT_EQ(Bytes(out, out + 963),
              Bytes(pixels.begin() + 963 * row, pixels.begin() + 963 * (row + 1)))
        << row;
    EXPECT_EQ(out[963], 0) << row;
  }
}

TEST(Avi, TheFrameCountIsTheWholeTotalBoundedByTheIndex) {
  // 70000 frames of 1 x 1: all of them are shown, not 70000 - 65536.
  std::vector<Bytes> frames(70000);
  for (size_t i = 0; i < frames.size(); ++i) {
    frames[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
                 static_cast<uint8_t>(i >> 16)};
  }
  BufferSlots slots;
  HeldFile file(BuildAvi(1, 1, frames, 70000));
  const Movie m = Open(slots, file);
  ASSERT_EQ(m.result, kAviOk);
  EXPECT_EQ(m.frames, 70000);
  const Rgb last = Frame(slots, file, m, 70000);
  EXPECT_EQ(last.At(0, 0)[2], 69999 & 0xFF);  // blue, green, red in the file: red is byte 2
  EXPECT_EQ(last.At(0, 0)[0], 69999 >> 16);
  // A header that promises more frames than the index lists: only the listed ones.
  HeldFile fewer(BuildAvi(1, 1, {frames[0], frames[1]}, 5));
  EXPECT_EQ(Open(slots, fewer).frames, 2);
  EXPECT_EQ(Probe(BuildAvi(1, 1, {frames[0]}, 0)), kAviNoFrames);
  Bytes empty = BuildAvi(1, 1, {frames[0]}, 5);  // an index too short for one entry
  SetLe32(empty, Find(empty, "idx1") + 4, 4);
  empty.resize(empty.size() - 12);
  SetLe32(empty, 4, static_cast<uint32_t>(empty.size()) - 8);
  EXPECT_EQ(Probe(empty), kAviNoFrames);
}

TEST(Avi, AShortFrameShowsTheRowsItHoldsAndBlackAbove) {
  const Bytes full(3 * 4 * 3, 0x80);
  // Two rows and a half of a 4 x 3 movie.
  Bytes shortFrame(full.begin(), full.begin() + 12 * 2 + 6);
  BufferSlots slots;
  Bytes movie = BuildAvi(4, 3, {shortFrame}, 1);
  HeldFile file(movie);
  const Movie m = Open(slots, file);
  const Rgb rgb = Frame(slots, file, m, 1);
  EXPECT_EQ(rgb.At(0, 2)[0], 0x80);  // the bottom row, the first of the data
  EXPECT_EQ(rgb.At(3, 1)[0], 0x80);
  EXPECT_EQ(rgb.At(0, 0)[0], 0);  // the half row is not shown
  // An index entry pointing past the end of the file: a black frame, nothing read outside.
  Bytes cut = movie;
  const size_t idx = Find(cut, "idx1");
  SetLe32(cut, idx + 8 + 8, 0x7FFFFFF0);
  HeldFile beyond(cut);
  const Movie b = Open(slots, beyond);
  ASSERT_EQ(b.result, kAviOk);
  EXPECT_EQ(Frame(slots, beyond, b, 1).pixels, Bytes(36, 0));
}

struct ProbeCase {
  const char* what;
  int expected;
  void (*patch)(Bytes&);
};

TEST(Avi, EveryRefusalOfTheProbe) {
  const ProbeCase cases[] = {
      {"accepted", kAviOk, [](Bytes&) {}},
      {"11 bytes", kAviShortFile, [](Bytes& b) { b.resize(11); }},
      {"RIFF size one short", kAviNotAvi, [](Bytes& b) { SetLe32(b, 4, LoadLe32(&b[4]) - 1); }},
      {"not RIFF", kAviNotAvi, [](Bytes& b) { b[0] = 'X'; }},
      {"type AVIX", kAviNotAvi, [](Bytes& b) { b[11] = 'X'; }},
      {"negative chunk size", kAviBadChunk,
       [](Bytes& b) { SetLe32(b, Find(b, "JUNK", Find(b, "INFO")) + 4, 0x80000000u); }},
      {"handler XVID", kAviBadHeader, [](Bytes& b) { std::memcpy(&b[112], "XVID", 4); }},
      {"header list cut", kAviBadHeader,
       [](Bytes& b) {
         // The list claims one byte more than the rest of the file.
         SetLe32(b, 16, static_cast<uint32_t>(b.size()) - 20 + 1);
       }},
      {"index cut", kAviIndexCut,
       [](Bytes& b) { SetLe32(b, Find(b, "idx1") + 4, LoadLe32(&b[Find(b, "idx1") + 4]) + 1); }},
      {"no index", kAviMissingPart, [](Bytes& b) { b[Find(b, "idx1")] = 'X'; }},
      {"no movi", kAviMissingPart, [](Bytes& b) { b[Find(b, "movi")] = 'X'; }},
      {"no header list", kAviMissingPart, [](Bytes& b) { b[Find(b, "hdrl")] = 'X'; }},
  };
  const Bytes movie = Fixture("avi/dib4.avi");
  ASSERT_NE(Find(movie, "JUNK"), std::string::npos);
  for (const ProbeCase& c : cases) {
    Bytes b = movie;
    c.patch(b);
    EXPECT_EQ(Probe(b), c.expected) << c.what;
  }
  // The handlers today's writers give uncompressed rows: taken only with an uncompressed
  // 24-bit format.
  const Bytes raw = Fixture("avi/ffmpeg_bgr24.avi");
  const size_t strf = Find(raw, "strf");
  const ProbeCase handlers[] = {
      {"handler 0", kAviOk, [](Bytes&) {}},
      {"handler RGB", kAviOk, [](Bytes& b) { std::memcpy(&b[112], "RGB ", 4); }},
      {"handler raw", kAviOk, [](Bytes& b) { std::memcpy(&b[112], "raw ", 4); }},
      {"handler rgb", kAviBadHeader, [](Bytes& b) { std::memcpy(&b[112], "rgb ", 4); }},
      {"16 bits", kAviBadHeader, [](Bytes& b) { SetLe32(b, Find(b, "strf") + 22, 16); }},
      {"compressed", kAviBadHeader,
       [](Bytes& b) { std::memcpy(&b[Find(b, "strf") + 24], "XVID", 4); }},
      {"compression MJPG", kAviOk,
       [](Bytes& b) { std::memcpy(&b[Find(b, "strf") + 24], "MJPG", 4); }},
      {"no strf", kAviBadHeader, [](Bytes& b) { b[Find(b, "strf")] = 'X'; }},
  };
  ASSERT_EQ(strf, 164u);
  for (const ProbeCase& c : handlers) {
    Bytes b = raw;
    c.patch(b);
    EXPECT_EQ(Probe(b), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace lumio::test
