// The walk's probe and the display driver of Director files, on files in a temporary folder.
#include <gtest/gtest.h>

#include "base/picture.h"
#include "director_test_support.h"
#include "shell/display_drivers.h"
#include "shell/picture_probe.h"
#include "support/test_platform.h"

namespace lumio::test {
namespace {

class DirectorDriverTest : public ::testing::Test {
 protected:
  DirectorDriverTest()
      : platform_(MakeSystemPlatform(folder_.Native())), ctx_(std::make_unique<SaverContext>(*platform_)) {}

  int Probe(const std::string& name, const std::string& bytes, PictureFormat format) {
    ctx_->walk.currentFile = folder_.Write(name, bytes);
    return ProbePictureFile(*ctx_, format);
  }

  TempFolder folder_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<SaverContext> ctx_;
};

// A movie whose reading fails after its first member was recorded is turned away with nothing
// left open or pending.
TEST_F(DirectorDriverTest, FailureAfterSomeRecordsLeavesNothingPending) {
  const WrittenFile file = WriteDirectorFile(OneList({FlatMember(2, 2), FlatMember(3, 3)}));
  std::string bytes = file.bytes;
  bytes.replace(76 + 20 * file.memberSections[1] + 8, 4,
                U32Bytes(static_cast<uint32_t>(bytes.size()) - 2, false));
  EXPECT_EQ(Probe("a.dir", bytes, PictureFormat::DirectorMovie), kDirectorMemberUnreadable);
  EXPECT_EQ(FramesOf(ctx_->dispatch, PictureFormat::DirectorMovie)->count, 0);
  EXPECT_FALSE(ctx_->dispatch.directorMovie.file);

  // Read whole but without a bitmap member: turned away too.
  WrittenMember noData = FlatMember(1, 1);
  noData.hasBitmapData = false;
  EXPECT_EQ(Probe("b.dir", WriteDirectorFile(OneList({noData})).bytes, PictureFormat::DirectorMovie),
            kNoDirectorMembers);
  EXPECT_FALSE(ctx_->dispatch.directorMovie.file);
}

// Each record is a frame: its own colour table, a built-in palette for a cast's unlisted id,
// and the file closed by the release after the last one.
TEST_F(DirectorDriverTest, RecordsAreFramesWithTheirPalettes) {
  WrittenMember own = FlatMember(2, 1, 0);
  own.paletteId = 3;
  WrittenMember builtIn = FlatMember(2, 1, 1);
  builtIn.paletteId = -7;
  WrittenMember palette = FlatMember(1, 1);
  palette.colours = std::vector<uint32_t>{0xC0FFEE};
  DirectorFileLayout layout = OneList({own, builtIn, palette}, false);
  layout.littleEndian = true;
  ASSERT_EQ(Probe("c.cxt", WriteDirectorFile(layout).bytes, PictureFormat::DirectorCast), 0);
  EXPECT_EQ(FramesOf(ctx_->dispatch, PictureFormat::DirectorCast)->count, 3);
  EXPECT_EQ(ctx_->dispatch.directorCast.order, ByteOrder::Little);

  DecodedPicture d = DecodePictureOfFile(*ctx_, PictureFormat::DirectorCast, 1);
  ASSERT_EQ(d.result, 0);
  const uint8_t* entry = PictureHeader(d.picture).Palette();
  EXPECT_EQ(entry[2] << 16 | entry[1] << 8 | entry[0], 0xC0FFEE);
  d = DecodePictureOfFile(*ctx_, PictureFormat::DirectorCast, 2);
  ASSERT_EQ(d.result, 0);
  entry = PictureHeader(d.picture).Palette() + 4;
  EXPECT_EQ(entry[2] << 16 | entry[1] << 8 | entry[0], 0xFEFEFE);  // the cast's grey ramp
  ReleaseProbedFile(*ctx_);
  EXPECT_FALSE(ctx_->dispatch.directorCast.file);
  EXPECT_EQ(FramesOf(ctx_->dispatch, PictureFormat::DirectorCast)->count, 0);
}

}  // namespace
}  // namespace lumio::test
