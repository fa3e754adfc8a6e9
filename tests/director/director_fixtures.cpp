// Writes the seed files of tests/fixtures/director/ (the replays and fuzz campaigns start from
// them): movies and casts in both byte orders with members of every layout and depth, packed
// and unpacked rows, colour tables, library lists and a moved container. With --show, writes
// instead a folder for the show: a movie of seven members 160 x 120 and the cast Colours.cst
// that holds the palette of one of them.
//   director_fixtures [--show] OUTPUT_FOLDER
//   director_fixtures --many LISTS PER_LIST FILE   (a large movie, see ManyMembers)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "director_file_writer.h"

namespace lumio::test {
namespace {

WrittenMember Member(int depth, int width, int height, bool raw = false) {
  WrittenMember m;
  m.depth = depth, m.width = width, m.height = height, m.raw = raw;
  const uint32_t top = depth <= 8 ? (1u << depth) - 1 : depth == 16 ? 0x7FFF : 0xFFFFFF;
  for (int y = 0; y < height; ++y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < width; ++x) row.push_back((static_cast<uint32_t>(x / 3 + y) * 2654435761u) & top);
    m.pixels.push_back(row);
  }
  return m;
}

DirectorFileLayout EveryDepth(bool movie, bool littleEndian) {
  DirectorFileLayout layout;
  layout.movie = movie, layout.littleEndian = littleEndian;
  layout.scoreOrder = std::vector<uint32_t>{3, 1, 2};
  int depthIndex = 0;
  for (const int depth : {1, 2, 4, 8, 16, 24, 32}) {
    WrittenMember m = Member(depth, 9 + depthIndex, 5, depthIndex % 2 == 1);
    m.paletteId = -1 - depthIndex % 6;
    if (movie && depth == 4) m.layout = MemberLayout::OldLong;
    layout.members.push_back(m);
    ++depthIndex;
  }
  WrittenMember palette = Member(8, 2, 2);
  palette.colours = std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  layout.members.push_back(palette);
  WrittenMember user = Member(8, 4, 4);
  user.paletteId = 8;
  layout.members.push_back(user);
  WrittenMember linked = Member(4, 6, 3);
  linked.paletteLibrary = 0;
  linked.paletteId = 2;
  layout.members.push_back(linked);
  layout.lists.push_back({{0, 1, 2, 3, -1, 4, 5, 6, 7, 8}, std::nullopt});
  layout.lists.push_back({{9}, std::vector<std::string>{"Disk:Folder:shared.cst", "Unknown"}});
  return layout;
}

// Members of 160 x 120 whose pictures are easy to check by eye and by a pixel probe.
WrittenMember Pattern(int depth, uint32_t (*pixel)(int x, int y)) {
  WrittenMember m;
  m.depth = depth, m.width = 160, m.height = 120;
  for (int y = 0; y < 120; ++y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < 160; ++x) row.push_back(pixel(x, y));
    m.pixels.push_back(row);
  }
  return m;
}

// The movie: bands through its own colour table (red, green, blue, yellow), stripes through
// the linked cast's palette (16 oranges), the built-in hue circle, 24- and 16-bit gradients, a
// checkerboard and four grey bands.
DirectorFileLayout ShowMovie() {
  DirectorFileLayout layout;
  WrittenMember bands = Pattern(8, [](int, int y) { return static_cast<uint32_t>(y / 30); });
  bands.paletteId = 8;
  WrittenMember stripes = Pattern(4, [](int x, int) { return static_cast<uint32_t>(x / 10); });
  stripes.paletteLibrary = 0;
  stripes.paletteId = 2;
  WrittenMember hues = Pattern(8, [](int x, int) { return static_cast<uint32_t>(1 + x * 238 / 159); });
  hues.paletteId = -1;
  WrittenMember rgb = Pattern(24, [](int x, int y) {
    return static_cast<uint32_t>((x * 255 / 159) << 16 | (y * 255 / 119) << 8 | 0x80);
  });
  WrittenMember rgb16 = Pattern(16, [](int x, int y) {
    return static_cast<uint32_t>((x * 31 / 159) << 10 | (y * 31 / 119) << 5 | 16);
  });
  WrittenMember checker = Pattern(1, [](int x, int y) { return static_cast<uint32_t>((x / 20 + y / 20) % 2); });
  WrittenMember greys = Pattern(2, [](int, int y) { return static_cast<uint32_t>(y / 30); });
  WrittenMember palette = Pattern(8, [](int, int) { return 0u; });
  palette.width = palette.height = 1;
  palette.pixels = {{0}};
  palette.colours = std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  layout.members = {bands, stripes, hues, rgb, rgb16, checker, greys};
  layout.lists.push_back({{0, 1, 2, 3, 4, 5, 6, -1}, std::vector<std::string>{"Show:Colours.cst"}});
  // The palette member is number 8 of a second cast list.
  layout.members.push_back(palette);
  layout.lists.push_back({{-1, -1, -1, -1, -1, -1, -1, 7}, std::nullopt});
  return layout;
}

