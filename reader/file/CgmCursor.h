// A read position in a byte range of the geometry stream that never moves past
// its end: every read reports whether its bytes were there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

namespace catv5::reader {

class CgmCursor {
public:
  CgmCursor(const unsigned char* data, std::size_t size, const V5FileContext* context)
      : data_(data), size_(size), context_(context) {}

  std::size_t Position() const { return pos_; }
  std::size_t Left() const { return size_ - pos_; }
  const unsigned char* Here() const { return data_ + pos_; }

  bool Skip(std::uint64_t n) {
    if (n > Left()) return false;
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  bool Byte(std::uint8_t* out) {
    if (Left() < 1) return false;
    *out = data_[pos_++];
    return true;
  }
  // A 32-bit word with the context's swap flag, or as stored.
  bool Word(std::uint32_t* out, bool stored = false) {
    std::int32_t v = 0;
    if (V5FileReadInt32s(Here(), 1, &v, stored ? kV5OrderStored : kV5OrderContext, Left(), context_) < 0) return false;
    *out = static_cast<std::uint32_t>(v);
    pos_ += 4;
    return true;
  }
  bool Half(std::uint16_t* out) {
    std::int16_t v = 0;
    if (V5FileReadInt16s(Here(), 1, &v, kV5OrderContext, Left(), context_) < 0) return false;
    *out = static_cast<std::uint16_t>(v);
    pos_ += 2;
    return true;
  }
  bool Double(double* out) {
    if (V5FileReadDoubles(Here(), 1, out, kV5OrderContext, Left(), context_) < 0) return false;
    pos_ += 8;
    return true;
  }
  bool Masked(std::uint32_t* out) {
    const int used = V5FileDecodeMaskedInt(Here(), Left(), out);
    if (used < 0) return false;
    pos_ += static_cast<std::size_t>(used);
    return true;
  }
  bool Compact(std::int32_t* out, const V5FileContext* context) {
    const int used = V5FileDecodeCompactInt(Here(), out, Left(), context);
    if (used < 0) return false;
    pos_ += static_cast<std::size_t>(used);
    return true;
  }

private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  const V5FileContext* context_;
};

}  // namespace catv5::reader
