// Shared pieces of the product-structure and bill-of-material object builders:
// attribute naming, the standard properties, the fixed link headers and small
// hex helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"

namespace catv5::product {

// From this release index names are carried as text and the standard
// properties are gone; from 8 the data parts take the short form.
inline constexpr int kTextNamesRelease = 7;
inline constexpr int kShortDataRelease = 8;
inline constexpr int kLateTypeRelease = 9;
inline constexpr int kSingleTypeRowRelease = 11;
inline constexpr int kLongLinkHeaderRelease = 13;

// How an attribute or data record carries its name.
enum class Naming {
  Named,       // as text; below index 7 also added to the string table
  LookedUp,    // by id when the string table has it, else as text (and added below 7)
  Referenced,  // below index 7 by its string id, from 7 as text
};

// Fills the name of an attribute or data record by the rule.
void NameRecord(CCatV5Part& part, SpecAttributeRecord& record, const char* name, Naming naming);

// A new entry appended to the product list, its object number set.
SpecObjectEntry& AppendProductObject(CCatV5Part& part);

// The three standard properties (below index 7 only): by name, registering
// them in the attribute-name map (catalog manager), or by their ids there.
void AddStandardProperties(CCatV5Part& part, SpecObjectEntry& entry, bool byName);

// The key of the product-structure types (ASMPRODUCT, PRDBAGREP, PRDREP,
// BOMManager) in a CATProduct's type rows, at every release, and the compact
// byte of it that follows a short descriptor below index 11.
inline constexpr std::uint32_t kProductStructureTypeKey = 3;
inline constexpr const char* kProductStructureKeyByte = "84";

// The same types' key in a CATPart, and its compact byte.
inline constexpr std::uint32_t kPartStructureTypeKey = 5;
inline constexpr const char* kPartStructureKeyByte = "86";

// The second id texts (u32 seconds behind 0x80) our parts give their product
// structure's root and its bag and "Shape 1": a product that links a part
// ends its link blocks to these objects with the same four bytes.
inline constexpr const char* kPartRootStamp = "80E96A4749";
inline constexpr const char* kPartRepresentationStamp = "8015234749";

// A fixed object's link header: the 50-byte form below index 13 (with suffix50,
// the part's key byte unless given, below 11) ending in tail50, the 63-byte form
// from 13 ending in tail63.
std::string FixedLinkHeader(int releaseIndex, const char* formByte, const char* formPart, const char* tail63,
                            const char* tail50 = "00000000", const char* suffix50 = kPartStructureKeyByte);

// Registers a fixed object's key in the object-name map and sets the part's
// type key and the key's link number.
void SetFixedLink(CCatV5Part& part, SpecObjectRecord& header, const char* key, std::string linkHeader);

// The header fields that tell a product object's class and origin: from
// kLateTypeRelease its type flags and second type name, then its class tag, both
// stamps, the link field, byte and text and the header flags.
struct ProductObjectOrigin {
  std::uint8_t typeFlagsA;
  std::uint8_t typeFlagsB;
  const char* secondTypeName;
  const char* classTag;
  const char* stamp1;
  const char* stamp2;
  const char* linkField;
  std::uint8_t linkByte;
  const char* linkText;
  std::uint8_t headerFlags;
};
void SetObjectOrigin(SpecObjectRecord& header, int releaseIndex, const ProductObjectOrigin& origin);

// A fixed link (SetFixedLink) for the first object of its key, and for every one
// below kSingleTypeRowRelease; a later object takes the key's link number alone.
void SetSharedFixedLink(CCatV5Part& part, SpecObjectRecord& header, const char* key, std::string linkHeader,
                        bool first);

// The data part's class slot and path: below kShortDataRelease the early slot
// and path, from it the late slot and path.
void SetDataPart(SpecObjectData& data, int releaseIndex, std::uint32_t earlySlot, std::string earlyPath,
                 std::string latePath, std::uint32_t lateSlot = 18);
// The same with the early slot of a class key, registered first (below
// kShortDataRelease only).
void SetClassDataPart(CCatV5Part& part, SpecObjectData& data, int classKey, std::string earlyPath,
                      std::string latePath);

// Little-endian hex of a 32-bit value and of a double ("%02X" per byte).
std::string HexU32(std::uint32_t value);
std::string HexDouble(double value);
// "%02X" of a byte.
std::string HexByte(unsigned value);
// Plain hex of the characters, two digits each.
std::string HexChars(std::string_view text);
// An inline string in hex: up to 48 bytes n + 1 and the bytes, else 00, u32 n
// and the bytes.
std::string InlineHex(std::string_view text);

// The output path's file name without folder and extension.
std::string OutputStem(const std::string& path);

// An attribute named by its id in the document's product-structure string
// table when the table holds the name, else by its text, which is added then.
SpecAttributeRecord LookedUpAttribute(CCatiaV5File& doc, const char* name, std::string typeCode, std::string value);

// A copy of file properties with control characters blanked in every text
// (added properties included); the source's texts and added properties are
// released and its fields nulled.
std::unique_ptr<K7RFileProperties> TakeCleanedFileProperties(K7RFileProperties& source);

}  // namespace catv5::product
