// Persistent topological names on arbitrary bytes: the bytes read as a stored
// name as they are, behind a readable and a coded header, and letter-coded;
// every token is expanded and compared with the others' terms.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

#include "reader/names/CC5TopoNameResolver.h"

namespace catv5::fuzz {

inline void TokensRound(const CC5TopoNameResolver& r) {
  const int n = r.GetTokenCount();
  for (int i = 0; i < n && i < 8; ++i) {
    char* expanded = nullptr;
    CC5TopoNameResolver::ExpandReferences(r.GetToken(i), &expanded);
    std::free(expanded);
    CC5TopoNameResolver::SharesTerm(r.GetToken(i), r.GetToken(n - 1 - i));
  }
}

inline void ParseAsStoredNames(const unsigned char* data, std::size_t size) {
  const std::size_t cap = size < 65536 ? size : 65536;
  const std::string bytes(reinterpret_cast<const char*>(data), cap);
  std::string letters;
  letters.reserve(2 * cap);
  for (unsigned char b : bytes) {
    letters += static_cast<char>('A' + (b >> 4));
    letters += static_cast<char>('A' + (b & 15));
  }
  const std::string forms[] = {bytes, std::string(4, '\1') + "Z1.S." + bytes,
                               std::string(4, '\1') + "B5.S.EFGCHCFAA" + bytes, letters};
  for (const std::string& form : forms) {
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(form.data()), form.size(), nullptr, true, 1);
    TokensRound(r);
  }
  const std::string text = bytes.substr(0, bytes.find('\0'));
  char* expanded = nullptr;
  CC5TopoNameResolver::ExpandReferences(text.c_str(), &expanded);
  std::free(expanded);
}

}  // namespace catv5::fuzz
