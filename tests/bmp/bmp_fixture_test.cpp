// Files written by ImageMagick and Pillow decode to the pixels ImageMagick itself reads from
// them (the .rgb file beside each one, top row first, red-green-blue).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode_file.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

using test::DecodeFile;

struct FixtureCase {
  const char* name;
  bool passedThrough;
  // ImageMagick widens 16-bit fields to 0..255; the decoder keeps the field's bits on top and
  // zeros below, which is ImageMagick's value with the low bits cut (red, green, blue).
  uint8_t keptBits[3] = {0xFF, 0xFF, 0xFF};
  // ImageMagick reads its own 40-byte bit-field file without masks as black; the same pixels
  // written with a 124-byte header are the reference there.
  const char* reference = nullptr;
};

const FixtureCase kFixtures[] = {
    {"im_core24", false},
    {"im_core8", false},
    {"im_v3_24", true},
    {"im_v3_8", true},
    {"im_v3_8rle", false},
    {"im_v3_4", true},
    {"im_v3_1", true},
    {"im_v3_555", false, {0xF8, 0xF8, 0xF8}, "im_v5_555"},
    {"im_v5_24", false},
    {"im_v5_32", false},
    {"im_v5_565", false, {0xF8, 0xFC, 0xF8}},
    {"im_v5_555", false, {0xF8, 0xF8, 0xF8}},
    {"pil_1", true},
    {"pil_l", true},
    {"pil_p12", true},
    {"pil_rgb", true},
    {"pil_rgba", false},
};

std::vector<uint8_t> Load(const std::string& name) {
  const std::string bytes = test::ReadFileBytes(std::string(LUMIO_FIXTURES) + "/bmp/" + name);
  return {bytes.begin(), bytes.end()};
}

TEST(BmpFixtures, DecodeToTheirReferencePixels) {
  for (const FixtureCase& c : kFixtures) {
    std::vector<uint8_t> file = Load(std::string(c.name) + ".bmp");
    std::vector<uint8_t> expected =
        Load(std::string(c.reference ? c.reference : c.name) + ".rgb");
    ASSERT_FALSE(file.empty()) << c.name;
    ASSERT_EQ(expected.size(), 23u * 13 * 3) << c.name;
    for (size_t i = 0; i < expected.size(); ++i) expected[i] &= c.keptBits[i % 3];
    BufferSlots slots;
    uint8_t* decoded = nullptr;
    EXPECT_EQ(DecodeFile(slots, file, &decoded), expected) << c.name;
    EXPECT_EQ(decoded == file.data(), c.passedThrough) << c.name;
  }
}

TEST(BmpFixtures, AreFoundBehindA128BytePrefixAndUnderAZeroSignature) {
  std::vector<uint8_t> plain = Load("im_v3_8rle.bmp");
  BufferSlots slots;
  const std::vector<uint8_t> expected = DecodeFile(slots, plain);
  ASSERT_FALSE(expected.empty());

  std::vector<uint8_t> prefixed = plain;
  prefixed.insert(prefixed.begin(), 128, 0x20);
  EXPECT_EQ(DecodeFile(slots, prefixed), expected);

  std::vector<uint8_t> unsigned_ = plain;
  unsigned_[0] = unsigned_[1] = 0;
  EXPECT_EQ(DecodeFile(slots, unsigned_), expected);
}

TEST(BmpFixtures, TruncatedFilesDecodeWhatTheyHold) {
  for (const char* name : {"im_v3_8rle", "im_v5_32", "im_core8", "im_v3_24", "im_v5_565"}) {
    const std::vector<uint8_t> whole = Load(std::string(name) + ".bmp");
    for (size_t size : {size_t{27}, size_t{60}, whole.size() / 2, whole.size() - 1}) {
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
      BufferSlots slots;
      DecodeFile(slots, cut);  // must stay inside the bytes; the sanitizer build checks it
    }
  }
}

}  // namespace
}  // namespace lumio
