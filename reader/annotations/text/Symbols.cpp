/*
 * Holds the fixed table of drawing symbols and turns symbol names into code points. The two find
 * functions scan the table from the top and return the first match. CC5ResolveNamedSymbol picks
 * its source by version: the fixed table below 90, the standards' table through the caller's
 * lookup object from 90 on. Inside this code 0 stands for "no character", and it becomes U+2217
 * only at the end of that function.
 */
#include "reader/annotations/text/Symbols.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/platform/PathHelpers.h"

namespace {

// Entry order matters where two entries could match, because searches stop at the first. Names are
// compared exactly, case included, so "Unequally" is not found as "UNEQUALLY". The listed name may
// differ from the name: CENTERLINE is listed as CENTRELINE.
constexpr CC5AnnotationSymbol kSymbols[] = {
    {"POSITION", 1, 0x2316, 0x2316, "POSITION"},
    {"PLUSMINUS", 2, 0x00B1, 0x00B1, "PLUSMINUS"},
    {"DEGREE", 3, 0x00B0, 0x00B0, "DEGREE"},
    {"MICRO", 4, 0x00B5, 0x00B5, "MICRO"},
    {"ANGULAR", 5, 0x2220, 0x2220, "ANGULAR"},
    {"CIRCULAR", 6, 0x25EF, 0x25EF, "CIRCULAR"},
    {"CONCENTRIC", 7, 0x233E, 0x233E, "CONCENTRIC"},
    {"CYLINDRIC", 8, 0x232D, 0x232D, "CYLINDRIC"},
    {"PARALLEL", 9, 0x2225, 0x2225, "PARALLEL"},
    {"SYMMETRY", 10, 0x232F, 0x232F, "SYMMETRY"},
    {"TOTALRUNOUT", 11, 0x2330, 0x2330, "TOTALRUNOUT"},
    {"STRAIGHT", 12, 0x2500, 0x2500, "STRAIGHT"},
    {"FLATNESS", 13, 0xF000, 0xF000, "FLATNESS"},
    {"LINEPROFILE", 14, 0x2312, 0x2312, "LINEPROFILE"},
    {"SURFPROFILE", 15, 0x2313, 0x2313, "SURFPROFILE"},
    {"CIRCULARRUNOUT", 16, 0x2197, 0x2197, "CIRCULARRUNOUT"},
    {"COUNTERSUNK", 17, 0x2335, 0x2335, "COUNTERSUNK"},
    {"COUNTERBORE", 18, 0x2334, 0x2334, "COUNTERBORE"},
    {"DEPTH", 19, 0x21A7, 0x21A7, "DEPTH"},
    {"CENTERLINE", 20, 0x2104, 0x2104, "CENTRELINE"},
    {"OHM", 21, 0x2126, 0x2126, "OHM"},
    {"SLOPE", 22, 0x2333, 0x2333, "SLOPE"},
    {"CONICALTAPER", 23, 0x2332, 0x2332, "CONICALTAPER"},
    {"UPTRIANGLE", 24, 0x25B3, 0x25B3, "UPTRIANGLE"},
    {"SQUARE", 25, 0x25A1, 0x25A1, "SQUARE"},
    {"THREADPREFIX", 26, 0x004D, 0x004D, "THREADPREFIX"},
    {"ARROW", 66, 0xF056, 0xF056, "ARROW"},
    {"DIAMETER", 68, 0x2300, 0x2300, "DIAMETER"},
    {"ENVELOPE", 69, 0x24BA, 0x24BA, "ENVELOPE"},
    {"FREESTATE", 70, 0x24BB, 0x24BB, "FREESTATE"},
    {"ST", 75, 0xF055, 0xF055, "ST"},
    {"LEASTMATERIAL", 76, 0x24C1, 0x24C1, "LEASTMATERIAL"},
    {"MAXMATERIAL", 77, 0x24C2, 0x24C2, "MAXMATERIAL"},
    {"PROJTOLZONE", 80, 0x24C5, 0x24C5, "PROJTOLZONE"},
    {"PERPENDICULAR", 81, 0x22A5, 0x22A5, "PERPENDICULAR"},
    {"NOACTUALSIZE", 83, 0x24C8, 0x24C8, "NOACTUALSIZE"},
    {"TANGENTPLANE", 84, 0x24C9, 0x24C9, "TANGENTPLANE"},
    {"Unequally", 85, 0x24CA, 0x24CA, "Unequally"},
    {"GREATEROREQUAL", 242, 0x2265, 0x2265, "GREATEROREQUAL"},
    {"LOWEROREQUAL", 243, 0x2264, 0x2264, "LOWEROREQUAL"},
    // Plain text only: no symbol code.
    {"SpotFace", -1, 0xF100, 0xF100, "SpotFace"},
    {"CF", -1, 0xF101, 0xF101, "CF"},
    {"LP", -1, 0xF102, 0xF102, "LP"},
    {"LS", -1, 0xF103, 0xF103, "LS"},
    {"GG", -1, 0xF104, 0xF104, "GG"},
    {"GX", -1, 0xF105, 0xF105, "GX"},
    {"GN", -1, 0xF106, 0xF106, "GN"},
    {"CC", -1, 0xF107, 0xF107, "CC"},
    {"CA", -1, 0xF108, 0xF108, "CA"},
    {"CV", -1, 0xF109, 0xF109, "CV"},
    {"SX", -1, 0xF10A, 0xF10A, "SX"},
    {"SN", -1, 0xF10B, 0xF10B, "SN"},
    {"SA", -1, 0xF10C, 0xF10C, "SA"},
    {"SM", -1, 0xF10D, 0xF10D, "SM"},
    {"SD", -1, 0xF10E, 0xF10E, "SD"},
    {"SR", -1, 0xF10F, 0xF10F, "SR"},
    {"FROMTO", -1, 0xF115, 0xF115, "FROMTO"},
    {"ORIENTATIONCONSTRAINTONLY", -1, 0xF116, 0xF116, "ORIENTATIONCONSTRAINTONLY"},
    {"ModifierA", -1, 0x24B6, 0x24B6, "ModifierA"},
    {"Independency", -1, 0x24BE, 0x24BE, "Independency"},
    {"Reciprocity", -1, 0x24C7, 0x24C7, "Reciprocity"},
    {"RIGHTTRIANGLE", -1, 0x25B7, 0x25B7, "RIGHTTRIANGLE"},
    {"LEFTTRIANGLE", -1, 0x25C1, 0x25C1, "LEFTTRIANGLE"},
    // Shares U+F056 with "ARROW", under which that character is listed.
    {"BETWEEN", -1, 0xF056, 0, "BETWEEN"},
};

// The first 16-bit unit of the value text, or 0 when there is none.
char16_t FirstUnit(const std::string& text) {
  if (text.empty()) return 0;
  char16_t* units = nullptr;
  const int n = catv5::reader::V5FileUtf8ToUtf16(text.c_str(), &units);
  const char16_t unit = n > 0 && units != nullptr ? units[0] : 0;
  // The first unit has been copied out by now, as the buffer must not be read after this call.
  catv5::reader::FreeConverted(units);
  return unit;
}

// Not loaded, inconsistent, no row and an empty value all come back as 0, so the caller cannot
// tell them apart and simply tries its next source.
char16_t LookUp(CC5StdTableLookup* standards, const std::string& key) {
  std::string value;
  if (standards->FindTableValue("EngineeringSymbols", "Name", key.c_str(), "Charcode", &value) != 1) return 0;
  return FirstUnit(value);
}

}  // namespace

