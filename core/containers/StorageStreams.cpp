/*
 * Builds the small administrative streams as text of hex digits, two per byte, from fixed byte
 * runs, names and lengths. The helpers append to one growing string, so the order of the calls is
 * the order of the bytes, and a byte length is half of a string's size. StoragePropertyStream
 * takes its head from the constant blocks; StoragePropertyBytes gives the same stream's length
 * without building it, so the two must change together. StorageBlock works outward from the names:
 * it encodes them, measures the records and puts the total length in front. Nothing is kept
 * between calls.
 */
#include "core/containers/StorageStreams.h"

#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"

namespace {

// The cast takes a character above 7F as its unsigned value, so it still gives one byte of two
// digits.
void AppendText(std::string& hex, std::string_view text) {
  for (char c : text) AppendHexByte(static_cast<std::uint8_t>(c), hex);
}

// Takes ints so that literals and computed values can share one list; the cast keeps the low 8
// bits.
void AppendBytes(std::string& hex, std::initializer_list<int> bytes) {
  for (int b : bytes) AppendHexByte(static_cast<std::uint8_t>(b), hex);
}

// A 32-bit value most significant byte first.
void AppendBigEndianU32(std::string& hex, std::uint32_t value) {
  // Shifts of 24, 16, 8 and 0 give the order: 0x00000102 becomes 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) AppendHexByte(static_cast<std::uint8_t>(value >> shift), hex);
}

// 34, the length byte and the text.
void AppendShortText(std::string& hex, std::string_view text) {
  // CATStorageProperty has 18 characters, so it goes in as 34 12 and then its 18 bytes: a text
  // costs its length plus 2.
  AppendBytes(hex, {0x34, static_cast<int>(text.size() & 0xFF)});
  AppendText(hex, text);
}

}  // namespace

std::string StoragePropertyStream(std::string_view firstName, std::string_view secondName,
                                  const std::array<std::uint8_t, 16>& identifier, bool octet, int release) {
  // The 126-byte head: the release's 42 bytes (its first byte is the one every
  // storage property of a saved file shares), then zeros.
  std::string hex = ConstantBlockHex(ConstantBlockId::StoragePropertyHead, release < 0 ? 0 : (release > 18 ? 18 : release));
  // 84 zero bytes, 168 digits, fill the head up to 126. The count is fixed, so the release's block
  // must be 42 bytes long or the rest of the stream shifts.
  hex.append(2 * (126 - 42), '0');
  AppendShortText(hex, "CATStorageProperty");
  AppendBytes(hex, {0x80, 0x01, 0x00, 0x00, 0x00, 0x00});
  // The form is chosen here and again after the second name, and both places must agree. This run
  // is 11 bytes in the octet form and 9 in the raw one.
  if (octet) {
    AppendBytes(hex, {0x22, 0x01, 0x00, 0x00, 0x00, 0x22, 0x03, 0x00, 0x00, 0x00, 0x00});
  } else {
    AppendBytes(hex, {0x22, 0x0C, 0x00, 0x00, 0x00, 0x34, 0x01, 0x03, 0x00});
  }
  AppendShortText(hex, "CATUnicodeString");
  AppendBytes(hex, {0xA0, 0x02, 0x00, 0x00, 0x00, 0x00});
  AppendShortText(hex, firstName);
  AppendBytes(hex, {0x9F, 0xA0, 0x02, 0x00, 0x00, 0x00, 0x00});
  AppendShortText(hex, secondName);
  AppendBytes(hex, {0x9F});
  // The identifier part takes 77 bytes in the octet form and 19 in the raw one. With the 2 bytes
  // of difference before the names, that makes the 60 that StoragePropertyBytes adds.
  if (octet) {
    AppendBytes(hex, {0x00});
    AppendShortText(hex, "CATOctetArray");
    AppendBytes(hex, {0xE0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x22, 0x10, 0x00, 0x00, 0x00});
    for (std::uint8_t b : identifier) AppendBytes(hex, {0x3B, 0x01, b});
    AppendBytes(hex, {0x9F, 0x9F});
  } else {
    AppendBytes(hex, {0x3B, 0x10});
    for (std::uint8_t b : identifier) AppendHexByte(b, hex);
    AppendBytes(hex, {0x9F});
  }
  // 08 is the length of kStorageOwner, written by hand: an owner of another length needs a change
  // here and in the 226 of StoragePropertyBytes.
  AppendBytes(hex, {0x36, 0x08});
  AppendText(hex, kStorageOwner);
  return hex;
}

// Two names of 10 characters give 226 + 20 = 246 bytes in the raw form and 306 in the octet form.
int StoragePropertyBytes(std::string_view firstName, std::string_view secondName, bool octet) {
  // 226 fixed bytes around the two names in the raw form; the octet form spells
  // the identifier as 16 tagged bytes in a CATOctetArray, 60 bytes more.
  return 226 + static_cast<int>(firstName.size() + secondName.size()) + (octet ? 60 : 0);
}

