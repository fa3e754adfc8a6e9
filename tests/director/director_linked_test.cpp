// Palettes from linked cast files, on real files in a temporary folder: the movie's members
// name a palette in another cast library, the library list names the file.
#include <gtest/gtest.h>

#include <map>

#include "codecs/director/director_linked.h"
#include "director_test_support.h"
#include "support/test_platform.h"

namespace lumio::test {
namespace {

// Counts how often each file is opened and how often any path is probed.
class CountingPlatform : public ManualClockPlatform {
 public:
  using ManualClockPlatform::ManualClockPlatform;
  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path) override {
    ++opens[std::string(path)];
    return ManualClockPlatform::OpenForReading(path);
  }
  bool Exists(std::string_view path) override {
    ++probes;
    return ManualClockPlatform::Exists(path);
  }
  std::map<std::string, int> opens;
  int probes = 0;
};

// A cast whose first member number is first, holding palette members (one colour each) at
// the given slots.
std::string PaletteCast(int first, std::map<int, uint32_t> palettes, bool littleEndian = false) {
  DirectorFileLayout layout;
  layout.movie = false;
  layout.littleEndian = littleEndian;
  layout.scoreOrder = std::vector<uint32_t>{static_cast<uint32_t>(first)};
  WrittenCastList list;
  int last = 0;
  for (const auto& [slot, colour] : palettes) last = std::max(last, slot);
  for (int slot = 0; slot <= last; ++slot) {
    if (!palettes.count(slot)) {
      list.slots.push_back(-1);
      continue;
    }
    WrittenMember m = FlatMember(1, 1);
    m.colours = std::vector<uint32_t>{palettes[slot], 0x00FF00};
    list.slots.push_back(static_cast<int>(layout.members.size()));
    layout.members.push_back(m);
  }
  layout.lists.push_back(list);
  return WriteDirectorFile(layout).bytes;
}

// A movie whose members use palette `paletteIds` of library `library`, its cast list naming
// the libraries (none: no library list).
std::string LinkingMovie(std::vector<int> paletteIds, std::optional<std::vector<std::string>> names,
                         int library = 0) {
  DirectorFileLayout layout;
  WrittenCastList list;
  list.libraries = names;
  for (int id : paletteIds) {
    WrittenMember m = FlatMember(2, 1, 1);
    m.paletteLibrary = library;
    m.paletteId = id;
    list.slots.push_back(static_cast<int>(layout.members.size()));
    layout.members.push_back(m);
  }
  layout.lists.push_back(list);
  return WriteDirectorFile(layout).bytes;
}

class DirectorLinkedTest : public ::testing::Test {
 protected:
  DirectorLinkedTest() : system_(MakeSystemPlatform(folder_.Native())), platform_(*system_) {}

  // Reads the movie at relative path and loads the palette of its record index.
  int Load(const std::string& relative, int index = 0) {
    const std::string path = folder_.Write(relative, movie_);
    MemoryFile file(reinterpret_cast<const uint8_t*>(movie_.data()), movie_.size());
    ReadResult r = ReadBytes(slots_, movie_, true);
    EXPECT_EQ(r.result, kDirectorOk);
    if (index >= r.count) return -1;
    return LoadLinkedColourTable(platform_, slots_, file, " ", r.order, r.records[index], path,
                                 cache_);
  }
  std::string Beside(const std::string& name) {
    return (folder_.Path() / "movies" / name).string();
  }

