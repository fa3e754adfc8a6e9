// The settings beyond the saver's own keys, through the engine as it runs on a simulated clock:
// each at 0 (or empty) keeps the show as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/file_path.h"
#include "shell_test_support.h"

namespace lumio::test {
namespace {

// The picture paths of last-file texts (the path ends before the zoom caption's " x").
std::vector<std::string> PathsOf(const std::vector<std::string>& lastTexts) {
  std::vector<std::string> paths;
  for (const std::string& text : lastTexts) paths.push_back(text.substr(0, text.find(' ')));
  return paths;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A tree with folders users leave out beside their pictures, at several depths.
const char* const kExclusionTree[] = {
    "a.bmp",        "@eaDir/t.bmp",   "keep/b.bmp",    "keep/Thumbnails/c.bmp",
    "keep/deep/d.bmp", "keep/deep/PRIVATE/e.bmp", "dup1/f.bmp", "duplicates/g.bmp",
    "keep/deep/dup2/more/h.bmp",
};

TEST(ExcludeTest, MatchingFoldersAreNotEnteredAtAnyDepth) {
  struct Case {
    const char* exclude;
    std::vector<std::string> shown;  // relative to the root
  };
  const Case cases[] = {
      {"", {"a.bmp", "@eaDir/t.bmp", "keep/b.bmp", "keep/Thumbnails/c.bmp", "keep/deep/d.bmp",
            "keep/deep/PRIVATE/e.bmp", "dup1/f.bmp", "duplicates/g.bmp",
            "keep/deep/dup2/more/h.bmp"}},
      {"@eaDir; thumb*;priv?te;dup?",
       {"a.bmp", "keep/b.bmp", "keep/deep/d.bmp", "duplicates/g.bmp"}},
      {"keep", {"a.bmp", "@eaDir/t.bmp", "dup1/f.bmp", "duplicates/g.bmp"}},
      {"more", {"a.bmp", "@eaDir/t.bmp", "keep/b.bmp", "keep/Thumbnails/c.bmp",
                "keep/deep/d.bmp", "keep/deep/PRIVATE/e.bmp", "dup1/f.bmp",
                "duplicates/g.bmp"}},
  };
  for (const Case& c : cases) {
    SaverHarness h;
    for (const char* name : kExclusionTree) h.pictures.Write(name, SolidBmp(2, 2));
    h.SetKey("interval", 0);
    h.SetKey("exclude", c.exclude);
    h.Create();
    const std::vector<std::string> shown = PathsOf(h.Present(20));
    std::vector<std::string> expected;
    for (const std::string& name : c.shown) {
      std::string path = h.pictures.Native();
      size_t from = 0;
      for (size_t slash; (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
        path = JoinPath(path, name.substr(from, slash - from));
      expected.push_back(JoinPath(path, name.substr(from)));
    }
    EXPECT_EQ(Sorted(shown), Sorted(expected)) << c.exclude;
  }
}

// A continued show over a tree with folders left out passes over the saved count of pictures
// of the same walk, and the count saved at the end is that walk's.
TEST(ExcludeTest, TheSavedCountAndContinuedAgreeWithTheExclusion) {
  SaverHarness h;
  for (const char* name : kExclusionTree) h.pictures.Write(name, SolidBmp(2, 2));
  h.SetKey("interval", 0);
  h.SetKey("exclude", "@eaDir;thumb*;priv?te;dup?");
  h.Create();
  const std::vector<std::string> whole = h.Present(20);
  ASSERT_EQ(whole.size(), 4u);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 4);

  h.SetKey("continued", 1);
  h.SetKey("count1", 1);
  h.Create();
  const std::vector<std::string> rest = h.Present(20);
  EXPECT_EQ(rest, std::vector<std::string>(whole.begin() + 1, whole.end()));
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 4);
  EXPECT_EQ(h.ReadKey("max"), 4);
}


// Pictures that fail to decode between good ones, in the order the folder search lists them.
struct FailingFolder {
  std::vector<std::string> order;  // every file's path
  std::vector<bool> fails;
};

FailingFolder WriteFailingFolder(SaverHarness& h) {
  h.pictures.Write("p1.bmp", SolidBmp(4, 4));
  h.pictures.Write("p2.bmp", "not a picture");
  h.pictures.Write("p3.bmp", SolidBmp(4, 4));
  h.pictures.Write("p4.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x02", 6));  // cut after SOF
  h.pictures.Write("p5.bmp", SolidBmp(4, 4));
  FailingFolder folder;
  for (const std::string& name : SearchOrder(h.clock, h.pictures.Native())) {
    folder.order.push_back(JoinPath(h.pictures.Native(), name));
    folder.fails.push_back(name == "p2.bmp" || name == "p4.jpg");
  }
  return folder;
}

TEST(SkipFailedTest, FailedFilesArePassedOverWithoutAnIntervalOfTheirOwn) {
  for (const int skipFailed : {0, 1}) {
    SaverHarness h;
    const FailingFolder folder = WriteFailingFolder(h);
    h.SetKey("interval", 1);
    h.SetKey("skipfailed", skipFailed);
    SaverContext& ctx = h.Create();
    std::vector<std::string> shown;
    std::vector<uint32_t> shownAt;
    for (int tick = 0; tick < 1000 && !IsShowingIdleIcon(ctx); ++tick, h.clock.Advance(50)) {
      const size_t before = h.display.pictures.size();
      SlideShowTick(ctx);
      if (h.display.pictures.size() == before) continue;
      shown.push_back(ctx.settings.last.substr(0, ctx.settings.last.find(' ')));
      shownAt.push_back(h.clock.TickCount());
    }
    std::vector<std::string> expected;
    for (size_t i = 0; i < folder.order.size(); ++i) {
      if (!skipFailed || !folder.fails[i]) expected.push_back(folder.order[i]);
    }
    EXPECT_EQ(shown, expected) << skipFailed;
    // Every picture on screen had its interval, and only that: no black interval for a
    // failed file.
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_EQ(shownAt[i] - shownAt[i - 1], 1000u);
    h.Destroy();
    EXPECT_EQ(h.ReadKey("count1"), 5) << skipFailed;  // failed files count as passed
    EXPECT_EQ(h.ReadKey("max"), 5) << skipFailed;
  }
}

// A continued show passes over the saved count, then over the failed files after it.
TEST(SkipFailedTest, AContinuedShowPassesOverTheFailedFilesAfterTheSavedCount) {
  SaverHarness h;
  const FailingFolder folder = WriteFailingFolder(h);
  size_t firstFailed = 0;
  while (!folder.fails[firstFailed]) ++firstFailed;
  h.SetKey("skipfailed", 1);
  h.SetKey("continued", 1);
  h.SetKey("count1", static_cast<int>(firstFailed));
  h.Create();
  const std::vector<std::string> shown = PathsOf(h.Present(1));
  ASSERT_EQ(shown.size(), 1u);
  size_t next = firstFailed;
  while (folder.fails[next]) ++next;
  EXPECT_EQ(shown[0], folder.order[next]);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), static_cast<int>(next + 1));
}

}  // namespace
}  // namespace lumio::test

