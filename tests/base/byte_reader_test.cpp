/*
 * Checks how ByteReader reads integers, hands out pointers and cuts sub-views over a small fixed
 * array, and what it answers when a request does not fit. Sequential reads move a cursor, while
 * the reads that take an offset leave it alone. A request that does not fit gives zero, null or an
 * empty view and marks the reader, which Overrun() reports; ViewUpTo is the exception, as it
 * shortens the range instead. The failure tests start each case with a fresh reader, so a mark
 * left by one case cannot satisfy the check of another.
 */
#include "base/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumio {
namespace {

// Nine bytes let a 64-bit read fit at offsets 0 and 1 but not at 2. All values differ, so a
// swapped byte order or a shifted offset changes the result.
const uint8_t kData[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11};

TEST(ByteReader, ReadsBothByteOrdersSequentially) {
  ByteReader r(kData, sizeof kData);
  EXPECT_EQ(r.U16Le(), 0x3412);
  r.Seek(0);
  EXPECT_EQ(r.U16Be(), 0x1234);
  r.Seek(1);
  EXPECT_EQ(r.U32Le(), 0x9A785634u);
  r.Seek(0);
  EXPECT_EQ(r.U32Be(), 0x12345678u);
  // The 32-bit read from offset 0 left the cursor at 4, so this byte shows that it advanced by its
  // own width.
  EXPECT_EQ(r.U8(), 0x9A);
  r.Seek(0);
  EXPECT_EQ(r.U64Be(), 0x123456789ABCDEF0u);
  r.Seek(1);
  // Eight bytes from offset 1 end exactly at the size of 9, which must count as fitting: nothing
  // remains and no overrun is marked.
  EXPECT_EQ(r.U64Le(), 0x11F0DEBC9A785634u);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_FALSE(r.Overrun());
}

TEST(ByteReader, TheByteOrderFlagChoosesTheOrderOfUnsuffixedReads) {
  ByteReader r(kData, sizeof kData, ByteOrder::Big);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x56789ABCu);
  EXPECT_EQ(r.U16At(1), 0x3456);
  EXPECT_EQ(r.U32At(0), 0x12345678u);
  EXPECT_EQ(r.U64At(0), 0x123456789ABCDEF0u);
  r.SetOrder(ByteOrder::Little);
  // The sequential reads took 2 + 4 bytes and the offset reads none, so the cursor stands at 6 and
  // reads DE F0.
  EXPECT_EQ(r.U16(), 0xF0DE);
  EXPECT_EQ(r.U16At(1), 0x5634);
  EXPECT_EQ(r.U32At(0), 0x78563412u);
  EXPECT_EQ(r.U64At(1), 0x11F0DEBC9A785634u);
  // Views keep the order of the reader they come from.
  EXPECT_EQ(r.View(2, 2).U16At(0), 0x7856);
  r.SetOrder(ByteOrder::Big);
  EXPECT_EQ(r.View(2, 2).U16At(0), 0x5678);
  EXPECT_FALSE(r.Overrun());
}

TEST(ByteReader, RandomAccessLeavesTheCursorWhereItIs) {
  ByteReader r(kData, sizeof kData);
  r.Skip(3);
  EXPECT_EQ(r.U8At(0), 0x12);
  EXPECT_EQ(r.U16BeAt(7), 0xF011);
  EXPECT_EQ(r.U16LeAt(7), 0x11F0);
  EXPECT_EQ(r.U32BeAt(5), 0xBCDEF011u);
  EXPECT_EQ(r.U32LeAt(5), 0x11F0DEBCu);
  EXPECT_EQ(r.PointerAt(8, 1), kData + 8);
  // A zero-length request at the end offset is valid and gives the one-past-the-end pointer.
  EXPECT_EQ(r.PointerAt(9, 0), kData + 9);
  EXPECT_EQ(r.Position(), 3u);
  EXPECT_EQ(r.U8(), 0x78);
  EXPECT_FALSE(r.Overrun());
}

// Each read one byte too far, from the end and from offsets near the 64-bit
// limit whose sums with the length would wrap.
TEST(ByteReader, ARandomReadThatDoesNotFitAnswersZeroAndMarksTheOverrun) {
  // With this offset, adding 2 wraps to 0 and adding 4 wraps to 2, so a bounds check written as
  // offset + length <= size would wrongly accept it.
  const uint64_t kHuge = UINT64_MAX - 1;
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. The reader is const here,
    // so a failed offset read has to be able to mark the overrun through a const reference.
    uint64_t (*read)(const ByteReader&);
  };
  const Case cases[] = {
      {"U8At end", [](const ByteReader& r) -> uint64_t { return r.U8At(9); }},
      {"U16LeAt end", [](const ByteReader& r) -> uint64_t { return r.U16LeAt(8); }},
      {"U16BeAt end", [](const ByteReader& r) -> uint64_t { return r.U16BeAt(8); }},
      {"U32LeAt end", [](const ByteReader& r) -> uint64_t { return r.U32LeAt(6); }},
      {"U32BeAt end", [](const ByteReader& r) -> uint64_t { return r.U32BeAt(6); }},
      {"U64LeAt end", [](const ByteReader& r) -> uint64_t { return r.U64LeAt(2); }},
      {"U64BeAt end", [](const ByteReader& r) -> uint64_t { return r.U64BeAt(2); }},
      {"U16At huge", [](const ByteReader& r) -> uint64_t { return r.U16At(kHuge); }},
      {"U32At huge", [](const ByteReader& r) -> uint64_t { return r.U32At(kHuge); }},
      {"PointerAt wrap",
       [](const ByteReader& r) -> uint64_t { return r.PointerAt(2, kHuge) != nullptr; }},
      {"View wrap", [](const ByteReader& r) -> uint64_t { return r.View(2, kHuge).Size(); }},
      {"View end", [](const ByteReader& r) -> uint64_t { return r.View(9, 1).Size(); }},
  };
  for (const Case& c : cases) {
    ByteReader r(kData, sizeof kData);
    EXPECT_EQ(c.read(r), 0u) << c.what;
    EXPECT_TRUE(r.Overrun()) << c.what;
  }
}

