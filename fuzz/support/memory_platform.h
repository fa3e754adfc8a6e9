// A platform held in memory for the fuzz targets: a tree of folders and files whose names,
// sizes and contents the target builds from its input, files that vanish between the search and
// the open or that read short, and private-profile settings kept in one INI text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_text.h"
#include "platform/platform.h"

namespace lumio::fuzz {

struct MemoryEntry {
  bool isDirectory = false;
  bool vanished = false;   // listed by the search, but cannot be opened
  bool readsShort = false;  // every read answers at most half of what was asked
  std::string content;
};

class MemoryPlatform : public Platform {
 public:
  // Adds a file or folder under its full path; the folders above it must have been added.
  void Add(const std::string& path, MemoryEntry entry) { entries_[path] = std::move(entry); }
  void AddFolder(const std::string& path) { entries_[path].isDirectory = true; }

  std::string& SettingsText() { return ini_; }

  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path) override {
    const auto it = entries_.find(std::string(path));
    if (it == entries_.end() || it->second.isDirectory || it->second.vanished) return nullptr;
    return std::make_unique<File>(it->second);
  }
  bool Exists(std::string_view path) override { return entries_.count(std::string(path)) != 0; }
  std::unique_ptr<FolderSearch> StartFolderSearch(std::string_view pattern) override {
    // pattern is folder + separator + "*.*".
    if (pattern.size() < 4) return nullptr;
    const std::string folder(pattern.substr(0, pattern.size() - 4));
    const auto it = entries_.find(folder);
    if (it == entries_.end() || !it->second.isDirectory) return nullptr;
    auto search = std::make_unique<Search>();
    search->entries.push_back({".", true});
    search->entries.push_back({"..", true});
    const std::string prefix = folder + kPathSeparator;
    for (auto e = entries_.lower_bound(prefix); e != entries_.end(); ++e) {
      if (e->first.compare(0, prefix.size(), prefix) != 0) break;
      const std::string name = e->first.substr(prefix.size());
      if (name.find(kPathSeparator) == std::string::npos)
        search->entries.push_back({name, e->second.isDirectory});
    }
    return search;
  }
  std::string ReadProfileText(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::string_view,
                              size_t bufferSize) override {
    std::string value = Parsed().Get(section, key).value_or(std::string(defaultValue));
    if (bufferSize == 0) return {};
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
  }
  int ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                     std::string_view) override {
    const auto stored = Parsed().Get(section, key);
    if (!stored || stored->empty()) return defaultValue;
    return ParseProfileInt(*stored);
  }
  bool WriteProfileText(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view) override {
    IniText ini(ini_);
    ini.Set(section, key, value);
    ini_ = ini.Text();
    return true;
  }
  std::string WindowsDirectory() override { return "windows"; }
  uint32_t TickCount() override { return tick_ += 50; }

 private:
  // The text parsed once for the reads that follow it (a settings load reads forty keys of an
  // unchanged text). A write still parses the text it changes, as a save to disk would.
  const IniText& Parsed() {
    if (!parsed_ || parsedFrom_ != ini_) {
      parsed_.emplace(ini_);
      parsedFrom_ = ini_;
    }
    return *parsed_;
  }

  class File : public ReadableFile {
   public:
    explicit File(const MemoryEntry& e) : entry_(e) {}
    uint32_t Size() override { return static_cast<uint32_t>(entry_.content.size()); }
    bool Seek(uint32_t offset) override {
      at_ = offset;
      return true;
    }
    uint32_t Read(void* buffer, uint32_t count) override {
      if (at_ >= entry_.content.size()) return 0;
      uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(entry_.content.size() - at_));
      if (entry_.readsShort) n /= 2;
      std::memcpy(buffer, entry_.content.data() + at_, n);
      at_ += n;
      return n;
    }

   private:
    const MemoryEntry& entry_;
    size_t at_ = 0;
  };
  struct Search : FolderSearch {
    bool Next(FolderEntry& entry) override {
      if (next >= entries.size()) return false;
      entry = entries[next++];
      return true;
    }
    std::vector<FolderEntry> entries;
    size_t next = 0;
  };

  std::map<std::string, MemoryEntry> entries_;
  std::string ini_;
  std::optional<IniText> parsed_;
  std::string parsedFrom_;
  uint32_t tick_ = 0;
};

}  // namespace lumio::fuzz
