// Hand-made TIFF files for the structural cases: directories of chosen entries, data blobs,
// either byte order, and next-directory links that can be bent into loops.
#pragma once

#include <cstdint>
#include <vector>

namespace lumio::test {

class TiffBuilder {
 public:
  static constexpr uint16_t kByte = 1, kShort = 3, kLong = 4;

  explicit TiffBuilder(bool bigEndian = false) : big_(bigEndian) {}

  // Starts a new directory; entries go into the newest one.
  TiffBuilder& Directory() {
    dirs_.push_back({});
    return *this;
  }
  TiffBuilder& Entry(uint16_t tag, uint16_t type, std::vector<uint32_t> values) {
    dirs_.back().entries.push_back({tag, type, std::move(values), false, 0});
    return *this;
  }
  // An entry whose value field holds raw instead of the values (an offset into nowhere, say).
  TiffBuilder& RawEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t raw) {
    dirs_.back().entries.push_back({tag, type, std::vector<uint32_t>(count), true, raw});
    return *this;
  }
  // Bytes placed after the header; answers their offset in the file.
  uint32_t Blob(const std::vector<uint8_t>& bytes) {
    const auto at = static_cast<uint32_t>(8 + blobs_.size());
    blobs_.insert(blobs_.end(), bytes.begin(), bytes.end());
    return at;
  }
  // Makes directory from link to directory to (index), instead of to the next one.
  TiffBuilder& Link(size_t from, size_t to) {
    dirs_[from].linkTo = static_cast<int>(to);
    return *this;
  }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out;
    out.push_back(big_ ? 'M' : 'I');
    out.push_back(big_ ? 'M' : 'I');
    Put16(out, 42);
    Put32(out, 0);
    out.insert(out.end(), blobs_.begin(), blobs_.end());
    std::vector<uint32_t> dirAt, nextAt;
    for (const auto& dir : dirs_) {
      // Out-of-line values first, then the directory itself.
      std::vector<uint32_t> valueAt;
      for (const auto& e : dir.entries) {
        if (e.raw || Size(e) <= 4) {
          valueAt.push_back(0);
          continue;
        }
        if (out.size() % 2) out.push_back(0);
        valueAt.push_back(static_cast<uint32_t>(out.size()));
        PutValues(out, e);
      }
      if (out.size() % 2) out.push_back(0);
      dirAt.push_back(static_cast<uint32_t>(out.size()));
      Put16(out, static_cast<uint16_t>(dir.entries.size()));
      for (size_t i = 0; i < dir.entries.size(); ++i) {
        const auto& e = dir.entries[i];
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, static_cast<uint32_t>(e.values.size()));
        if (e.raw) {
          Put32(out, e.rawValue);
        } else if (Size(e) <= 4) {
          const size_t start = out.size();
          PutValues(out, e);
          while (out.size() < start + 4) out.push_back(0);
        } else {
          Put32(out, valueAt[i]);
        }
      }
      nextAt.push_back(static_cast<uint32_t>(out.size()));
      Put32(out, 0);
    }
    if (!dirs_.empty()) Set32(out, 4, dirAt[0]);
    for (size_t i = 0; i < dirs_.size(); ++i) {
      const int to = dirs_[i].linkTo >= 0 ? dirs_[i].linkTo
                     : i + 1 < dirs_.size() ? static_cast<int>(i + 1)
                                            : -1;
      if (to >= 0) Set32(out, nextAt[i], dirAt[static_cast<size_t>(to)]);
    }
    return out;
  }

 private:
  struct EntrySpec {
    uint16_t tag, type;
    std::vector<uint32_t> values;
    bool raw;
    uint32_t rawValue;
  };
  struct DirSpec {
    std::vector<EntrySpec> entries;
    int linkTo = -1;
  };

  static size_t Width(uint16_t type) { return type == kByte ? 1 : type == kShort ? 2 : 4; }
  static size_t Size(const EntrySpec& e) { return Width(e.type) * e.values.size(); }
  void PutValues(std::vector<uint8_t>& out, const EntrySpec& e) const {
    for (uint32_t v : e.values) {
      if (e.type == kByte) {
        out.push_back(static_cast<uint8_t>(v));
      } else if (e.type == kShort) {
        Put16(out, static_cast<uint16_t>(v));
      } else {
        Put32(out, v);
      }
    }
  }
  void Put16(std::vector<uint8_t>& out, uint16_t v) const {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    out.push_back(big_ ? b[1] : b[0]);
    out.push_back(big_ ? b[0] : b[1]);
  }
  void Put32(std::vector<uint8_t>& out, uint32_t v) const {
    out.resize(out.size() + 4);
    Set32(out, out.size() - 4, v);
  }
  void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) const {
    for (int i = 0; i < 4; ++i) {
      out[at + static_cast<size_t>(big_ ? 3 - i : i)] = static_cast<uint8_t>(v >> (8 * i));
    }
  }

  bool big_;
  std::vector<uint8_t> blobs_;
  std::vector<DirSpec> dirs_;
};

}  // namespace lumio::test
