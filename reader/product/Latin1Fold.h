// Folding of two-byte UTF-8 sequences to Latin-1: C3 xx becomes xx + 0x40 and
// C2 xx becomes xx; every other byte is copied. A lead byte with nothing after
// it inside the source is copied as it stands and ends the text, so the source
// is never read past its length.
#pragma once

#include <cstddef>

namespace catv5::reader {

// Folds length bytes of source into out (room for length bytes at least);
// writes no terminator; returns the number of bytes written.
inline std::size_t FoldLatin1(const unsigned char* source, std::size_t length, unsigned char* out) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char b = source[i];
    if ((b == 0xC3 || b == 0xC2) && i + 1 < length) {
      out[k++] = static_cast<unsigned char>(b == 0xC3 ? source[i + 1] + 0x40 : source[i + 1]);
      ++i;
    } else {
      out[k++] = b;
      if (b == 0xC3 || b == 0xC2) break;
    }
  }
  return k;
}

}  // namespace catv5::reader