namespace {

// A row per release index. V5R19 (index 9) saves CATPrtCont, CATSeeBodyCont,
// CATBRepModeContainer, CATStdCont and CATCGRCont in the raw form (246, 254,
// 266, 246 and 246 bytes in the saved V5R19 part at hand); the older releases,
// of which no saved part is at hand, take the V5R19 form for them.
constexpr StoragePropertyForms kStoragePropertyForms[19] = {
    // prodCont partSpec seeBody brepMode standards cgr  drawing material
    {true, false, false, false, false, false, true, true},      // 0
    {true, false, false, false, false, false, true, true},      // 1
    {true, false, false, false, false, false, true, true},      // 2
    {true, false, false, false, false, false, true, true},      // 3
    {true, false, false, false, false, false, true, true},      // 4
    {true, false, false, false, false, false, true, true},      // 5
    {true, false, false, false, false, false, true, true},      // 6
    {false, false, false, false, false, false, false, true},    // 7
    {false, false, false, false, false, false, false, true},    // 8
    {false, false, false, false, false, false, false, true},    // 9
    {false, false, false, false, false, false, false, false},   // 10
    {false, false, false, false, false, false, false, false},   // 11
    {false, false, false, false, false, false, false, false},   // 12
    {false, false, false, false, false, false, false, false},   // 13
    {false, false, false, false, false, false, false, false},   // 14
    {false, false, false, false, false, false, false, false},   // 15
    {false, false, false, false, false, false, false, false},   // 16
    {false, false, false, false, false, false, false, false},   // 17
    {false, false, false, false, false, false, false, false},   // 18
};

}  // namespace

const StoragePropertyForms& StoragePropertyFormsAt(int release) {
  // The same clamp as for the head in StoragePropertyStream, so both agree on the release: -1
  // takes row 0 and 25 takes row 18. It also keeps the index inside the 19 rows.
  const int row = release < 0 ? 0 : (release > 18 ? 18 : release);
  return kStoragePropertyForms[row];
}

std::string PropertySetsStream(const std::vector<int>& entryLengths) { return PropertySetsStream(entryLengths, {}); }

// entriesHex is cut up by the entry lengths, with used as the digit position. For lengths 2 and 3
// and the text AABBCC, the first entry takes AABB and the second takes CC and four zeros. Lengths
// must be 0 or more, as a negative one would turn into a huge digit count.
std::string PropertySetsStream(const std::vector<int>& entryLengths, std::string_view entriesHex) {
  std::string hex;
  std::size_t used = 0;
  AppendBytes(hex, {0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x00});
  AppendText(hex, "CATProjectFlags");
  AppendBytes(hex, {0x01, 0x00, 0x00, 0x00, 0x0C, 0x00});
  AppendText(hex, "ProjectFlags");
  AppendHexU32(12, hex);
  AppendHexU32(static_cast<std::uint32_t>(entryLengths.size()), hex);
  for (int length : entryLengths) {
    AppendHexU32(13, hex);
    AppendHexU32(static_cast<std::uint32_t>(length), hex);
    const std::size_t digits = 2 * static_cast<std::size_t>(length);
    // substr throws when it starts past the end, hence the test. used runs on past a short text,
    // so the entries after it become zeros throughout.
    const std::string_view taken = used < entriesHex.size() ? entriesHex.substr(used, digits) : std::string_view();
    hex.append(taken);
    hex.append(digits - taken.size(), '0');
    used += digits;
  }
  return hex;
}

// A plain name such as AB gives 0041 0042 0000, 6 bytes. Characters are widened by a zero high
// byte without decoding, so a multi-byte character yields several units.
std::string StorageNameUnits(std::string_view name) {
  std::string hex;
  if (name.find("Property") != std::string_view::npos) AppendBytes(hex, {0x00, 0x03});
  // The preview's entry carries the unit 0x0005 first, as CATIA writes it.
  if (name == "CATPreview") AppendBytes(hex, {0x00, 0x05});
  for (char c : name) AppendBytes(hex, {0x00, static_cast<unsigned char>(c)});
  AppendBytes(hex, {0x00, 0x00});
  return hex;
}

// A record has 4 + 4 + 2 + 4 = 14 bytes besides its name. One child named AB has 6 name bytes, so
// its record is 20 bytes and the block 12 + 20 = 32. Without children the block is just its three
// leading words, 12 bytes.
std::string StorageBlock(int ownEntryNumber, const std::vector<StorageChild>& children) {
  std::string records;
  for (const StorageChild& child : children) {
    std::string units = StorageNameUnits(child.name);
    const auto nameSize = static_cast<std::uint32_t>(units.size() / 2);
    AppendBigEndianU32(records, 14 + nameSize);
    AppendBigEndianU32(records, static_cast<std::uint32_t>(child.entryNumber));
    AppendBytes(records, {0x00, child.kind & 0xFF});
    AppendBigEndianU32(records, nameSize);
    records += units;
  }
  std::string hex;
  AppendBigEndianU32(hex, static_cast<std::uint32_t>(12 + records.size() / 2));
  AppendBigEndianU32(hex, static_cast<std::uint32_t>(ownEntryNumber));
  AppendBigEndianU32(hex, static_cast<std::uint32_t>(children.size()));
  hex += records;
  return hex;
}

// Dropping the spaces joins grouped digits into one run, from which HexToBytes is asked for 16
// bytes; the text should therefore hold 32 digits.
std::array<std::uint8_t, 16> IdentifierBytes(std::string_view hex) {
  std::string digits;
  for (char c : hex) {
    if (c != ' ') digits.push_back(c);
  }
  std::array<std::uint8_t, 16> bytes{};
  HexToBytes(digits, bytes.data(), bytes.size());
  return bytes;
}