  TempFolder folder_;
  std::unique_ptr<Platform> system_;
  CountingPlatform platform_;
  BufferSlots slots_;
  LinkedColourTableCache cache_;
  std::string movie_;
};

TEST_F(DirectorLinkedTest, LibraryNameWithAMacintoshPath) {
  folder_.Write("movies/Colours.cst", PaletteCast(1, {{2, 0xA1B2C3}}));
  movie_ = LinkingMovie({3}, std::vector<std::string>{"Disk:Projects:Colours.cst"});
  ASSERT_EQ(Load("movies/m.dir"), kLinkedLoaded);
  EXPECT_EQ(cache_.table.Rgb(0), 0xA1B2C3u);
  EXPECT_EQ(cache_.table.Rgb(1), 0x00FF00u);
  EXPECT_EQ(cache_.path, Beside("Colours.cst"));
  EXPECT_EQ(cache_.library, 0);
  EXPECT_EQ(cache_.paletteId, 3);
}

TEST_F(DirectorLinkedTest, SharedCastFoundThroughTheExtensionAlternatives) {
  folder_.Write("movies/shared.cxt", PaletteCast(1, {{0, 0x445566}}, true));
  movie_ = LinkingMovie({1}, std::nullopt);
  ASSERT_EQ(Load("movies/m.dir"), kLinkedLoaded);
  EXPECT_EQ(cache_.table.Rgb(0), 0x445566u);
  EXPECT_EQ(cache_.path, Beside("shared.cxt"));
}

TEST_F(DirectorLinkedTest, CacheReadsTheLinkedFileOncePerPalette) {
  folder_.Write("movies/lib.cst", PaletteCast(1, {{0, 0x111111}, {1, 0x222222}}));
  movie_ = LinkingMovie({1, 1, 2}, std::vector<std::string>{"lib.cst"});
  const std::string lib = Beside("lib.cst");
  ASSERT_EQ(Load("movies/m.dir", 0), kLinkedLoaded);
  const int probes = platform_.probes;
  ASSERT_EQ(Load("movies/m.dir", 1), kLinkedLoaded);
  EXPECT_EQ(platform_.opens[lib], 1);
  EXPECT_EQ(platform_.probes, probes);  // the cache answers before any path is probed
  EXPECT_EQ(cache_.table.Rgb(0), 0x111111u);
  ASSERT_EQ(Load("movies/m.dir", 2), kLinkedLoaded);
  EXPECT_EQ(platform_.opens[lib], 2);
  EXPECT_EQ(cache_.table.Rgb(0), 0x222222u);
}

TEST_F(DirectorLinkedTest, FailedLoadClearsTheCache) {
  folder_.Write("movies/lib.cst", PaletteCast(10, {{0, 0x111111}}));
  movie_ = LinkingMovie({10, 3}, std::vector<std::string>{"lib.cst"});
  ASSERT_EQ(Load("movies/m.dir", 0), kLinkedLoaded);
  // A palette id of 3 where the first member number is 10.
  EXPECT_EQ(Load("movies/m.dir", 1), kLinkedPaletteBeforeFirst);
  EXPECT_TRUE(cache_.path.empty());
  EXPECT_EQ(cache_.library, -1);
  EXPECT_EQ(cache_.paletteId, 0);
}

// A file found through an alternative extension answers from the cache for the name asked for.
TEST_F(DirectorLinkedTest, CacheKeepsAFileFoundThroughAnAlternative) {
  folder_.Write("movies/shared.cst", PaletteCast(1, {{0, 0x445566}}));
  movie_ = LinkingMovie({1, 1}, std::nullopt);
  ASSERT_EQ(Load("movies/m.dir", 0), kLinkedLoaded);
  const int probes = platform_.probes;
  ASSERT_EQ(Load("movies/m.dir", 1), kLinkedLoaded);
  EXPECT_EQ(platform_.probes, probes);
  EXPECT_EQ(platform_.opens[Beside("shared.cst")], 1);
  EXPECT_EQ(cache_.table.Rgb(0), 0x445566u);
}

TEST_F(DirectorLinkedTest, ResultCodes) {
  folder_.Write("movies/lib.cst", PaletteCast(1, {{0, 0x111111}, {2, 0x333333}}));
  folder_.Write("movies/plain.cst", std::string(64, 'x'));
  folder_.Write("movies/folder.cst/inside", "");  // exists, but is no file to read
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int library, paletteId;
    int expected;
  };
  const Case cases[] = {
      {"library number equal to the count", {"lib.cst"}, 1, 1, kLibraryNumberTooLarge},
      {"empty name", {""}, 0, 1, kLibraryNameMissing},
      {"Unknown", {"Unknown"}, 0, 1, kLibraryUnknown},
      {"unknown in any case", {"uNKNOWN Library"}, 0, 1, kLibraryUnknown},
      {"missing file", {"other.cst"}, 0, 1, kLinkedFileMissing},
      {"a name that is a folder's parent", {"Disk:.."}, 0, 1, kLibraryNameMissing},
      {"a name ending in a separator", {"Disk:Projects:"}, 0, 1, kLibraryNameMissing},
      {"not a Director file", {"plain.cst"}, 0, 1, kDirectorWrongForm},
      {"a folder of that name", {"folder.cst"}, 0, 1, kDirectorHeaderUnreadable},
      {"no palette member with a colour table", {"lib.cst"}, 0, 2, kLinkedPaletteNotFound},
      {"second library", {"x.cst", "lib.cst"}, 1, 3, kLinkedLoaded},
  };
  for (const Case& c : cases) {
    movie_ = LinkingMovie({c.paletteId}, c.names, c.library);
    EXPECT_EQ(Load("movies/m.dir"), c.expected) << c.what;
  }
}

