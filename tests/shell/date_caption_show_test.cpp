// The show's date caption ("name" 2): the Exif date taken of JPEG and TIFF files, else the
// file's modification time, and the file name; the saved last-file text is still the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/slide_show.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// Records the caption of every presented picture.
class CaptionPresenter : public Presenter {
 public:
  bool Prepare(const uint8_t*, OutputArea&) override { return true; }
  bool Present(const uint8_t*, OutputArea&, bool showName, std::string_view text) override {
    captions.push_back(showName ? std::string(text) : "(none)");
    return true;
  }
  std::vector<std::string> captions;
};

std::string Fixture(const char* relative) {
  return ReadFileBytes(std::string(LUMIO_FIXTURES) + "/" + relative);
}

// Sets the file's modification time to the instant of a UTC calendar time and answers that
// instant in local time as the caption writes it.
std::string SetModified(const std::string& path, std::chrono::sys_seconds when) {
  using namespace std::chrono;
  std::filesystem::last_write_time(std::filesystem::u8path(path),
                                   file_clock::from_sys(when));
  const std::time_t t = system_clock::to_time_t(when);
  const std::tm* local = std::localtime(&t);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local->tm_year + 1900,
                local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min);
  return text;
}

std::vector<std::string> RunShow(SaverHarness& h, int name, int pictures) {
  CaptionPresenter presenter;
  h.SetKey("name", name);
  h.SetKey("interval", 0);
  SaverContext& ctx = h.Create();
  ctx.outputs.front().presenter = &presenter;
  for (int tick = 0; tick < 400 && static_cast<int>(presenter.captions.size()) < pictures; ++tick) {
    SlideShowTick(ctx);
    h.clock.Advance(kTickPeriodMs);
  }
  // The folder search's order is the system's: compared by file name, the caption's end.
  std::vector<std::string> captions = presenter.captions;
  std::sort(captions.begin(), captions.end(), [](const std::string& a, const std::string& b) {
    return a.substr(a.rfind(' ') + 1) < b.substr(b.rfind(' ') + 1);
  });
  return captions;
}

TEST(DateCaptionShow, ExifDateOfJpegAndTiffElseTheFileTimeThenTheFileName) {
  using namespace std::chrono;
  SaverHarness h;
  h.pictures.Write("a.jpg", Fixture("exif/orientation_1.jpg"));  // 2021:07:14 09:30:05
  h.pictures.Write("b.tif", Fixture("exif/dated.tif"));          // 2026:12:24 18:03:07
  // No date in the Exif block, and no Exif block at all: the file's time.
  const std::string undated = h.pictures.Write("c.jpg", Fixture("exif/orientation_9.jpg"));
  const std::string bmp = h.pictures.Write("d.bmp", SolidBmp(4, 4));
  const std::string cTime = SetModified(undated, sys_days{2020y / 2 / 29} + 13h + 45min + 30s);
  const std::string dTime = SetModified(bmp, sys_days{1999y / 12 / 31} + 23h + 59min);
  // The Exif date wins over the file's own time.
  SetModified(h.pictures.Native() + "/a.jpg", sys_days{2010y / 1 / 1});

  EXPECT_EQ(RunShow(h, 2, 4),
            (std::vector<std::string>{"2021-07-14 09:30  a.jpg", "2026-12-24 18:03  b.tif",
                                      cTime + "  c.jpg", dTime + "  d.bmp"}));
}

TEST(DateCaptionShow, NameOneKeepsTheLastFileTextAndTwoSavesThePath) {
  SaverHarness h;
  h.pictures.Write("a.jpg", Fixture("exif/orientation_1.jpg"));
  const std::vector<std::string> withPath = RunShow(h, 1, 1);
  ASSERT_EQ(withPath.size(), 1u);
  EXPECT_EQ(withPath[0], h.ctx->settings.last);
  EXPECT_NE(withPath[0].find(h.pictures.Native()), std::string::npos);

  RunShow(h, 2, 1);
  EXPECT_NE(h.ctx->settings.last.find(h.pictures.Native()), std::string::npos);
  EXPECT_EQ(RunShow(h, 0, 1), (std::vector<std::string>{"(none)"}));
}

}  // namespace
}  // namespace lumio::test
