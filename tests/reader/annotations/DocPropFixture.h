// Document-property streams built for annotation tests: a title record and
// literal records numbered by an id section, read by CC5DocProp as a
// document's "_CATDocumentProperty" stream; a decoder that hands out a
// record's stored text replaces the link-path lookup for the test's life.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Buffer.h"
#include "reader/documents/CC5DocProp.h"

namespace annot_test {

class DocPropBytes {
 public:
  // The title and then (id, text) records.
  DocPropBytes(const std::string& title, const std::vector<std::pair<int, std::string>>& literals) {
    Header();
    Record(title);
    for (const auto& l : literals) Record(l.second);
    for (const auto& l : literals) {
      U8('$');
      I32(l.first);
    }
    U8(159);
  }
  // A reader over the bytes (the caller owns it).
  CC5DocProp* Read() const {
    auto* copy = static_cast<unsigned char*>(std::malloc(b.size() + 1));
    std::memcpy(copy, b.data(), b.size());
    CC5Buffer buffer(copy, static_cast<int>(b.size()));
    return new CC5DocProp(&buffer, 0);
  }
  std::vector<std::uint8_t> b;

 private:
  void U8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) U8((u >> (8 * k)) & 0xFF);
  }
  void U16(unsigned v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void Bytes(const std::string& s) {
    for (char c : s) U8(static_cast<unsigned char>(c));
  }
  void Header() {
    U8('M');
    for (const char* t : {"DASSAULT-SYSTEMES", "CATIA", "041803"}) {
      I32(static_cast<std::int32_t>(std::strlen(t)));
      Bytes(t);
    }
    I32(3);
    Bytes("abczz");
    U8(19);
    Bytes("CATDocumentProperty");
    Bytes(std::string(18, '\0'));
    U8(17);
    Bytes("CATSymbolProperty");
    Bytes(std::string(13, '\0'));
    U8(13);
    Bytes("CATOctetArray");
  }
  void Record(const std::string& text) {
    const int n = 22 + static_cast<int>(text.size());
    U8(0xE0);
    U8(3);
    I32(0);
    U8(0x22);
    I32(n);
    U8('o');
    I32(5);
    U8(0);
    I32(n - 10);
    U8(0);
    U16(static_cast<unsigned>(n - 13));
    U8(1);
    U8(4);
    Bytes("File");
    U8(0);
    U16(static_cast<unsigned>(text.size()));
    Bytes(text);
    U8(0x9F);
    U8(0x9F);
    U8(0xE0);
    U8(2);
    I32(0);
    U8(0x22);
    I32(2);
  }
};

// Hands out the stored text of a record (null for a record without text).
inline void StoredTextDecoder(const char*, const DocumPropStruct* record, const char*, char** out,
                              unsigned char* found, unsigned char* valid) {
  *out = nullptr;
  *found = 0;
  *valid = 0;
  if (record == nullptr || record->text == nullptr) return;
  const std::size_t n = std::strlen(record->text);
  *out = static_cast<char*>(std::malloc(n + 1));
  std::memcpy(*out, record->text, n + 1);
  *found = 1;
  *valid = 1;
}

struct StoredTextDecoding {
  StoredTextDecoding() : before(CC5SetDocPropTextDecoder(&StoredTextDecoder)) {}
  ~StoredTextDecoding() { CC5SetDocPropTextDecoder(before); }
  CC5DocPropTextDecoder before;
};

}  // namespace annot_test
