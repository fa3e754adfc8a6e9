// The folder walk over real temporary folder trees.
#include "shell/folder_walk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/file_path.h"
#include "shell/next_picture.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// Walks the whole root of path 1 and answers the accepted files in order.
std::vector<std::string> WalkAll(SaverContext& ctx) {
  // Calls the walk directly instead of NextPicture, so no picture is decoded and files holding
  // just "x" are enough for most formats.
  ChooseSearchPath(ctx);
  StartSearch(ctx);
  std::vector<std::string> accepted;
  // The bound turns a walk that never ends into a test failure instead of a hang. Results other
  // than accepted and finished are ignored, and the next call goes on from there.
  for (int call = 0; call < 100000; ++call) {
    const int r = FindNextPictureFile(ctx);
    if (r == kWalkFinished) return accepted;
    if (r == kWalkAccepted) accepted.push_back(ctx.walk.currentFile);
  }
  ADD_FAILURE() << "the walk did not finish";
  return accepted;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(FolderWalkTest, FoldersBeginningWithADotAreNeverEntered) {
  SaverHarness h;
  h.pictures.Write("a.bmp", "x");
  h.pictures.Write(".hidden/in.bmp", "x");
  // Not just "." and ".." are left out: the first character alone decides, so "..odd" is skipped
  // like ".hidden".
  h.pictures.Write("..odd/in.bmp", "x");
  h.pictures.Write("sub/b.bmp", "x");
  const std::string root = h.pictures.Native();
  EXPECT_EQ(Sorted(WalkAll(h.Create())),
            Sorted({JoinPath(root, "a.bmp"), JoinPath(JoinPath(root, "sub"), "b.bmp")}));
}

TEST(FolderWalkTest, SubZeroEntersNoSubfolder) {
  SaverHarness h;
  h.pictures.Write("a.bmp", "x");
  h.pictures.Write("sub/b.bmp", "x");
  h.SetKey("sub1", 0);
  EXPECT_EQ(WalkAll(h.Create()), std::vector<std::string>{JoinPath(h.pictures.Native(), "a.bmp")});
}

TEST(FolderWalkTest, ExtensionsMatchWholeAndIgnoringCase) {
  SaverHarness h;
  // The near misses show the limits: a longer ending such as ".jpgx" does not match, "bmp" has no
  // extension at all, and in "x.bmp.txt" only the last one counts.
  for (const char* name : {"PHOTO.JPG", "photo.jpeg", "photo.jpgx", "PHOTO.TIF", "photo.tiff",
                           "photo.tif2", "Mixed.BmP", "bmp", "x.bmp.txt"}) {
    h.pictures.Write(name, "x");
  }
  const std::string root = h.pictures.Native();
  EXPECT_EQ(Sorted(WalkAll(h.Create())),
            Sorted({JoinPath(root, "Mixed.BmP"), JoinPath(root, "PHOTO.JPG"),
                    JoinPath(root, "photo.jpeg"), JoinPath(root, "PHOTO.TIF"),
                    JoinPath(root, "photo.tiff")}));
}

TEST(FolderWalkTest, EachBmpFamilyExtensionNeedsItsOwnSwitch) {
  const char* keys[] = {"bmp", "b", "glt", "ibm", "amp", "dib", "rle"};
  for (const char* on : keys) {
    SaverHarness h;
    for (const char* key : keys) {
      h.pictures.Write(std::string("f.") + key, "x");
      // Every switch is written, the other six as 0, so the result does not depend on their
      // defaults.
      h.SetKey(key, std::string(key) == on ? 1 : 0);
    }
    EXPECT_EQ(WalkAll(h.Create()),
              std::vector<std::string>{JoinPath(h.pictures.Native(), std::string("f.") + on)})
        << on;
  }
}

TEST(FolderWalkTest, PhotoCdFilesTooShortOrUnmarkedAreTurnedAwayAndClosed) {
  struct Case {
    size_t size;
    bool firstBytesRead;
  };
  // One byte below the shortest pack is refused by length alone, and the File slot stays empty. At
  // exactly 786432 bytes the beginning is read into that slot, and the zeros are then refused for
  // lacking the mark. The file must be closed either way.
  for (const Case& c : {Case{786431, false}, Case{786432, true}}) {
    SaverHarness h;
    h.pictures.Write("plain.pcd", std::string(c.size, '\0'));
    SaverContext& ctx = h.Create();
    EXPECT_TRUE(WalkAll(ctx).empty()) << c.size;
    EXPECT_EQ(ctx.slots.GetSlot(SlotId::File, 0) != nullptr, c.firstBytesRead) << c.size;
    EXPECT_EQ(ctx.dispatch.photoCd.file, nullptr) << c.size;
  }
}

TEST(FolderWalkTest, BExtensionDefaultsToOff) {
  SaverHarness h;
  h.pictures.Write("x.b", "x");
  EXPECT_TRUE(WalkAll(h.Create()).empty());
}

// The depth-first order: a folder's entries in the order its search lists them, each
// subfolder's content where its entry is met.
void ExpectedOrder(Platform& platform, const std::string& folder, std::vector<std::string>& out) {
  // A plain recursion serves as the model for the walk. Each folder's search stays open while its
  // subfolders are listed, so the listing resumes after the entry that led down.
  auto search = platform.StartFolderSearch(SearchPattern(folder));
  FolderEntry entry;
  while (search && search->Next(entry)) {
    if (!entry.isDirectory) {
      // Skipping names with a leading dot follows the walk's rule and also keeps "." and ".." from
      // recursing without end.
      out.push_back(JoinPath(folder, entry.name));
    } else if (entry.name[0] != '.') {
      ExpectedOrder(platform, JoinPath(folder, entry.name), out);
    }
  }
}

TEST(FolderWalkTest, ATreeFiveFoldersDeepIsWalkedInDepthFirstOrder) {
  SaverHarness h;
  std::string folder;
  for (const char* level : {"a", "b", "c", "d", "e"}) {
    folder += level;
    for (int i = 0; i < 3; ++i) h.pictures.Write(folder + "/" + level + std::to_string(i) + ".bmp", "x");
    // The side folder is a sibling of the one leading deeper, so the walk must come back up and
    // continue the parent's listing to find its file.
    h.pictures.Write(folder + "-side/" + level + ".bmp", "x");
    folder += "/";
  }
  h.pictures.Write("top.bmp", "x");
  std::vector<std::string> expected;
  ExpectedOrder(h.clock, h.pictures.Native(), expected);
  // Five levels with three files and one side file each make 20, and top.bmp is the last; a model
  // that missed a folder would be noticed here.
  ASSERT_EQ(expected.size(), 21u);
  EXPECT_EQ(WalkAll(h.Create()), expected);
}

TEST(FolderWalkTest, FoldersBeyondThirtyTwoLevelsArePassedOver) {
  SaverHarness h;
  std::string folder;
  // Files lie at depths 0 to 40, 41 in all, of which the walk may accept the 32 at depths 0 to 31.
  for (int depth = 0; depth <= 40; ++depth) {
    h.pictures.Write(folder + "f.bmp", "x");
    folder += "d/";
  }
  SaverContext& ctx = h.Create();
  const std::vector<std::string> accepted = WalkAll(ctx);
  // The root is level 0, the deepest folder entered is level 31.
  std::vector<std::string> expected;
  std::string folderPath = h.pictures.Native();
  for (int depth = 0; depth < 32; ++depth) {
    expected.push_back(JoinPath(folderPath, "f.bmp"));
    folderPath = JoinPath(folderPath, "d");
  }
  EXPECT_EQ(Sorted(accepted), Sorted(expected));
  // Back at the root's level: the refused folder at depth 32 did not upset the way up.
  EXPECT_EQ(ctx.walk.level, 0);
}

TEST(FolderWalkTest, PathsLongerThan259CharactersArePassedOver) {
  SaverHarness h;
  ExtraEntryPlatform platform(*h.system);
  const std::string root = h.pictures.Native();
  // With a root of 20 characters room is 238: fits has 234 + 4 characters and makes a path of 259,
  // tooLong makes 260. The folder's own path would have 256, and the search pattern adds four
  // more.
  const size_t room = 259 - root.size() - 1;  // name length that makes a 259-character path
  const std::string fits = std::string(room - 4, 'n') + ".bmp";
  const std::string tooLong = std::string(room - 3, 'n') + ".bmp";
  const std::string folderTooLong(room - 3, 'f');  // its pattern would be 260 characters
  platform.extra = {{tooLong, false}, {fits, false}, {folderTooLong, true}};
  SaverContext ctx(platform);
  LoadSettings(platform, ctx.settings);
  ctx.settings.path1 = root;
  EXPECT_EQ(WalkAll(ctx), std::vector<std::string>{JoinPath(root, fits)});
  EXPECT_EQ(JoinPath(root, fits).size(), 259u);
  // The platform notes the pattern of each search started, and the only one is the root's.
  EXPECT_EQ(platform.patterns.size(), 1u);  // the long folder was never searched
}

TEST(FolderWalkTest, TenRejectionsEndTheStepAndTheCountCarriesAcrossSteps) {
  SaverHarness h;
  for (int i = 0; i < 25; ++i) h.pictures.Write(NumberedName("note", i, ".txt"), "x");
  int entries = 0;  // every entry turned away, "." and ".." included where listed
  auto search = h.clock.StartFolderSearch(SearchPattern(h.pictures.Native()));
  for (FolderEntry e; search->Next(e);) ++entries;
  search.reset();

  SaverContext& ctx = h.Create();
  ChooseSearchPath(ctx);
  StartSearch(ctx);
  // With 27 entries, for example, two steps turn away ten each, and the third ends the walk with
  // rejections at 7: the count starts again after each full ten.
  for (int i = 0; i < entries / 10; ++i) EXPECT_EQ(NextPicture(ctx), kTurnedAwayTen) << i;
  EXPECT_EQ(NextPicture(ctx), kShowFinished);
  EXPECT_EQ(ctx.engine.rejections, entries % 10);
  EXPECT_EQ(ctx.engine.found, 0);
}

}  // namespace
}  // namespace lumio::test
