// Writes the seed files of tests/fixtures/director/ (the replays and fuzz campaigns start from
// them): movies and casts in both byte orders with members of every layout and depth, packed
// and unpacked rows, colour tables, library lists and a moved container.
//   director_fixtures OUTPUT_FOLDER
#include <cstdio>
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

DirectorFileSpec EveryDepth(bool movie, bool littleEndian) {
  DirectorFileSpec spec;
  spec.movie = movie, spec.littleEndian = littleEndian;
  spec.scoreOrder = std::vector<uint32_t>{3, 1, 2};
  int depthIndex = 0;
  for (const int depth : {1, 2, 4, 8, 16, 24, 32}) {
    WrittenMember m = Member(depth, 9 + depthIndex, 5, depthIndex % 2 == 1);
    m.paletteId = -1 - depthIndex % 6;
    if (movie && depth == 4) m.layout = MemberLayout::OldLong;
    spec.members.push_back(m);
    ++depthIndex;
  }
  WrittenMember palette = Member(8, 2, 2);
  palette.colours = std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  spec.members.push_back(palette);
  WrittenMember user = Member(8, 4, 4);
  user.paletteId = 8;
  spec.members.push_back(user);
  WrittenMember linked = Member(4, 6, 3);
  linked.paletteLibrary = 0;
  linked.paletteId = 2;
  spec.members.push_back(linked);
  spec.lists.push_back({{0, 1, 2, 3, -1, 4, 5, 6, 7, 8}, std::nullopt});
  spec.lists.push_back({{9}, std::vector<std::string>{"Disk:Folder:shared.cst", "Unknown"}});
  return spec;
}

bool Save(const std::string& folder, const std::string& name, const DirectorFileSpec& spec) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  const std::string bytes = WriteDirectorFile(spec).bytes;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace lumio::test

int main(int argc, char** argv) {
  using namespace lumio::test;
  if (argc != 2) {
    std::fprintf(stderr, "usage: director_fixtures OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  DirectorFileSpec moved = EveryDepth(true, false);
  moved.shift = 0x2000;
  WrittenMember old = Member(1, 17, 3);
  old.layout = MemberLayout::OldShort;
  DirectorFileSpec oldMovie;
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
