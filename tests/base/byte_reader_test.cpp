#include "base/byte_reader.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(ByteReader, ReadsBothByteOrders) {
  const uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(r.U16Le(), 0x3412);
  r.Seek(0);
  EXPECT_EQ(r.U16Be(), 0x1234);
  r.Seek(1);
  EXPECT_EQ(r.U32Le(), 0x9A785634u);
  r.Seek(0);
  EXPECT_EQ(r.U32Be(), 0x12345678u);
  EXPECT_EQ(r.U8(), 0x9A);
  EXPECT_FALSE(r.Overrun());
}

TEST(ByteReader, AReadPastTheEndAnswersZeroAndMarksTheOverrun) {
  const uint8_t data[] = {1, 2, 3};
  ByteReader r(data, sizeof data);
  r.Skip(2);
  EXPECT_EQ(r.U16Le(), 0);
  EXPECT_TRUE(r.Overrun());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.U8(), 0);

  ByteReader s(data, sizeof data);
  s.Seek(4);
  EXPECT_TRUE(s.Overrun());
  EXPECT_EQ(s.Position(), 3u);
  ByteReader t(data, sizeof data);
  t.Skip(SIZE_MAX);
  EXPECT_TRUE(t.Overrun());
  uint8_t out[4] = {9, 9, 9, 9};
  ByteReader u(data, sizeof data);
  EXPECT_FALSE(u.Bytes(out, 4));
  EXPECT_EQ(out[0], 9);
}

}  // namespace
}  // namespace lumio