namespace lumio::test {
namespace {

// Pictures in folders of 100, and a show that repeats with no interval.
void WriteLibrary(SaverHarness& h, int pictures) {
  for (int i = 0; i < pictures; ++i) {
    h.pictures.Write(NumberedName("d", i / 100, "/") + NumberedName("p", i, ".bmp"),
                     SolidBmp(2, 2));
  }
  h.SetKey("interval", 0);
  h.SetKey("order", 1);
  h.SetKey("repeat", 1);
}

TEST(ShuffleTest, EveryPictureOnceAPassAndEveryPassInAnotherOrder) {
  SaverHarness h;
  constexpr int kPictures = 1000, kPasses = 20;
  WriteLibrary(h, kPictures);
  h.Create();
  std::vector<std::string> walkOrder;
  std::set<std::vector<std::string>> orders;
  for (int pass = 0; pass < kPasses; ++pass) {
    const std::vector<std::string> shown = PathsOf(h.Present(kPictures, kPictures * 4));
    ASSERT_EQ(shown.size(), static_cast<size_t>(kPictures)) << pass;
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(),
              static_cast<size_t>(kPictures))
        << "a picture twice in pass " << pass;
    if (pass == 0) {
      walkOrder = Sorted(shown);
      EXPECT_NE(shown, walkOrder);
    }
    EXPECT_EQ(Sorted(shown), walkOrder) << pass;
    orders.insert(shown);
  }
  EXPECT_EQ(orders.size(), static_cast<size_t>(kPasses));
}

TEST(ShuffleTest, AContinuedRunResumesTheSameOrderWhereItStopped) {
  SaverHarness h;
  WriteLibrary(h, 300);
  h.SetKey("repeat", 0);
  h.Create();
  const std::vector<std::string> first = h.Present(120);
  ASSERT_EQ(first.size(), 120u);
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 120);
  const int seed = h.ReadKey("seed");
  EXPECT_GT(seed, 0);

  h.SetKey("continued", 1);
  h.SetKey("count1", 100);
  h.Create();
  const std::vector<std::string> resumed = h.Present(20);
  EXPECT_EQ(resumed, std::vector<std::string>(first.begin() + 100, first.end()));
  h.Destroy();
  EXPECT_EQ(h.ReadKey("count1"), 120);
  EXPECT_EQ(h.ReadKey("seed"), seed);  // still the same pass

  // Without "continued" a run draws an order of its own.
  h.SetKey("continued", 0);
  h.clock.Advance(12345);
  h.Create();
  EXPECT_NE(h.Present(120), first);
}

// The frames of a GIF stay in their order, as one entry of the pass; the switches and the
// folders left out decide what is in it.
TEST(ShuffleTest, AMultiPictureFileIsOneEntryAndTheWalkRulesDecideThePass) {
  SaverHarness h;
  WriteLibrary(h, 30);
  h.pictures.Write("d0/three.gif", ReadFileBytes(std::string(LUMIO_FIXTURES) +
                                                 "/shell/three_images.gif"));
  h.pictures.Write("d0/off.b", SolidBmp(2, 2));      // "b" is off by default
  h.pictures.Write("thumbs/t.bmp", SolidBmp(2, 2));  // left out
  h.SetKey("exclude", "thumb*");
  h.SetKey("repeat", 0);
  h.Create();
  const std::vector<std::string> shown = h.Present(100);
  ASSERT_EQ(shown.size(), 33u);
  const auto gif = std::find_if(shown.begin(), shown.end(), [](const std::string& text) {
    return text.find("three.gif") != std::string::npos;
  });
  ASSERT_LE(gif + 3, shown.end());
  EXPECT_NE(gif[0].find(" 1/3"), std::string::npos) << gif[0];
  EXPECT_NE(gif[1].find(" 2/3"), std::string::npos) << gif[1];
  EXPECT_NE(gif[2].find(" 3/3"), std::string::npos) << gif[2];
}

}  // namespace
}  // namespace lumio::test
