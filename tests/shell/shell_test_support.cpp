// The shared pieces of the engine tests.
#include "base/byte_order.h"
#include "base/picture.h"
#include "settings/settings.h"
#include "shell/file_path.h"
#include "shell/slide_show.h"
#include "shell_test_support.h"

namespace lumio::test {

// Keeps position and size only, not the pixels. Present() detects a shown picture by this list
// growing.
void RecordingDisplay::DrawPicture(int x, int y, const uint8_t* workingImage) {
  const PictureView header(workingImage);
  pictures.push_back({x, y, header.Width(), header.Height()});
}

std::string SolidBmp(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
  const auto layout = PlanPicture(width, height, 24);
  // Zero-filled, so bytes the stride adds after a row's pixels stay zero: at width 3 the loop
  // writes 9 bytes per row.
  std::string bytes(layout->totalBytes, '\0');
  auto* block = reinterpret_cast<uint8_t*>(bytes.data());
  WritePictureHeaders(block, *layout, width, height, 24);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = block + layout->pixelOffset + static_cast<size_t>(y) * layout->stride;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = blue;
      row[3 * x + 1] = green;
      row[3 * x + 2] = red;
    }
  }
  return bytes;
}

std::string NumberedName(const char* prefix, int number, const char* suffix) {
  std::string name(prefix);
  name += std::to_string(number);
  name += suffix;
  return name;
}

// Names come in the order the platform lists them, unsorted, so tests can tell which file the show
// reaches first. Without a search the list is empty.
std::vector<std::string> SearchOrder(Platform& platform, const std::string& folder) {
  std::vector<std::string> names;
  auto search = platform.StartFolderSearch(SearchPattern(folder));
  FolderEntry entry;
  while (search && search->Next(entry)) {
    if (!entry.isDirectory) names.push_back(entry.name);
  }
  return names;
}

SaverHarness::SaverHarness()
    : system(MakeSystemPlatform(windows.Native())), clock(*system) {
  // Both paths name the same folder. Keys must be written before Create(), which loads them.
  SetKey("path1", pictures.Native());
  SetKey("path2", pictures.Native());
  SetKey("interval", 0);
}

void SaverHarness::SetKey(const std::string& key, const std::string& value) {
  clock.WriteProfileText(kSettingsSection, key, value, kSettingsFile);
}

int SaverHarness::ReadKey(const std::string& key, int fallback) {
  return clock.ReadProfileInt(kSettingsSection, key, fallback, kSettingsFile);
}

// Replaces any earlier context, so references from a previous call become invalid. The output is
// attached before OnSaverCreate runs.
SaverContext& SaverHarness::Create(int width, int height) {
  ctx = std::make_unique<SaverContext>(clock);
  AttachOutput(ctx->outputs.front(), &display, &presenter, width, height);
  LoadSettings(clock, loaded);
  OnSaverCreate(*ctx, loaded);
  return *ctx;
}

void SaverHarness::Destroy() { SaveAfterRun(clock, loaded, OnSaverDestroy(*ctx)); }

// The settings are taken by value: the report is merged into a copy, and the caller's loaded
// settings keep their values.
void SaveAfterRun(Platform& platform, Settings settings, const ShowReport& report) {
  RecordShowReport(report, settings);
  SaveSettings(platform, settings);
}

// May return fewer texts than asked for, when maxTicks runs out or the idle icon appears. A tick
// that draws several pictures adds one text.
std::vector<std::string> SaverHarness::Present(int count, int maxTicks) {
  std::vector<std::string> shown;
  for (int tick = 0; tick < maxTicks && static_cast<int>(shown.size()) < count; ++tick) {
    const size_t before = display.pictures.size();
    SlideShowTick(*ctx);
    if (display.pictures.size() > before) shown.push_back(ctx->settings.last);
    // Tested after recording, so a picture drawn in this same tick still counts; the clock is then
    // left where it is.
    if (IsShowingIdleIcon(*ctx)) break;
    clock.Advance(50);
  }
  return shown;
}

}  // namespace lumio::test
