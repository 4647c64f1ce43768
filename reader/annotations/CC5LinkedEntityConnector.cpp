// The connector name a link reads from its source feature: the records of a
// "_ShapeConnector" link and the tag an eleven-letter name encodes.
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Takes the text over and frees the former one; a null text clears *out.
void Replace(char** out, char* text) {
  std::free(*out);
  *out = text;
}

char* CopyText(const char* text) {
  const std::size_t n = std::strlen(text);
  // Allocated with malloc because Replace releases these texts with free.
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

void CC5LinkedEntityInside::ReadConnectorName(const CC5SpecObject* source, char** out, std::int32_t* tag) {
  if (source == nullptr || out == nullptr || tag == nullptr) return;
  const CC5SpecAttribute* techno = CC5SpecObject::FindAttribute(source, "_TechnoLinkAttr");
  const char* linkText = techno != nullptr ? CC5SpecAttribute::GetLinkText(techno) : nullptr;
  if (techno != nullptr && techno->GetNamedLinkFlag() != 0 && linkText != nullptr) {
    // The mark is nine characters long, so "Geometry:ABC" gives "ABC". A named link without it
    // does not fall back to "_ShapeConnector"; *out stays as it was.
    if (const char* at = std::strstr(linkText, "Geometry:")) {
      if (char* copy = CopyText(at + 9)) Replace(out, copy);
    }
  } else {
    const CC5SpecAttribute* shape = CC5SpecObject::FindAttribute(source, "_ShapeConnector");
    const CUtByteArray* record = CUtByteBlock::GetArray(CC5SpecAttribute::GetLink(shape, 0));
    const int length = CUtByteArray::GetLength(record);
    const unsigned char* bytes = CUtByteArray::GetData(record);
    if (bytes != nullptr && length > 0) {
      if (char* text = CC5ScanShapeConnector(bytes, static_cast<std::size_t>(length))) Replace(out, text);
    }
  }
  // A name that decodes is cleared so that GetEntities sees a null text and takes the tag path.
  if (*out != nullptr && CC5DecodeConnectorTag(*out, tag) == 1) Replace(out, nullptr);
}

int CC5LinkedEntityInside::ReadShapeConnectorRecord(const std::uint8_t* bytes, std::size_t size, char** out,
                                                    std::size_t* offset) {
  if (out != nullptr) *out = nullptr;
  // The offset is compared with size first, because size - *offset would wrap round if the offset
  // were larger.
  if (bytes == nullptr || out == nullptr || offset == nullptr || *offset > size || size - *offset < 2) return 0;
  const std::size_t at = *offset;
  // Low byte first: 0x2C 0x01 is 0x012C, a text of 300 bytes. With size 40 and the record at 22,
  // at most 40 - 22 - 2 = 16 text bytes fit.
  const std::size_t length = static_cast<std::size_t>(bytes[at]) | (static_cast<std::size_t>(bytes[at + 1]) << 8);
  if (length > size - at - 2) return 0;
  *offset = at + 2 + length;
  // A text shorter than five characters has nothing from its fifth on.
  if (length < 4) return 1;
  char* text = static_cast<char*>(std::malloc(length + 1));
  if (text == nullptr) {
    *offset = at + 2;
    return 0;
  }
  std::memcpy(text, bytes + at + 2, length);
  text[length] = '\0';
  // strstr stops at a zero byte, so the search starts behind the first four bytes, which may hold
  // zeros.
  const char* from = text + 4;
  if (std::strstr(from, "EFGCHCFAA") == nullptr && std::strstr(from, "2(E,") == nullptr &&
      std::strstr(from, "2(S") == nullptr) {
    std::free(text);
    return 1;
  }
  *out = text;
  return 1;
}

// A record read whole moves the offset on by at least 2, so the loop ends. A record without a mark
// is passed over; one that runs past the end stops the scan with null, and input of 22 bytes or
// less gives null at once.
char* CC5ScanShapeConnector(const std::uint8_t* bytes, std::size_t size) {
  std::size_t offset = 22;
  while (offset < size) {
    char* text = nullptr;
    if (CC5LinkedEntityInside::ReadShapeConnectorRecord(bytes, size, &text, &offset) == 0) return nullptr;
    if (text == nullptr) continue;
    if (text[0] != '\0') return text;
    std::free(text);
    return nullptr;
  }
  return nullptr;
}

int CC5DecodeConnectorTag(const char* text, std::int32_t* tag) {
  if (text == nullptr || tag == nullptr || std::strlen(text) != 11) return 0;
  std::uint8_t decoded[5] = {0, 0, 0, 0, 0};
  int letters = 0;
  // Two letters make a byte, the first being the high half: "AACBAAAAAA!" decodes to 00 21 00 00
  // 00. The first byte's letters must be valid but do not enter the tag, which is 0x21 = 33 here.
  // The eleventh character counts for the length test but is not looked at.
  for (int i = 0; i < 10; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '!' || c < 'A') break;
    if (c > 'P') return 0;
    decoded[i / 2] = static_cast<std::uint8_t>(decoded[i / 2] | ((c - 'A') << (i % 2 == 0 ? 4 : 0)));
    ++letters;
  }
  if (letters < 10) return 0;
  *tag = static_cast<std::int32_t>(static_cast<std::uint32_t>(decoded[1]) | (static_cast<std::uint32_t>(decoded[2]) << 8) |
                                   (static_cast<std::uint32_t>(decoded[3]) << 16) |
                                   (static_cast<std::uint32_t>(decoded[4]) << 24));
  return 1;
}
