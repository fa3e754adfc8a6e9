// Our inflater against zlib's deflater: every level and strategy over data that makes long
// codes, short and long matches and many blocks; streams cut short, outputs too small, damage;
// streams whose input comes in pieces and whose output is asked for in parts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/inflate.h"

namespace lumio {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& raw, int level, int strategy, int windowBits = 15) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy);
  Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Data of several kinds one after the other: skewed bytes (long codes), pixel-like gradients
// with noise (distances of 3 and 4), runs, and repeats from far back.
Bytes Sample(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes data;
  while (data.size() < size) {
    switch (random() % 4) {
      case 0:
        for (int i = 0; i < 3000; ++i) {
          const auto v = static_cast<uint32_t>(random());
          data.push_back(static_cast<uint8_t>(__builtin_ctz(v | 0x10000) * 13 + (v >> 28)));
        }
        break;
      case 1:
        for (int i = 0; i < 4000; ++i) data.push_back(static_cast<uint8_t>(i / 3 + (random() & 1)));
        break;
      case 2: data.insert(data.end(), random() % 700 + 1, static_cast<uint8_t>(random())); break;
      default:
        if (data.size() > 40000) {
          const size_t from = data.size() - 32768 + random() % 1000;
          for (size_t i = 0; i < 2000; ++i) data.push_back(data[from + i]);
        }
        break;
    }
  }
  data.resize(size);
  return data;
}

// Words of a small vocabulary: many short matches at distances of tens to hundreds of bytes.
Bytes Words(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Bytes> vocabulary(60);
  for (Bytes& word : vocabulary) {
    for (auto n = static_cast<uint32_t>(2 + random() % 7); n != 0; --n) {
      word.push_back(static_cast<uint8_t>('a' + random() % 26));
    }
  }
  Bytes data;
  while (data.size() < size) {
    const Bytes& word = vocabulary[random() % vocabulary.size()];
    data.insert(data.end(), word.begin(), word.end());
    data.push_back(random() % 8 == 0 ? '\n' : ' ');
  }
  data.resize(size);
  return data;
}

// The whole of raw was inflated to the start of out, and the stream ended.
void ExpectWhole(const InflateResult& r, const Bytes& raw, const Bytes& out,
                 const std::string& label) {
  EXPECT_TRUE(r.complete) << label;
  ASSERT_EQ(r.written, raw.size()) << label;
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), out.begin())) << label;
}

InflateResult Inflate(const Bytes& stream, Bytes& out) {
  return InflateZlib(stream.data(), stream.size(), out.data(), out.size());
}

TEST(Inflate, EveryLevelAndStrategyGivesTheDataBack) {
  for (const size_t size : {size_t{1}, size_t{300}, size_t{70000}, size_t{400000}}) {
    const Bytes raw = Sample(size, static_cast<uint32_t>(size));
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED}) {
      for (const int level : {0, 1, 6, 9}) {
        const Bytes stream = Compress(raw, level, strategy);
        Bytes out(raw.size() + 16, 0xEE);
        const InflateResult r = Inflate(stream, out);
        ExpectWhole(r, raw, out,
                    std::to_string(size) + " " + std::to_string(strategy) + " " +
                        std::to_string(level));
      }
    }
  }
}

TEST(Inflate, CutStreamsAndSmallOutputsKeepAPrefix) {
  const Bytes raw = Sample(100000, 5);
  const Bytes stream = Compress(raw, 6, Z_DEFAULT_STRATEGY);
  for (const size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, stream.size() / 3,
                           stream.size() - 9}) {
    const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    Bytes out(raw.size());
    const InflateResult r = Inflate(part, out);
    EXPECT_FALSE(r.complete) << cut;
    EXPECT_LT(r.written, raw.size()) << cut;
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(r.written), raw.begin())) << cut;
  }
  for (const size_t capacity : {size_t{0}, size_t{5}, size_t{4097}, raw.size() - 1}) {
    Bytes out(capacity);
    const InflateResult r = Inflate(stream, out);
    EXPECT_TRUE(r.complete) << capacity;  // filled
    EXPECT_EQ(r.written, capacity);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), raw.begin())) << capacity;
  }
}

