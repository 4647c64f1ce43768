// A read position in a byte range of the geometry stream that never moves past
// its end: every read reports whether its bytes were there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

// Counts, degrees, index offsets, multiplicities and integer flags of the
// geometry records are compact integers at level 22 and from level 24 on,
// fixed-width values at the other levels.
inline bool CgmUsesCompactIntegers(int level) { return level == 22 || level >= 24; }

namespace catv5::reader {

// The value bytes that follow a compact integer's lead byte: 1 to 4 for the
// leads whose kind (the lead without its complement bit) is 4, 8, 12 or 16,
// none for the others, whose value is the lead itself shifted.
struct CgmCompactValueBytes {
  std::uint8_t Bytes[256];
};
constexpr CgmCompactValueBytes MakeCgmCompactValueBytes() {
  CgmCompactValueBytes table{};
  for (unsigned lead = 0; lead < 256; ++lead) {
    const unsigned kind = lead & ~2u;
    table.Bytes[lead] = static_cast<std::uint8_t>(kind == 4 || kind == 8 || kind == 12 || kind == 16 ? kind / 4 : 0);
  }
  return table;
}
inline constexpr CgmCompactValueBytes kCompactValueBytes = MakeCgmCompactValueBytes();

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
    if (Left() >= 4 && (stored || !Swapped())) {
      std::memcpy(out, data_ + pos_, 4);
      pos_ += 4;
      return true;
    }
    std::int32_t v = 0;
    if (V5FileReadInt32s(Here(), 1, &v, stored ? kV5OrderStored : kV5OrderContext, Left(), context_) < 0) return false;
    *out = static_cast<std::uint32_t>(v);
    pos_ += 4;
    return true;
  }
  bool Half(std::uint16_t* out) {
    if (Left() >= 2 && !Swapped()) {
      std::memcpy(out, data_ + pos_, 2);
      pos_ += 2;
      return true;
    }
    std::int16_t v = 0;
    if (V5FileReadInt16s(Here(), 1, &v, kV5OrderContext, Left(), context_) < 0) return false;
    *out = static_cast<std::uint16_t>(v);
    pos_ += 2;
    return true;
  }
  // count 16-bit values with the context's swap flag: false, and nothing
  // consumed, when they are not all there.
  bool Halves(std::int16_t* out, std::int64_t count) {
    if (!Fits(count, 2)) return false;
    if (!Swapped()) {
      const std::size_t bytes = static_cast<std::size_t>(count) * 2;
      CopySmall(reinterpret_cast<unsigned char*>(out), data_ + pos_, bytes);
      pos_ += bytes;
      return true;
    }
    for (std::int64_t k = 0; k < count; ++k) {
      std::uint16_t v = 0;
      if (!Half(&v)) return false;
      out[k] = static_cast<std::int16_t>(v);
    }
    return true;
  }
  bool Double(double* out) {
    if (Left() >= 8 && !Swapped()) {
      std::memcpy(out, data_ + pos_, 8);
      pos_ += 8;
      return true;
    }
    if (V5FileReadDoubles(Here(), 1, out, kV5OrderContext, Left(), context_) < 0) return false;
    pos_ += 8;
    return true;
  }
  // A double of a stream in the machine's byte order, for a loop whose caller
  // tested the swap flag once.
  bool DoubleUnswapped(double* out) {
    if (Left() < 8) return false;
    std::memcpy(out, data_ + pos_, 8);
    pos_ += 8;
    return true;
  }
  // N doubles with the context's byte order, N fixed: a copy of known size.
  template <std::size_t N>
  bool FixedDoubles(double* out) {
    if (Left() < N * 8) return false;
    if (Swapped()) return Doubles(out, N);
    std::memcpy(out, data_ + pos_, N * 8);
    pos_ += N * 8;
    return true;
  }
  bool Masked(std::uint32_t* out) {
    // Inline, as V5FileDecodeMaskedInt reads it: one byte unless the lead
    // byte's mask bits name the value bytes that follow.
    if (pos_ >= size_) return false;
    const unsigned char b = data_[pos_];
    if ((b & 0x87) == 0) {
      // The value bytes that follow the lead byte in order, the common case:
      // one, two or three of them.
      const std::size_t left = Left();
      switch (b >> 3) {
        case 1:
          if (left < 2) return false;
          *out = data_[pos_ + 1];
          pos_ += 2;
          return true;
        case 3:
          if (left < 3) return false;
          *out = data_[pos_ + 1] | (std::uint32_t{data_[pos_ + 2]} << 8);
          pos_ += 3;
          return true;
        case 7:
          if (left < 4) return false;
          *out = data_[pos_ + 1] | (std::uint32_t{data_[pos_ + 2]} << 8) | (std::uint32_t{data_[pos_ + 3]} << 16);
          pos_ += 4;
          return true;
        default:
          break;
      }
      std::uint32_t v = 0;
      std::size_t used = 1;
      for (int i = 0; i < 4; ++i) {
        if ((b & (0x08 << i)) == 0) continue;
        if (used >= left) return false;
        v |= std::uint32_t{data_[pos_ + used++]} << (8 * i);
      }
      *out = v;
      pos_ += used;
      return true;
    }
    if (b == 0x0B) {
      if (Left() < 2) return false;
      *out = data_[pos_ + 1];
      pos_ += 2;
      return true;
    }
    *out = b & 0x7Fu;
    ++pos_;
    return true;
  }
  // A compact integer, inline as V5FileDecodeCompactInt reads it: the lead
  // byte's kind says how many value bytes follow (none, 1, 2, 3 or 4; the 2-
  // and 4-byte values in the context's byte order), bit 1 complements it.
  bool Compact(std::int32_t* out, const V5FileContext* context) {
    return CompactOrdered(out, context != nullptr && context->SwapBytes != 0);
  }
  // The same with the byte order given (`reverse`: swapped), for a loop that
  // reads many with the same order.
  bool CompactOrdered(std::int32_t* out, bool reverse) {
    if (pos_ >= size_) return false;
    const unsigned char* b = data_ + pos_;
    const unsigned lead = b[0];
    const unsigned k = kCompactValueBytes.Bytes[lead];
    if (k == 0) {
      // The one-byte form: the value is in the lead.
      const std::uint32_t small = lead >> 2;
      *out = static_cast<std::int32_t>((lead & 2u) != 0 ? ~small : small);
      ++pos_;
      return true;
    }
    const std::size_t left = size_ - pos_;
    if (left <= k) return false;
    pos_ += CompactAt(b, reverse, out);
    return true;
  }
  // A compact integer at b whose bytes are known to be there (five bytes, its
  // longest form): the bytes it takes.
  static std::size_t CompactAt(const unsigned char* b, bool reverse, std::int32_t* out) {
    const unsigned lead = b[0];
    const unsigned k = kCompactValueBytes.Bytes[lead];
    if (k == 0) {
      const std::uint32_t small = lead >> 2;
      *out = static_cast<std::int32_t>((lead & 2u) != 0 ? ~small : small);
      return 1;
    }
    std::uint32_t value = 0;
    if (k == 4) {
      std::memcpy(&value, b + 1, 4);
      if (reverse) value = __builtin_bswap32(value);
    } else if (k == 1) {
      value = b[1];
    } else if (k == 2) {
      std::uint16_t v = 0;
      std::memcpy(&v, b + 1, 2);
      value = reverse ? __builtin_bswap16(v) : v;
    } else {
      // Little-endian in every byte order.
      value = b[1] | (std::uint32_t{b[2]} << 8) | (std::uint32_t{b[3]} << 16);
    }
    if ((lead & 2u) != 0) value = ~value;
    *out = static_cast<std::int32_t>(value);
    return k + 1;
  }

  // An integer, or a 16-bit value, by the width rule of the context's level.
  bool Integer(std::int32_t* out) {
    if (CgmUsesCompactIntegers(context_->CgmLevel)) return Compact(out, context_);
    std::uint32_t word = 0;
    if (!Word(&word)) return false;
    *out = static_cast<std::int32_t>(word);
    return true;
  }
  bool Short(std::uint16_t* out) {
    if (!CgmUsesCompactIntegers(context_->CgmLevel)) return Half(out);
    if (const std::size_t used = ShortAt(Here(), Left(), Swapped(), out)) {
      pos_ += used;
      return true;
    }
    const int used = V5FileDecodeCompactShort(Here(), out, Left(), context_);
    if (used < 0) return false;
    pos_ += static_cast<std::size_t>(used);
    return true;
  }
  // A compact short at b, of the `left` bytes there, inline as
  // V5FileDecodeCompactShort reads it (`reverse`: the 16-bit value swapped):
  // the bytes it takes, or 0 when they are not all there (the caller then asks
  // V5FileDecodeCompactShort, or fails).
  static std::size_t ShortAt(const unsigned char* b, std::size_t left, bool reverse, std::uint16_t* out) {
    if (left == 0) return 0;
    const unsigned lead = b[0];
    const unsigned low = lead & 0x0Fu;
    if (low != 4 && low != 6 && low != 8 && low != 10) {
      // The one-byte form: the value is in the lead.
      const unsigned value = lead >> 2;
      *out = static_cast<std::uint16_t>((lead & 2u) != 0 ? ~value & 0xFFFFu : value);
      return 1;
    }
    if (low == 4 || low == 6) {
      // The two-byte form: the lead's high nibble above one value byte.
      if (left < 2) return 0;
      const unsigned value = (lead >> 4) * 256u + b[1];
      *out = static_cast<std::uint16_t>((lead & 2u) != 0 ? ~value & 0xFFFFu : value);
      return 2;
    }
    // The three-byte form: a 16-bit value in the context's order plus the
    // lead's high nibble times 256.
    if (left < 3) return 0;
    std::uint16_t v = 0;
    std::memcpy(&v, b + 1, 2);
    if (reverse) v = __builtin_bswap16(v);
    const unsigned value = (v + (lead >> 4) * 256u) & 0xFFFFu;
    *out = static_cast<std::uint16_t>((lead & 2u) != 0 ? ~value & 0xFFFFu : value);
    return 3;
  }
  // True when count items of at least itemBytes each fit in the bytes left,
  // checked in 64 bits before anything is allocated; a negative count never fits.
  bool Fits(std::int64_t count, std::size_t itemBytes) const {
    if (count < 0) return false;
    return itemBytes == 0 || static_cast<std::uint64_t>(count) <= static_cast<std::uint64_t>(Left()) / itemBytes;
  }
  // count doubles, or 32-bit floats, with the context's byte order.
  bool Doubles(double* out, std::int64_t count) {
    if (!Fits(count, 8)) return false;
    if (count == 0) return true;
    // The few doubles of a record in the stream's own order: a plain copy,
    // of a fixed size for the shortest lists.
    if (count <= 64 && !Swapped()) {
      const unsigned char* from = data_ + pos_;
      switch (count) {
        case 1: std::memcpy(out, from, 8); break;
        case 2: std::memcpy(out, from, 16); break;
        case 3: std::memcpy(out, from, 24); break;
        case 4: std::memcpy(out, from, 32); break;
        default: std::memcpy(out, from, static_cast<std::size_t>(count) * 8); break;
      }
      pos_ += static_cast<std::size_t>(count) * 8;
      return true;
    }
    if (V5FileReadDoubles(Here(), static_cast<int>(count), out, kV5OrderContext, Left(), context_) < 0) return false;
    pos_ += static_cast<std::size_t>(count) * 8;
    return true;
  }
  bool Floats(float* out, std::int64_t count) {
    if (!Fits(count, 4)) return false;
    if (count == 0) return true;
    if (V5FileReadFloats(Here(), static_cast<int>(count), out, kV5OrderContext, Left(), context_) < 0) return false;
    pos_ += static_cast<std::size_t>(count) * 4;
    return true;
  }

private:
  // Copies n bytes: the short lists of a record (up to 32 bytes, an even
  // count) as two copies of a fixed size that may overlap, longer ones by memcpy.
  static void CopySmall(unsigned char* to, const unsigned char* from, std::size_t n) {
    if (n > 32) {
      std::memcpy(to, from, n);
    } else if (n >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      std::memcpy(to, from, 2);
    }
  }

  bool Swapped() const { return context_ != nullptr && context_->SwapBytes != 0; }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  const V5FileContext* context_;
};

}  // namespace catv5::reader
