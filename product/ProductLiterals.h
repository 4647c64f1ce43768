// What the literal writers of the product structure share: the release filter
// of magnitudes, the literal type descriptors and the inline string form.
#pragma once

#include <string>

#include "core/document/ParameterMagnitudes.h"

class CCatiaV5File;
struct SpecObjectEntry;
struct SpecObjectData;

namespace catv5::product {

// Release bands of the literal objects.
inline constexpr int kLiteralSectionedRelease = 7;  // value texts, names by string id
inline constexpr int kLiteralShortDataRelease = 8;  // data parts name the descriptor id
inline constexpr int kLiteralLateTypeRelease = 9;   // late type names in the headers
inline constexpr int kLiteralCkeTypeRelease = 10;   // extended magnitudes carry "CkeType"
inline constexpr int kLiteralTypeIdRelease = 11;    // descriptors in their own section

// Magnitudes below this limit are written at the release index; 0 outside 0..18.
int LiteralMagnitudeLimit(int releaseIndex);
// A magnitude the release writes (0 up to its limit).
bool LiteralMagnitudeWritten(int magnitude, int releaseIndex);

// A literal kind's type descriptor around its type code, with the base number
// as a compact integer below release index 11.
std::string LiteralDescriptor(const std::string& typeCode, int releaseIndex, int base);

// A string in a type text: the compact index of its string id when the string
// table holds it; otherwise its length + 1 as a compact index (up to 47
// characters) or "00" and the length as a 32-bit value, then its hex text,
// and a non-empty string is registered.
std::string LiteralStringPart(CCatiaV5File& document, const std::string& text);

// The data part of a set object (parameter set, bill-of-material properties):
// the descriptor id and the owner by release.
void SetSetObjectData(CCatiaV5File& document, SpecObjectData& d, int descriptorId, int owner, int releaseIndex);

// Registers the name in the string table unless it is there.
void RegisterString(CCatiaV5File& document, const std::string& text);
// The string id of a registered name (registered first when absent).
int StringId(CCatiaV5File& document, const std::string& text);

// The magnitude's enumerator text, name and type code at the release index;
// false for a magnitude outside the table.
bool LiteralMagnitudeInfo(int magnitude, int releaseIndex, catv5::magnitudes::MagnitudeInfo& info);

}  // namespace catv5::product