TEST(Inflate, DamageEndsTheStream) {
  const Bytes raw = Sample(5000, 9);
  const Bytes good = Compress(raw, 6, Z_DEFAULT_STRATEGY);
  Bytes out(raw.size());
  Bytes header = good;
  header[0] = 0x79;  // method 9
  EXPECT_FALSE(Inflate(header, out).complete);
  Bytes check = good;
  check[1] ^= 1;  // header check fails
  EXPECT_FALSE(Inflate(check, out).complete);
  // A fixed block whose first symbol is a match: its distance reaches before the output.
  // Bits: final 1, type 01, length code 257 (0000001), distance code 0 (00000).
  const Bytes reachBack = {0x78, 0x9C, 0x03, 0x02, 0x00};
  const InflateResult r = Inflate(reachBack, out);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.written, 0u);
  // Every byte flipped in turn: never a read or write outside, never more than the output.
  for (size_t i = 2; i < good.size(); i += 7) {
    Bytes damaged = good;
    damaged[i] ^= 0x55;
    EXPECT_LE(Inflate(damaged, out).written, out.size());
  }
}

// Output space ending anywhere from the stream's start to past the fast loop's margin, and
// anywhere in its last 700 bytes, so in every kind of symbol, inside matches too: exactly that
// many bytes, the data's, and nothing written past the space.
TEST(Inflate, OutputSpaceEndingAnywhereKeepsItsBound) {
  struct Case {
    Bytes raw;
    int strategy;
  };
  // Runs of 200 to 700 bytes: longest matches, each after a literal, everywhere.
  Bytes runs;
  std::mt19937 random(2);
  while (runs.size() < 6000) {
    runs.insert(runs.end(), 200 + random() % 501, static_cast<uint8_t>(random()));
  }
  runs.resize(6000);
  const Case cases[] = {{Sample(6000, 21), Z_DEFAULT_STRATEGY}, {Sample(6000, 21), Z_FIXED},
                        {runs, Z_RLE}, {Words(6000, 4), Z_DEFAULT_STRATEGY}};
  for (const auto& [raw, strategy] : cases) {
    const Bytes stream = Compress(raw, 9, strategy);
    for (size_t capacity = 0; capacity <= raw.size();
         capacity += capacity == 700 ? raw.size() - 1400 : 1) {
      constexpr size_t kGuard = 64;
      Bytes out(capacity + kGuard, 0xEE);
      const InflateResult r = InflateZlib(stream.data(), stream.size(), out.data(), capacity);
      ASSERT_EQ(r.written, capacity) << strategy << " " << capacity;
      EXPECT_TRUE(r.complete) << strategy << " " << capacity;
      const auto end = out.begin() + static_cast<std::ptrdiff_t>(capacity);
      ASSERT_TRUE(std::equal(out.begin(), end, raw.begin())) << strategy << " " << capacity;
      ASSERT_TRUE(std::all_of(out.end() - kGuard, out.end(), [](uint8_t b) { return b == 0xEE; }))
          << strategy << " " << capacity;
    }
  }
}

// Repeats of every distance up to 40 (a spread pattern below 8, word copies from 8 and from 16)
// with lengths on both sides of each copy's word counts, amid literals so that the fast loop
// copies them, and at the stream's very end, where the careful steps do.
TEST(Inflate, RepeatsOfEveryShortDistanceAndLength) {
  std::mt19937 random(7);
  const auto noise = [&](Bytes& data, size_t n) {
    for (size_t i = 0; i < n; ++i) data.push_back(static_cast<uint8_t>(random()));
  };
  for (size_t distance = 1; distance <= 40; ++distance) {
    for (const size_t length : {3,  4,  5,  6,  7,  8,  9,  10, 11,  12,  13,  15,  16,  17, 23,
                                24, 25, 31, 32, 33, 34, 47, 48, 49, 100, 257, 258, 259, 600}) {
      for (const size_t tail : {size_t{0}, size_t{400}}) {
        Bytes raw;
        noise(raw, 300);
        const size_t from = raw.size();
        noise(raw, distance);
        for (size_t i = 0; i < length; ++i) raw.push_back(raw[from + i]);
        noise(raw, tail);
        const Bytes stream = Compress(raw, 9, Z_DEFAULT_STRATEGY);
        Bytes out(raw.size() + 64, 0xEE);
        const InflateResult r = InflateZlib(stream.data(), stream.size(), out.data(), raw.size());
        ExpectWhole(r, raw, out,
                    std::to_string(distance) + " " + std::to_string(length) + " " +
                        std::to_string(tail));
      }
    }
  }
}