// A linked path longer than 259 characters counts as missing, even when such a file exists
// (POSIX file systems allow the path; the Windows ones under test do not).
#ifndef _WIN32
TEST_F(DirectorLinkedTest, PathBeyondItsTextCountsAsMissing) {
  const std::string name = std::string(259 - folder_.Native().size() - 8 - 4, 'n') + ".cst";
  folder_.Write("movies/" + name, PaletteCast(1, {{0, 0x111111}}));
  movie_ = LinkingMovie({1}, std::vector<std::string>{name});
  ASSERT_EQ(Load("movies/m.dir"), kLinkedLoaded);  // 259 characters fit
  folder_.Write("movies/x" + name, PaletteCast(1, {{0, 0x111111}}));
  movie_ = LinkingMovie({1}, std::vector<std::string>{"x" + name});
  EXPECT_EQ(Load("movies/m.dir"), kLinkedFileMissing);
}
#endif

TEST_F(DirectorLinkedTest, LibraryListThatCannotBeRead) {
  folder_.Write("movies/lib.cst", PaletteCast(1, {{0, 0x111111}}));
  movie_ = LinkingMovie({1}, std::vector<std::string>{"lib.cst"});
  const std::string path = folder_.Write("movies/m.dir", movie_);
  ReadResult r = ReadBytes(slots_, movie_, true);
  ASSERT_EQ(r.count, 1);
  BitmapMemberRecord record = r.records[0];
  record.libraryListLocation = static_cast<uint32_t>(movie_.size()) - 6;
  MemoryFile file(reinterpret_cast<const uint8_t*>(movie_.data()), movie_.size());
  EXPECT_EQ(LoadLinkedColourTable(platform_, slots_, file, " ", r.order, record, path, cache_),
            kLibraryListUnreadable);
}

// Names read from a file never lead out of the movie's folder: only their last component
// counts, whatever the separator.
TEST_F(DirectorLinkedTest, NamesStayInTheMoviesFolder) {
  folder_.Write("x.cst", PaletteCast(1, {{0, 0xBAD000}}));
  folder_.Write("movies/x.cst", PaletteCast(1, {{0, 0x600D00}}));
  folder_.Write("movies/y.cst", PaletteCast(1, {{0, 0x0000AA}}));
  for (const std::string name : {"..\\x.cst", "../x.cst", "..\\..\\x.cst", "/tmp/../x.cst",
                                 "C:\\x\\y\\..\\..\\x.cst"}) {
    movie_ = LinkingMovie({1}, std::vector<std::string>{name});
    ASSERT_EQ(Load("movies/m.dir"), kLinkedLoaded) << name;
    EXPECT_EQ(cache_.table.Rgb(0), 0x600D00u) << name;
    EXPECT_EQ(cache_.path, Beside("x.cst")) << name;
  }
  movie_ = LinkingMovie({1}, std::vector<std::string>{"C:\\x\\y.cst"});
  ASSERT_EQ(Load("movies/m.dir"), kLinkedLoaded);
  EXPECT_EQ(cache_.table.Rgb(0), 0x0000AAu);
}

// A linked cast whose own cast list, or its palette's colour table, lies past the file: nothing
// is loaded and the cache keeps no key, so the built-in palette applies.
TEST_F(DirectorLinkedTest, LinkedFileDamagedInOnePlace) {
  DirectorFileLayout layout;
  layout.movie = false;
  WrittenMember palette = FlatMember(1, 1);
  palette.colours = std::vector<uint32_t>{0x123123};
  layout.members = {palette};
  layout.lists.push_back({{0}, std::nullopt});
  const WrittenFile lib = WriteDirectorFile(layout);
  const struct {
    uint32_t section;
    int expected;
  } cases[] = {{lib.firstListSection, kLinkedCastListUnreadable},
               {lib.memberSections[0] + 2, kLinkedColourTableUnreadable}};
  for (const auto& c : cases) {
    std::string bytes = lib.bytes;
    bytes.replace(76 + 20 * c.section + 8, 4,
                  U32Bytes(static_cast<uint32_t>(bytes.size()) - 2, false));
    folder_.Write("movies/lib.cst", bytes);
    movie_ = LinkingMovie({1}, std::vector<std::string>{"lib.cst"});
    EXPECT_EQ(Load("movies/m.dir"), c.expected);
    EXPECT_TRUE(cache_.path.empty());
    EXPECT_TRUE(cache_.wanted.empty());
  }
}

}  // namespace
}  // namespace lumio::test
