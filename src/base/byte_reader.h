// The one bounded view of bytes in memory that every decoder and container
// reader reads through. It offers two ways in over the same bounds:
// - random access: numbers at an absolute offset and sub-views of a range, the
// cursor untouched;
// - sequential reads at a cursor that cannot pass the end.
// A read that does not fit answers 0 (or an empty view), reads nothing and
// marks the reader as overrun, so a parser can read a whole structure and check
// Overrun() once. Offsets and lengths are 64-bit so that sums of file fields
// cannot wrap before they are checked. Nothing throws.
//
// Inner loops take a raw pointer with PointerAt or Current once the bounds of
// the whole run are proven, and index it directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"

namespace lumio {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const uint8_t* data, size_t size, ByteOrder order = ByteOrder::Little)
      : data_(data), size_(size), order_(order) {}

  // The bytes from begin up to end; none when begin is at or past end.
  static ByteReader Between(const uint8_t* begin, const uint8_t* end,
                            ByteOrder order = ByteOrder::Little) {
    return ByteReader(begin, begin < end ? static_cast<size_t>(end - begin) : 0, order);
  }

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  ByteOrder Order() const { return order_; }
  // For formats whose byte order is told by a mark inside the data.
  void SetOrder(ByteOrder order) { order_ = order; }
  bool Overrun() const { return overrun_; }

  // ---- Random access ----

  bool Holds(uint64_t offset, uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  // The first of length bytes at offset, or null (and an overrun) when they are
  // not all there.
  const uint8_t* PointerAt(uint64_t offset, uint64_t length) const {
    if (!Holds(offset, length)) return Fail<const uint8_t*>(nullptr);
    return data_ + offset;
  }
  uint8_t U8At(uint64_t offset) const {
    return Holds(offset, 1) ? data_[offset] : Fail<uint8_t>(0);
  }
  uint16_t U16LeAt(uint64_t offset) const {
    return Holds(offset, 2) ? LoadLe16(data_ + offset) : Fail<uint16_t>(0);
  }
  uint16_t U16BeAt(uint64_t offset) const {
    return Holds(offset, 2) ? LoadBe16(data_ + offset) : Fail<uint16_t>(0);
  }
  uint32_t U32LeAt(uint64_t offset) const {
    return Holds(offset, 4) ? LoadLe32(data_ + offset) : Fail<uint32_t>(0);
  }
  uint32_t U32BeAt(uint64_t offset) const {
    return Holds(offset, 4) ? LoadBe32(data_ + offset) : Fail<uint32_t>(0);
  }
  uint64_t U64LeAt(uint64_t offset) const {
    return Holds(offset, 8) ? LoadLe64(data_ + offset) : Fail<uint64_t>(0);
  }
  uint64_t U64BeAt(uint64_t offset) const {
    return Holds(offset, 8) ? LoadBe64(data_ + offset) : Fail<uint64_t>(0);
  }
  // Numbers in the reader's byte order.
  uint16_t U16At(uint64_t offset) const {
    return order_ == ByteOrder::Little ? U16LeAt(offset) : U16BeAt(offset);
  }
  uint32_t U32At(uint64_t offset) const {
    return order_ == ByteOrder::Little ? U32LeAt(offset) : U32BeAt(offset);
  }
  uint64_t U64At(uint64_t offset) const {
    return order_ == ByteOrder::Little ? U64LeAt(offset) : U64BeAt(offset);
  }

  // Exactly the length bytes at offset as a reader of their own (same byte
  // order, cursor at its start); an empty reader and an overrun of this one
  // when they are not all there.
  ByteReader View(uint64_t offset, uint64_t length) const {
    if (!Holds(offset, length)) return Fail(ByteReader(nullptr, 0, order_));
    return ByteReader(data_ + offset, static_cast<size_t>(length), order_);
  }
  // The bytes from offset to the end, at most limit of them: what is there of a
  // range that may be cut short. Never an overrun; empty when offset is at or
  // past the end.
  ByteReader ViewUpTo(uint64_t offset, uint64_t limit) const {
    if (offset >= size_) return ByteReader(data_ + size_, 0, order_);
    const uint64_t rest = size_ - offset;
    return ByteReader(data_ + offset, static_cast<size_t>(rest < limit ? rest : limit), order_);
  }

  // ---- Sequential reads ----

  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Has(uint64_t n) const { return n <= size_ - pos_; }
  // The bytes at the cursor; valid for Remaining() bytes.
  const uint8_t* Current() const { return data_ + pos_; }

  // Moves to an absolute offset; an offset past the end moves to the end and
  // marks an overrun.
  void Seek(uint64_t offset) {
    if (offset > size_) {
      MoveToEndOverrun();
    } else {
      pos_ = static_cast<size_t>(offset);
    }
  }
  void Skip(uint64_t n) { Take(n); }

  uint8_t U8() { return Take(1) ? data_[pos_ - 1] : 0; }
  uint16_t U16Le() { return Take(2) ? LoadLe16(data_ + pos_ - 2) : 0; }
  uint16_t U16Be() { return Take(2) ? LoadBe16(data_ + pos_ - 2) : 0; }
  uint32_t U32Le() { return Take(4) ? LoadLe32(data_ + pos_ - 4) : 0; }
  uint32_t U32Be() { return Take(4) ? LoadBe32(data_ + pos_ - 4) : 0; }
  uint64_t U64Le() { return Take(8) ? LoadLe64(data_ + pos_ - 8) : 0; }
  uint64_t U64Be() { return Take(8) ? LoadBe64(data_ + pos_ - 8) : 0; }
  uint16_t U16() { return order_ == ByteOrder::Little ? U16Le() : U16Be(); }
  uint32_t U32() { return order_ == ByteOrder::Little ? U32Le() : U32Be(); }
  uint64_t U64() { return order_ == ByteOrder::Little ? U64Le() : U64Be(); }
  // Copies n bytes to out; on overrun copies nothing and answers false.
  bool Bytes(uint8_t* out, size_t n) {
    if (!Take(n)) return false;
    for (size_t i = 0; i < n; ++i) out[i] = data_[pos_ - n + i];
    return true;
  }
  // The next n bytes as a reader of their own, the cursor moved past them; an
  // empty reader and an overrun when they are not all there.
  ByteReader TakeView(uint64_t n) {
    if (!Take(n)) return ByteReader(nullptr, 0, order_);
    return ByteReader(data_ + pos_ - n, static_cast<size_t>(n), order_);
  }

 private:
  template <typename T>
  T Fail(T value) const {
    overrun_ = true;
    return value;
  }
  void MoveToEndOverrun() {
    pos_ = size_;
    overrun_ = true;
  }
  bool Take(uint64_t n) {
    if (!Has(n)) {
      MoveToEndOverrun();
      return false;
    }
    pos_ += static_cast<size_t>(n);
    return true;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  ByteOrder order_ = ByteOrder::Little;
  // Set by const random-access reads too: the flag records what was asked of
  // the data, not the data itself.
  mutable bool overrun_ = false;
};

}  // namespace lumio