// Bare Deflate data whose input ends at its last byte (no check value after it to read ahead
// into), whole and cut anywhere in its last 40 bytes.
TEST(Inflate, BareDataEndingAtItsLastByte) {
  const Bytes raw = Sample(20000, 13);
  for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
    const Bytes stream = Compress(raw, 6, strategy, -15);
    for (size_t cut = 0; cut <= 40 && cut < stream.size(); ++cut) {
      // A copy of exactly that size, so that the sanitizers see a read past it.
      const Bytes input(stream.begin(), stream.end() - static_cast<std::ptrdiff_t>(cut));
      Inflater inflater(InflateFormat::kRaw, input.data(), input.size());
      Bytes out(raw.size() + 1, 0xEE);
      const size_t written = inflater.Fill(out.data(), out.size());
      EXPECT_EQ(inflater.Ended(), cut == 0) << strategy << " " << cut;
      if (cut == 0) {
        EXPECT_EQ(written, raw.size()) << strategy;
      }
      EXPECT_LE(written, raw.size()) << strategy << " " << cut;
      const auto end = out.begin() + static_cast<std::ptrdiff_t>(written);
      EXPECT_TRUE(std::equal(out.begin(), end, raw.begin())) << strategy << " " << cut;
    }
  }
}

struct Pieces {
  const Bytes* stream;
  size_t pieceBytes;
  size_t at = 0;
  int asked = 0;
};

bool NextPiece(void* context, const uint8_t** data, size_t* size) {
  auto* p = static_cast<Pieces*>(context);
  ++p->asked;
  if (p->at == p->stream->size()) return false;
  // Every other piece is empty: the inflater asks again.
  if (p->asked % 2 == 0) {
    *data = p->stream->data() + p->at;
    *size = 0;
    return true;
  }
  const size_t n = std::min(p->pieceBytes, p->stream->size() - p->at);
  *data = p->stream->data() + p->at;
  *size = n;
  p->at += n;
  return true;
}

// Fills of batch bytes until one comes back short.
Bytes Stream(Inflater& inflater, size_t batch, size_t limit) {
  Bytes out;
  for (;;) {
    const size_t at = out.size();
    out.resize(at + batch, 0xEE);
    const size_t got = inflater.Fill(out.data() + at, batch);
    out.resize(at + got);
    if (got < batch || out.size() > limit) return out;
  }
}

TEST(StreamInflate, PiecesAndPartsOfAnySizeGiveTheDataBack) {
  // Far repeats, so that matches reach back across Fills into the window; stored blocks (level
  // 0), whose bytes cross pieces too; fixed codes; bare Deflate data.
  const Bytes raw = Sample(300000, 11);
  struct Case {
    int level, strategy, windowBits;
    size_t pieceBytes, batch;
  };
  const Case cases[] = {{6, Z_DEFAULT_STRATEGY, 15, 1, 65536}, {9, Z_DEFAULT_STRATEGY, 15, 7, 1},
                        {1, Z_DEFAULT_STRATEGY, 15, 4096, 4093}, {0, Z_DEFAULT_STRATEGY, 15, 33, 1000},
                        {0, Z_DEFAULT_STRATEGY, 15, 100000, 40000}, {6, Z_FIXED, 15, 9, 300},
                        {6, Z_RLE, 15, 1 << 20, 257}, {9, Z_DEFAULT_STRATEGY, -15, 13, 32768},
                        {6, Z_DEFAULT_STRATEGY, -15, 1 << 20, 100000}};
  for (const Case& c : cases) {
    const Bytes stream = Compress(raw, c.level, c.strategy, c.windowBits);
    Pieces pieces{&stream, c.pieceBytes};
    InflateWindow window;
    Inflater inflater(c.windowBits > 0 ? InflateFormat::kZlib : InflateFormat::kRaw, &NextPiece,
                      &pieces, &window);
    const Bytes out = Stream(inflater, c.batch, raw.size() * 2);
    const std::string name = std::to_string(c.level) + " " + std::to_string(c.strategy) + " " +
                             std::to_string(c.pieceBytes) + " " + std::to_string(c.batch);
    EXPECT_EQ(out, raw) << name;
    EXPECT_TRUE(inflater.Ended()) << name;
    EXPECT_EQ(inflater.Fill(window.bytes, 1), 0u) << name;  // ended: nothing more
  }
}