TEST(ByteReader, ASequentialReadPastTheEndAnswersZeroAndLeavesTheCursorAtTheEnd) {
  const uint8_t data[] = {1, 2, 3};
  ByteReader r(data, sizeof data);
  r.Skip(2);
  // One byte is left where two are needed. The read does not return the partial value but jumps to
  // the end, so the following U8 finds nothing either.
  EXPECT_EQ(r.U16Le(), 0);
  EXPECT_TRUE(r.Overrun());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.U8(), 0);

  ByteReader s(data, sizeof data);
  // Position 4 is past the three bytes, so the cursor stops at 3 and the reader is marked. Seeking
  // to exactly 3, as done further down, is allowed.
  s.Seek(4);
  EXPECT_TRUE(s.Overrun());
  EXPECT_EQ(s.Position(), 3u);
  ByteReader t(data, sizeof data);
  t.Skip(UINT64_MAX);
  EXPECT_TRUE(t.Overrun());
  uint8_t out[4] = {9, 9, 9, 9};
  ByteReader u(data, sizeof data);
  // The copy is refused as a whole: three bytes are available, but out keeps its old first value.
  EXPECT_FALSE(u.Bytes(out, 4));
  EXPECT_EQ(out[0], 9);
  ByteReader v(data, sizeof data);
  v.Skip(1);
  EXPECT_EQ(v.U32Be(), 0u);
  EXPECT_EQ(v.Position(), 3u);
  ByteReader w(data, sizeof data);
  w.Seek(3);
  EXPECT_FALSE(w.Overrun());
  EXPECT_EQ(w.U64Le(), 0u);
  EXPECT_TRUE(w.Overrun());
}

TEST(ByteReader, ViewsAreBoundedToTheirRange) {
  ByteReader r(kData, sizeof kData);
  ByteReader v = r.View(2, 3);
  EXPECT_EQ(v.Size(), 3u);
  EXPECT_EQ(v.Data(), kData + 2);
  EXPECT_EQ(v.U16BeAt(1), 0x789A);
  EXPECT_EQ(v.U16BeAt(2), 0);  // inside the file, outside the view
  EXPECT_TRUE(v.Overrun());
  EXPECT_FALSE(r.Overrun());  // a view's overrun is its own
  EXPECT_EQ(r.View(9, 0).Size(), 0u);
  EXPECT_FALSE(r.Overrun());
}

TEST(ByteReader, ViewUpToCutsARangeAtTheEndWithoutAnOverrun) {
  ByteReader r(kData, sizeof kData);
  // The size is the smaller of limit and the bytes left after offset: (6, 10) gives 9 - 6 = 3, and
  // an offset past the end gives 0.
  struct Case {
    uint64_t offset, limit;
    size_t size;
  } cases[] = {{0, 4, 4},         {6, 10, 3}, {9, 1, 0}, {40, 2, 0}, {UINT64_MAX, UINT64_MAX, 0},
               {1, UINT64_MAX, 8}};
  for (const Case& c : cases) {
    const ByteReader v = r.ViewUpTo(c.offset, c.limit);
    EXPECT_EQ(v.Size(), c.size) << c.offset << " " << c.limit;
    // An empty view's pointer is not checked, and for offsets such as 40 the expected address
    // would itself lie outside the array.
    if (c.size) {
      EXPECT_EQ(v.Data(), kData + c.offset);
    }
  }
  EXPECT_FALSE(r.Overrun());
}

TEST(ByteReader, TakeViewHandsOutTheNextBytesAndMovesPastThem) {
  ByteReader r(kData, sizeof kData, ByteOrder::Big);
  r.Skip(1);
  ByteReader chunk = r.TakeView(4);
  EXPECT_EQ(r.Position(), 5u);
  EXPECT_EQ(chunk.U32(), 0x3456789Au);
  EXPECT_EQ(chunk.Remaining(), 0u);
  // Four bytes are left and five are asked for, which gives an empty view rather than a shortened
  // one and moves the cursor to the end.
  EXPECT_EQ(r.TakeView(5).Size(), 0u);
  EXPECT_TRUE(r.Overrun());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, AnEmptyReaderReadsNothing) {
  ByteReader r;
  EXPECT_TRUE(r.Empty());
  EXPECT_EQ(r.U8(), 0);
  EXPECT_TRUE(r.Overrun());
  // With no data behind the reader, even the zero-length request that succeeds at the end of a
  // real array gives null.
  EXPECT_EQ(ByteReader().PointerAt(0, 0), nullptr);
}

}  // namespace
}  // namespace lumio
