// Shared pieces of the engine tests: a display that records what was drawn, tiny pictures
// written as files, the order in which the system's folder search lists a folder, and a
// saver set up over real temporary folders with a clock the test moves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "present/gdi_presenter.h"
#include "shell/saver_context.h"
#include "shell/slide_show.h"
#include "support/test_platform.h"

namespace lumio::test {

struct DrawnAt {
  int x = 0, y = 0;
  int width = 0, height = 0;  // of a drawn picture; 0 for the icon
};

class RecordingDisplay : public Display {
 public:
  void FillBlack(const Rect& rect) override { fills.push_back(rect); }
  void DrawPicture(int x, int y, const uint8_t* workingImage) override;
  void DrawPictureArea(int, int, const uint8_t*, const Rect& area) override {
    pictureAreas.push_back(area);
  }
  void DrawIcon(int x, int y) override { icons.push_back({x, y}); }
  TextSize MeasureText(std::string_view) override { return {8, 8}; }
  void WriteText(int, int, std::string_view) override {}
  int BitsPerPixel() override { return 32; }

  std::vector<Rect> fills;
  std::vector<DrawnAt> pictures;
  std::vector<DrawnAt> icons;
  std::vector<Rect> pictureAreas;
};

// A 24-bit BMP file of width x height pixels, every pixel blue, green, red.
std::string SolidBmp(int width, int height, uint8_t blue = 0, uint8_t green = 0,
                     uint8_t red = 0);

// prefix, the number and suffix: "p3.bmp".
std::string NumberedName(const char* prefix, int number, const char* suffix);

// Names of the files (not folders) of folder in the order the platform's search lists them.
std::vector<std::string> SearchOrder(Platform& platform, const std::string& folder);

// The real folder search with extra entries (that need not exist) listed after the real ones.
class ExtraEntryPlatform : public ManualClockPlatform {
 public:
  using ManualClockPlatform::ManualClockPlatform;
  std::vector<FolderEntry> extra;
  std::vector<std::string> patterns;

  std::unique_ptr<FolderSearch> StartFolderSearch(std::string_view pattern) override {
    patterns.emplace_back(pattern);
    auto inner = ManualClockPlatform::StartFolderSearch(pattern);
    if (!inner) return nullptr;
    return std::make_unique<Search>(std::move(inner), patterns.size() == 1 ? extra : none_);
  }

 private:
  class Search : public FolderSearch {
   public:
    Search(std::unique_ptr<FolderSearch> inner, std::vector<FolderEntry> extra)
        : inner_(std::move(inner)), extra_(std::move(extra)) {}
    bool Next(FolderEntry& entry) override {
      if (inner_->Next(entry)) return true;
      if (next_ >= extra_.size()) return false;
      entry = extra_[next_++];
      return true;
    }

   private:
    std::unique_ptr<FolderSearch> inner_;
    std::vector<FolderEntry> extra_;
    size_t next_ = 0;
  };
  std::vector<FolderEntry> none_;
};

// A saver whose Windows directory and settings file are in one temporary folder and whose
// pictures are in another (path 1), on a 640 x 480 display.
class SaverHarness {
 public:
  SaverHarness();

  void SetKey(const std::string& key, const std::string& value);
  void SetKey(const std::string& key, int value) { SetKey(key, std::to_string(value)); }
  int ReadKey(const std::string& key, int fallback = -1);

  // A fresh context over the platform with the display attached, then the creation handling
  // with the settings loaded from the file.
  SaverContext& Create(int width = 640, int height = 480);
  // The destruction handling, then the settings saved with its report, as the saver does.
  void Destroy();

  // Ticks (moving the clock by 50 ms each) until count more pictures were presented or the
  // engine reached the idle icon or maxTicks passed; answers the last-file text of each one.
  std::vector<std::string> Present(int count, int maxTicks = 5000);

  TempFolder windows;
  TempFolder pictures;
  std::unique_ptr<Platform> system;
  ManualClockPlatform clock;
  RecordingDisplay display;
  DisplayPresenter presenter{display};
  Settings loaded;  // as Create loaded them
  std::unique_ptr<SaverContext> ctx;
};

// What the front ends do at the end of a run: the report recorded into the settings loaded at
// the start, which are then saved.
void SaveAfterRun(Platform& platform, Settings settings, const ShowReport& report);

}  // namespace lumio::test