// Matches of 40 to 60 bytes at a distance of 700 (and runs at distance 1), with Fills of
// sizes around the fast loop's margin and the distance: matches reach back into the window
// wholly, partly, and just far enough for a copy that reads words past their end.
TEST(StreamInflate, MatchesReachIntoTheWindowAcrossFills) {
  std::mt19937 random(17);
  Bytes raw;
  for (int i = 0; i < 700; ++i) raw.push_back(static_cast<uint8_t>(random()));
  while (raw.size() < 30000) {
    if (random() % 10 == 0) {
      raw.insert(raw.end(), random() % 200 + 3, static_cast<uint8_t>(random()));
      continue;
    }
    const size_t n = 40 + random() % 21;
    for (size_t i = 0; i < n; ++i) raw.push_back(raw[raw.size() - 700]);
    raw.push_back(static_cast<uint8_t>(random()));
  }
  const Bytes stream = Compress(raw, 9, Z_DEFAULT_STRATEGY);
  for (const size_t batch : {1, 37, 289, 290, 291, 300, 330, 699, 700, 701, 1000, 4096}) {
    for (const size_t pieceBytes : {size_t{31}, size_t{33}, size_t{1} << 20}) {
      Pieces pieces{&stream, pieceBytes};
      InflateWindow window;
      Inflater inflater(InflateFormat::kZlib, &NextPiece, &pieces, &window);
      // Each Fill into the same space, as the PNG decoder's row batches: what came before is
      // only in the window.
      Bytes out, space(batch);
      size_t got = batch;
      while (got == batch && out.size() <= raw.size()) {
        std::fill(space.begin(), space.end(), 0xEE);
        got = inflater.Fill(space.data(), batch);
        out.insert(out.end(), space.begin(), space.begin() + static_cast<std::ptrdiff_t>(got));
      }
      EXPECT_EQ(out, raw) << batch << " " << pieceBytes;
      EXPECT_TRUE(inflater.Ended()) << batch << " " << pieceBytes;
    }
  }
}

TEST(StreamInflate, CutAndDamagedStreamsStopWithAPrefix) {
  const Bytes raw = Sample(100000, 3);
  const Bytes good = Compress(raw, 6, Z_DEFAULT_STRATEGY);
  for (const size_t cut : {size_t{1}, size_t{2}, good.size() / 2, good.size() - 9}) {
    const Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    Pieces pieces{&part, 11};
    InflateWindow window;
    Inflater inflater(InflateFormat::kZlib, &NextPiece, &pieces, &window);
    const Bytes out = Stream(inflater, 5000, raw.size());
    EXPECT_FALSE(inflater.Ended()) << cut;
    EXPECT_LT(out.size(), raw.size()) << cut;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), raw.begin())) << cut;
    uint8_t more[8];
    EXPECT_EQ(inflater.Fill(more, sizeof more), 0u) << cut;  // after a short answer, nothing
  }
  // A distance past everything written so far, reached in a later Fill: the window holds only
  // what came before. Fixed block: literal 'a' (00110000 + 0x61 -> 10010001), then length
  // code 257 (0000001) with distance code 1 (00001, distance 2).
  const Bytes farBack = {0x78, 0x9C, 0x4B, 0x04, 0x42, 0x00};
  Pieces pieces{&farBack, 1};
  InflateWindow window;
  Inflater inflater(InflateFormat::kZlib, &NextPiece, &pieces, &window);
  uint8_t out[4] = {};
  EXPECT_EQ(inflater.Fill(out, 1), 1u);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(inflater.Fill(out, 3), 0u);
  EXPECT_FALSE(inflater.Ended());
}

}  // namespace
}  // namespace lumio
