// The small blocks that stand beside every feature container of a V5 file: the
// storage-property stream, the property-sets stream and the storage block that
// lists a container's streams. Each is built as hex text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 8 characters of the owner field that ends storage-property streams: every
// storage property of the CATIA-saved files at hand carries this one.
inline constexpr const char* kStorageOwner = "FINJPL  ";

// Storage-property stream of a container with two names and a 16-byte
// identifier: the octet form when octet is set, else the raw form. The head
// (first byte included) is the release index's StoragePropertyHead block.
std::string StoragePropertyStream(std::string_view firstName, std::string_view secondName,
                                  const std::array<std::uint8_t, 16>& identifier, bool octet, int release);

// Byte length of StoragePropertyStream for names of the given lengths.
int StoragePropertyBytes(std::string_view firstName, std::string_view secondName, bool octet);

// Which storage properties of a part's own containers take the octet form at a
// release index (true) rather than the raw identifier after 3B 10 (false).
struct StoragePropertyForms {
  bool productCont;  // CATProdCont
  bool partSpec;     // CATPrtCont
  bool seeBody;      // CATSeeBodyCont
  bool brepMode;     // CATBRepModeContainer
  bool standards;    // CATStdCont
  bool cgr;          // CATCGRCont
  bool drawing;      // CATDrwCont
  bool material;     // CATMaterialCont
};
// The row of a release index (clamped to 0..18).
const StoragePropertyForms& StoragePropertyFormsAt(int release);

// Property-sets stream with entries of the given byte lengths. The entries are
// fixed data of the format; their bytes are written as zeros.
std::string PropertySetsStream(const std::vector<int>& entryLengths);
// The same with the entries' bytes taken in order from entriesHex (a constant
// block of the format); missing bytes are zeros, surplus bytes are dropped.
std::string PropertySetsStream(const std::vector<int>& entryLengths, std::string_view entriesHex);

// One child of a storage block.
struct StorageChild {
  int entryNumber;
  std::string name;
  int kind = 2;  // 1 a storage, 2 a stream
};

// Storage block (big-endian): total length, own entry number, child count, then
// one record per child in the order given.
std::string StorageBlock(int ownEntryNumber, const std::vector<StorageChild>& children);

// A name in 16-bit big-endian units: 0x0003 first when it contains "Property",
// then the characters and 0x0000.
std::string StorageNameUnits(std::string_view name);

// 16 identifier bytes from "F04075B5 0000052C ..." style text (spaces ignored).
std::array<std::uint8_t, 16> IdentifierBytes(std::string_view hex);
