#include "codecs/director/director_linked.h"

#include <memory>

#include "base/ascii_text.h"
#include "base/picture.h"
#include "codecs/director/director_container.h"

namespace lumio {
namespace {

constexpr size_t kMaxLinkedPath = 259;  // a 260-character path text with its terminating zero
constexpr std::string_view kSharedCast = "shared.dir";
constexpr std::string_view kExtensionAlternatives[] = {".dir", ".dxr", ".cst", ".cxt"};
constexpr uint32_t kSpareCastLists = 10;

// The drive and folder of a path, separator included ("C:" alone for "C:NAME.DIR").
std::string_view FolderOf(std::string_view path) {
  const size_t separator = path.find_last_of("\\/");
  if (separator != std::string_view::npos) return path.substr(0, separator + 1);
  return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string_view();
}

// The library's file name from the current file's library list.
int LibraryName(BufferSlots& slots, ReadableFile& current, ByteOrder order,
                const BitmapMemberRecord& record, std::string& name) {
  FileWindow window(current);
  Chunk list(slots, SlotId::File);
  if (list.Read(window, order, record.libraryListLocation) != 0) return kLibraryListUnreadable;
  const ByteReader data = list.Data();
  const int32_t libraries = data.Holds(4, 2) ? static_cast<int16_t>(data.U16BeAt(4)) : 0;
  if (record.paletteLibrary >= libraries) return kLibraryNumberTooLarge;
  const uint64_t entryAt = 6 + 4 * static_cast<uint64_t>(record.paletteLibrary);
  if (!data.Holds(entryAt, 4)) return kLibraryNameMissing;
  const uint64_t nameAt = 12 + 4 * static_cast<uint64_t>(libraries) + data.U32BeAt(entryAt);
  const uint32_t length = data.Holds(nameAt, 1) ? data.U8At(nameAt) : 0;
  const uint8_t* chars = data.Holds(nameAt + 1, length) ? data.PointerAt(nameAt + 1, length)
                                                          : nullptr;
  if (length == 0 || !chars) return kLibraryNameMissing;
  name.assign(reinterpret_cast<const char*>(chars), length);
  return kLinkedLoaded;
}

// A library name may be a Macintosh path ("Disk:Projects:Colours.cst"), and names from a file
// may hold any separator: only the last component is kept, so the linked file is always looked
// for in the current file's own folder. Empty when nothing names a file there.
std::string_view LastComponent(std::string_view name) {
  const size_t separator = name.find_last_of(":\\/");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  if (name == "." || name == "..") return {};
  return name;
}

// The existing file for path, trying the extension alternatives in place of its last four
// characters; empty when none exists. Alternatives replace only characters of the name itself.
std::string ExistingFile(Platform& platform, std::string path, size_t nameLength) {
  if (path.size() > kMaxLinkedPath) return {};
  if (platform.Exists(path)) return path;
  if (nameLength < 4) return {};
  for (std::string_view extension : kExtensionAlternatives) {
    path.replace(path.size() - 4, 4, extension);
    if (platform.Exists(path)) return path;
  }
  return {};
}

}  // namespace

int LoadLinkedColourTable(Platform& platform, BufferSlots& slots, ReadableFile& current,
                          std::string_view offsetSetting, ByteOrder order,
                          const BitmapMemberRecord& record, std::string_view currentPath,
                          LinkedColourTableCache& cache) {
  std::string name(kSharedCast);
  if (record.libraryListLocation != 0) {
    if (const int r = LibraryName(slots, current, order, record, name); r != kLinkedLoaded) {
      return r;
    }
    if (StartsWithIgnoringCase(name, "Unknown")) return kLibraryUnknown;
    name = std::string(LastComponent(name));
    if (name.empty()) return kLibraryNameMissing;
  }
  const std::string_view folder = FolderOf(currentPath);
  // The cache answers before any path is built or probed, so a member whose palette is already
  // loaded costs no file system calls.
  if (cache.wanted.size() == folder.size() + name.size() &&
      EqualsIgnoringCase(std::string_view(cache.wanted).substr(0, folder.size()), folder) &&
      EqualsIgnoringCase(std::string_view(cache.wanted).substr(folder.size()), name) &&
      cache.library == record.paletteLibrary && cache.paletteId == record.paletteId) {
    return kLinkedLoaded;
  }
  cache.wanted.clear();
  cache.path.clear();
  cache.library = -1;
  cache.paletteId = 0;
  std::string wanted(folder);
  wanted += name;
  const std::string path = ExistingFile(platform, wanted, name.size());
  if (path.empty()) return kLinkedFileMissing;
  const int result =
      ReadLinkedPalette(platform, slots, path, offsetSetting, record.paletteId, cache.table);
  if (result == kLinkedLoaded) {
    cache.wanted = std::move(wanted);
    cache.path = path;
    cache.library = record.paletteLibrary;
    cache.paletteId = record.paletteId;
  }
  return result;
}

int ReadLinkedPalette(Platform& platform, BufferSlots& slots, std::string_view path,
                      std::string_view offsetSetting, int32_t paletteId,
                      ColourTableBuffer& table) {
  const std::unique_ptr<ReadableFile> file = platform.OpenForReading(path);
  if (!file) return kDirectorHeaderUnreadable;
  DirectorContainer c(*file, slots);
  constexpr uint32_t kForms[] = {kFormMovie, kFormCast};
  // Behind the container's tables: the cast lists (at most one a map entry, and the spares),
  // then the palette members of every slot.
  constexpr uint64_t kFixedRoom = kSpareCastLists * sizeof(CastList) + kPaletteMemberBytes;
  if (const int r = OpenDirectorContainer(c, kForms, offsetSetting, sizeof(CastList), kFixedRoom);
      r != kDirectorOk) {
    return r;
  }
  const uint64_t room = CountMapEntries(c, kTagCastList) + kSpareCastLists;
  int32_t firstMember = 1;
  if (const int r = ReadFirstMemberNumber(c, false, firstMember); r != kDirectorOk) return r;
  if (paletteId < firstMember) return kLinkedPaletteBeforeFirst;

  auto* lists = reinterpret_cast<CastList*>(c.room);
  uint32_t listCount = 0;
  if (const int r = ReadCastLists(c, lists, static_cast<uint32_t>(room), listCount);
      r != kDirectorOk) {
    return r;
  }
  const uint64_t slot = static_cast<uint64_t>(paletteId - static_cast<int64_t>(firstMember));
  PaletteMembers palettes(c.room + (uint64_t{c.mapEntries} + kSpareCastLists) * sizeof(CastList));
  palettes.Build(c, lists, listCount);
  PaletteMember palette;
  switch (palettes.Find(c, slot, palette)) {
    case PaletteSearch::Found:
      return LoadColourTable(c.window, c.order, palette.colourTableLocation, table)
                 ? kLinkedLoaded
                 : kLinkedColourTableUnreadable;
    case PaletteSearch::CastListUnreadable:
      return kLinkedCastListUnreadable;
    case PaletteSearch::NotFound:
      break;
  }
  return kLinkedPaletteNotFound;
}

}  // namespace lumio