// The linked cast: member 1 a 64 x 64 picture through the palette of member 2, sixteen
// oranges from dark to light.
DirectorFileLayout ShowCast() {
  DirectorFileLayout layout;
  layout.movie = false;
  WrittenMember diagonal;
  diagonal.depth = 4, diagonal.width = 64, diagonal.height = 64, diagonal.paletteId = 2;
  for (int y = 0; y < 64; ++y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < 64; ++x) row.push_back(static_cast<uint32_t>((x + y) / 8));
    diagonal.pixels.push_back(row);
  }
  WrittenMember palette;
  palette.depth = 4, palette.width = 1, palette.height = 1, palette.pixels = {{0}};
  std::vector<uint32_t> oranges;
  for (uint32_t i = 0; i < 16; ++i) oranges.push_back((0x10 + i * 15) << 16 | (i * 8) << 8);
  palette.colours = oranges;
  layout.members = {diagonal, palette};
  layout.lists.push_back({{0, 1}, std::nullopt});
  return layout;
}

bool Save(const std::string& folder, const std::string& name, const DirectorFileLayout& layout) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  const std::string bytes = WriteDirectorFile(layout).bytes;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace lumio::test

int main(int argc, char** argv) {
  using namespace lumio::test;
  // --many LISTS PER_LIST FILE: a large movie for measuring the reader (see ManyMembers).
  if (argc == 5 && std::string(argv[1]) == "--many") {
    const std::string path = argv[4];
    const size_t slash = path.find_last_of('/');
    return Save(slash == std::string::npos ? "." : path.substr(0, slash), path.substr(slash + 1),
                ManyMembers(std::atoi(argv[2]), std::atoi(argv[3])))
               ? 0
               : 1;
  }
  const bool show = argc == 3 && std::string(argv[1]) == "--show";
  if (argc != 2 && !show) {
    std::fprintf(stderr,
                 "usage: director_fixtures [--show] OUTPUT_FOLDER\n"
                 "       director_fixtures --many LISTS PER_LIST FILE\n");
    return 2;
  }
  const std::string folder = argv[argc - 1];
  if (show) return Save(folder, "movie.dir", ShowMovie()) && Save(folder, "Colours.cst", ShowCast()) ? 0 : 1;
  DirectorFileLayout moved = EveryDepth(true, false);
  moved.shift = 0x2000;
  WrittenMember old = Member(1, 17, 3);
  old.layout = MemberLayout::OldShort;
  DirectorFileLayout oldMovie;
  oldMovie.scoreOrder = std::vector<uint32_t>{0x00010004, 0x00000002};
  oldMovie.scoreEntrySize = 4;
  oldMovie.members = {old};
  oldMovie.lists.push_back({{0}, std::nullopt});
  const bool ok = Save(folder, "every_depth_big.dir", EveryDepth(true, false)) &&
                  Save(folder, "every_depth_little.dxr", EveryDepth(true, true)) &&
                  Save(folder, "every_depth_little.cst", EveryDepth(false, true)) &&
                  Save(folder, "every_depth_big.cxt", EveryDepth(false, false)) &&
                  Save(folder, "moved_container.dir", moved) &&
                  Save(folder, "old_layout.dir", oldMovie);
  return ok ? 0 : 1;
}
