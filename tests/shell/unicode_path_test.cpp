// Path texts in other scripts: the 259-character limit of the walk counts characters as the
// system does (UTF-16 units), not the bytes of their UTF-8 form.
#include <gtest/gtest.h>

#include "shell/file_path.h"
#include "shell/folder_walk.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

std::string Repeated(std::string_view text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(UnicodePathTest, TheWalkLimitCountsCharactersNotBytes) {
  SaverHarness h;
  ExtraEntryPlatform platform(*h.system);
  const std::string root = h.pictures.Native();
  const size_t room = 259 - root.size() - 1;  // characters that make a 259-character path
  const std::string fits = Repeated("\xE6\x97\xA5", room - 4) + ".bmp";        // 日日…日.bmp
  const std::string tooLong = Repeated("\xE6\x97\xA5", room - 3) + ".bmp";
  // An emoji is two units: one more pair than fits passes the limit.
  const std::string pairs = Repeated("\xF0\x9F\x8C\x9E", (room - 4) / 2 + 1) + ".bmp";
  platform.extra = {{tooLong, false}, {fits, false}, {pairs, false}};
  SaverContext ctx(platform);
  LoadSettings(platform, ctx.settings);
  ctx.settings.path1 = root;
  ChooseSearchPath(ctx);
  StartSearch(ctx);
  std::vector<std::string> accepted;
  for (int call = 0; call < 1000; ++call) {
    const int r = FindNextPictureFile(ctx);
    if (r == kWalkFinished) break;
    if (r == kWalkAccepted) accepted.push_back(ctx.walk.currentFile);
  }
  EXPECT_EQ(accepted, std::vector<std::string>{JoinPath(root, fits)});
  EXPECT_GT(JoinPath(root, fits).size(), 259u);  // far more bytes than characters
}

}  // namespace
}  // namespace lumio::test
