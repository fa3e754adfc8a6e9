// The Exif reader over exiftool's files and over hand-made blocks that are damaged, cut short
// or loop back on themselves, and the JPEG walk that finds the block.
#include <gtest/gtest.h>

#include <string>

#include "base/exif.h"
#include "codecs/jpeg/jpeg_exif.h"
#include "jpeg_test_support.h"

namespace lumio::test {
namespace {

Bytes ExifFixture(const std::string& name) {
  return ReadBytes(std::string(LUMIO_FIXTURES) + "/exif/" + name);
}

TEST(JpegExif, ExiftoolFilesGiveTheirOrientationAndDate) {
  struct Case {
    const char* file;
    int orientation;
    const char* date;
  };
  const Case cases[] = {
      {"orientation_1.jpg", 1, "2021:07:14 09:30:05"},
      {"orientation_2.jpg", 2, "2021:07:14 09:30:05"},
      {"orientation_3.jpg", 3, "2021:07:14 09:30:05"},
      {"orientation_4.jpg", 4, "2021:07:14 09:30:05"},
      {"orientation_5.jpg", 5, "2021:07:14 09:30:05"},
      {"orientation_6.jpg", 6, "2021:07:14 09:30:05"},
      {"orientation_7.jpg", 7, "2021:07:14 09:30:05"},
      {"orientation_8.jpg", 8, "2021:07:14 09:30:05"},
      {"orientation_6_intel.jpg", 6, "1999:12:31 23:59:58"},  // little-endian
      {"orientation_9.jpg", 1, ""},                           // outside 1 to 8: as stored
      {"orientation_cut.jpg", 1, ""},  // block ends after the directory's entry count
  };
  for (const Case& c : cases) {
    const ExifFacts facts = ReadJpegExif(ExifFixture(c.file));
    EXPECT_EQ(facts.orientation, c.orientation) << c.file;
    EXPECT_EQ(facts.DateTimeOriginal(), c.date) << c.file;
  }
  EXPECT_EQ(ReadJpegExif(Fixture("420_17x9_base.jpg")).orientation, kOrientationAsStored);
}

TEST(JpegExif, TheWalkFindsTheExifSegmentBeforeTheFirstScanOnly) {
  const Bytes exif = ExifFixture("orientation_6.jpg");
  const size_t app1 = FindMarker(exif, 0xE1);
  const Bytes segment(exif.begin() + app1, exif.begin() + app1 + SegmentSize(exif, app1));
  const Bytes plain = Fixture("420_17x9_base.jpg");
  const Bytes xmp = Segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0});
  // Behind another APP1 segment, after a 128-byte prefix.
  EXPECT_EQ(ReadJpegExif(Insert(Insert(plain, 2, segment), 2, xmp)).orientation, 6);
  // Behind fill bytes, which the decoder's walk does not pass over either: the file is not
  // shown, and its block is not looked for.
  EXPECT_EQ(ReadJpegExif(Insert(plain, 2, Concat({0xFF, 0xFF}, segment))).orientation, 1);
  EXPECT_EQ(ReadJpegExif(Concat(Bytes(128, 0), Insert(plain, 2, segment))).orientation, 6);
  // After the scan header, or after a 130-byte prefix, it is not looked for.
  EXPECT_EQ(ReadJpegExif(Insert(plain, FindMarker(plain, 0xDA) + SegmentSize(plain,
                                                   FindMarker(plain, 0xDA)), segment))
                .orientation,
            1);
  EXPECT_EQ(ReadJpegExif(Concat(Bytes(130, 0), Insert(plain, 2, segment))).orientation, 1);
  // Every cut of the file ends the walk with the facts it still holds.
  for (size_t size = 0; size < exif.size(); ++size) {
    const ExifFacts facts = ReadJpegExif({exif.data(), size});
    EXPECT_TRUE(facts.orientation == 1 || facts.orientation == 6) << size;
  }
}

// A big-endian block: header, then the first directory at offset 8.
Bytes Tiff(std::initializer_list<uint8_t> after) {
  static constexpr uint8_t kHeader[8] = {'M', 'M', 0, 42, 0, 0, 0, 8};
  Bytes b(sizeof kHeader + after.size());
  std::copy(kHeader, kHeader + sizeof kHeader, b.begin());
  std::copy(after.begin(), after.end(), b.begin() + sizeof kHeader);
  return b;
}

TEST(JpegExif, DamagedBlocksAreAsStored) {
  struct Case {
    const char* what;
    Bytes tiff;
    int orientation;
    const char* date;
  };
  const Case cases[] = {
      {"orientation 3 as a SHORT", Tiff({0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0}), 3, ""},
      {"orientation 5 as a LONG", Tiff({0, 1, 0x01, 0x12, 0, 4, 0, 0, 0, 1, 0, 0, 0, 5}), 5, ""},
      {"orientation 0", Tiff({0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0}), 1, ""},
      {"orientation as text", Tiff({0, 1, 0x01, 0x12, 0, 2, 0, 0, 0, 1, 0, 3, 0, 0}), 1, ""},
      {"no values", Tiff({0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0}), 1, ""},
      {"65535 entries, one there", Tiff({0xFF, 0xFF, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0}), 3,
       ""},
      {"directory past the end", {'M', 'M', 0, 42, 0xFF, 0xFF, 0xFF, 0xF0}, 1, ""},
      {"not 42", {'M', 'M', 0, 43, 0, 0, 0, 8, 0, 0}, 1, ""},
      {"no byte order", {'M', 'I', 0, 42, 0, 0, 0, 8, 0, 0}, 1, ""},
      // The Exif directory is the first one again: it is read once, without a date.
      {"Exif directory looping back",
       Tiff({0, 2, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0, 0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0,
             8}),
       8, ""},
      // An Exif directory holding a four-byte date in the entry, then one with a control byte.
      {"short date in the entry",
       Tiff({0, 1, 0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 1, 0x90, 0x03, 0, 2,
             0, 0, 0, 4, '2', '0', '2', 0}),
       1, "202"},
      {"date with a control byte",
       Tiff({0, 1, 0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 1, 0x90, 0x03, 0, 2,
             0, 0, 0, 4, '2', '\n', '2', 0}),
       1, ""},
      {"date past the end",
       Tiff({0, 1, 0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 1, 0x90, 0x03, 0, 2,
             0, 0, 0, 20, 0x7F, 0, 0, 0}),
       1, ""},
  };
  for (const Case& c : cases) {
    const ExifFacts facts = ReadExifTiff(c.tiff);
    EXPECT_EQ(facts.orientation, c.orientation) << c.what;
    EXPECT_EQ(facts.DateTimeOriginal(), c.date) << c.what;
  }
  // The APP1 payload's own mark.
  Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
  const Bytes three = cases[0].tiff;
  payload.insert(payload.end(), three.begin(), three.end());
  EXPECT_EQ(ReadExifPayload(payload).orientation, 3);
  payload[5] = 1;
  EXPECT_EQ(ReadExifPayload(payload).orientation, 1);
}

}  // namespace
}  // namespace lumio::test