CC5StdTableLookup::~CC5StdTableLookup() = default;

// The table is static, so the pointer stays valid for the whole run and must not be freed.
const CC5AnnotationSymbol* CC5AnnotationSymbols(std::size_t* count) {
  if (count != nullptr) *count = sizeof kSymbols / sizeof kSymbols[0];
  return kSymbols;
}

const CC5AnnotationSymbol* CC5FindSymbolByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (const CC5AnnotationSymbol& s : kSymbols) {
    if (std::strcmp(s.Name, name) == 0) return &s;
  }
  return nullptr;
}

const CC5AnnotationSymbol* CC5FindSymbolByCharacter(char16_t character, bool codedOnly) {
  // Without this test 0 would match BETWEEN, whose character is 0 to keep it out of this search.
  if (character == 0) return nullptr;
  for (const CC5AnnotationSymbol& s : kSymbols) {
    // 0x24B6 finds ModifierA, but gives null with codedOnly because its code is -1.
    if (s.Character == character && (!codedOnly || s.Code >= 0)) return &s;
  }
  return nullptr;
}

// From version 90 the fixed table is not consulted: with null standards even "DEGREE" gives
// U+2217, while version 89 gives 0x00B0 for it.
char16_t CC5ResolveNamedSymbol(const char* name, CC5StdTableLookup* standards, int version) {
  if (name == nullptr) return kCC5UnresolvedSymbol;
  if (version < 90) {
    const CC5AnnotationSymbol* s = CC5FindSymbolByName(name);
    return s != nullptr ? s->CodePoint : kCC5UnresolvedSymbol;
  }
  if (standards == nullptr) return kCC5UnresolvedSymbol;
  // The standards keep names in angle brackets, so "DEPTH" is looked up as "<DEPTH>".
  char16_t unit = LookUp(standards, std::string("<") + name + ">");
  if (unit == 0) unit = LookUp(standards, "<SUBSTITUTION>");
  return unit != 0 ? unit : kCC5UnresolvedSymbol;
}
