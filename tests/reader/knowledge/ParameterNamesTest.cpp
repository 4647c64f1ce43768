// Parameter names and values built by hand: instance suffixes by stream
// version, set and list prefixes under both naming rules, booleans, lists,
// ranges and the value types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "reader/documents/C5PartInside.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/knowledge/CC5ParameterNames.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "reader/spec/SpecCatalogue.h"
#include "tests/reader/knowledge/KnowledgeFixture.h"

namespace {

using knowledge_test::KnowledgeFixture;

constexpr int kLength = 56;  // "LENGTH" in the knowledge family

// The leaf name is worked out first and then passed to the path function, which puts the owners'
// names in front of it. Both steps get the same level and rules, so suffix and prefixes are formed
// alike. Callers that don't check the external flag leave the pointer null.
std::string PathOf(const CC5SpecObject* p, int level, const CC5ParameterNameRules& rules, bool* external = nullptr) {
  return CC5ParameterPath(p, CC5ParameterLeafName(p, level, nullptr, rules), level, rules, external);
}

// Levels 20 and 21 lie on either side of the boundary: the same object with instance 1 reads
// "Length" at 20 and "Length.1" at 21.
TEST(ParameterNames, InstanceSuffixOnlyFromStreamVersion21) {
  for (int level : {20, 21}) {
    KnowledgeFixture f(level);
    CC5SpecObject* root = f.Add(2, 8, 4, nullptr, "Part1");
    CC5SpecObject* p = f.Object(10, kLength, root, "Length", 1);
    EXPECT_EQ(CC5ParameterLeafName(p, level, nullptr, kCC5PartParameterNames), level >= 21 ? "Length.1" : "Length");
  }
}

// A filled "name" text replaces the object's own name and its number too, so instance 3 leaves no
// ".3" behind. With an empty text the own name is used again, and instance 0 adds no suffix even
// at level 28.
TEST(ParameterNames, NameTextWinsAndAnEmptyOneDoesNot) {
  KnowledgeFixture f(28);
  CC5SpecObject* p = f.Object(10, kLength, nullptr, "LENGTH", 3);
  KnowledgeFixture::Strings(p, "name", {"Cube_height"});
  EXPECT_EQ(CC5ParameterLeafName(p, 28, nullptr, kCC5PartParameterNames), "Cube_height");
  CC5SpecObject* q = f.Object(11, kLength, nullptr, "Cube_length_1", 0);
  KnowledgeFixture::Strings(q, "name", {""});
  EXPECT_EQ(CC5ParameterLeafName(q, 28, nullptr, kCC5PartParameterNames), "Cube_length_1");
}

// One row describes the owner that stands between the outer set and the parameter. It holds two
// expected paths because the part rules and the user rules differ in the "list alias" and
// "external" rows.
struct PrefixCase {
  const char* what;
  int ownerCode;
  const char* ownerName;
  int ownerInstance;
  const char* alias;       // "CkeAliasName", or null
  const char* listAlias;   // "Alias" of a list, or null
  int level;
  const char* partName;    // the part query's path
  const char* userName;    // the user parameter's path
  bool external;
};

// A stable name for the test listing: the case's description.
void PrintTo(const PrefixCase& c, std::ostream* os) {
  // Spaces and colons each become one underscore, so "below level 20: alias" prints as
  // "below_level_20__alias". GoogleTest finds PrintTo by argument-dependent lookup, so it has to
  // stay in the namespace of PrefixCase.
  for (const char* p = c.what; *p != '\0'; ++p) *os << (*p == ' ' || *p == ':' ? '_' : *p);
}

class ParameterPrefixes : public ::testing::TestWithParam<PrefixCase> {};

// The parameter sits in the named owner, itself in the part's outermost
// "ParameterSet" (instance 1), which the path drops again unless external.
TEST_P(ParameterPrefixes, ComposeAsTheRulesSay) {
  const PrefixCase& c = GetParam();
  KnowledgeFixture f(c.level);
  CC5SpecObject* root = f.Add(2, 8, 4, nullptr, "Part1");
  CC5SpecObject* outer = f.Object(3, kCC5KnowParameterSet, root, "ParameterSet", 1);
  CC5SpecObject* owner = f.Object(4, c.ownerCode, outer, c.ownerName, c.ownerInstance);
  // An alias is written only where the row has one, so a null tests an absent attribute and not an
  // empty text.
  if (c.alias != nullptr) KnowledgeFixture::Strings(owner, "CkeAliasName", {c.alias});
  if (c.listAlias != nullptr) KnowledgeFixture::Strings(owner, "Alias", {c.listAlias});
  CC5SpecObject* p = f.Object(10, kLength, owner, "Length", 1);
  bool external = false;
  EXPECT_EQ(PathOf(p, c.level, kCC5PartParameterNames, &external), c.partName) << c.what;
  EXPECT_EQ(external, c.external) << c.what;
  EXPECT_EQ(PathOf(p, c.level, kCC5UserParameterNames), c.userName) << c.what;
}

// In "list alias" the text "Sizes" replaces "List"; the part rules still add the owner's instance
// 2, giving "Sizes.2", while the user rules drop it. A "CkeAliasName" replaces name and number
// under both rules, as "Cube_1" does for instance 2. The external rows keep the outer set as first
// element, "Parameters.1" at level 28 and "ParameterSet" at 19. At level 19 no element carries a
// number, the leaf included.
INSTANTIATE_TEST_SUITE_P(
    Table, ParameterPrefixes,
    ::testing::Values(
        PrefixCase{"set", kCC5KnowParameterSet, "ParameterSet", 2, nullptr, nullptr, 28, "Parameters.2\\Length.1",
                   "Parameters.2\\Length.1", false},
        PrefixCase{"set without number", kCC5KnowParameterSet, "ParameterSet", 0, nullptr, nullptr, 28,
                   "Parameters\\Length.1", "Parameters\\Length.1", false},
        PrefixCase{"set alias", kCC5KnowParameterSet, "ParameterSet", 2, "Cube_1", nullptr, 28, "Cube_1\\Length.1",
                   "Cube_1\\Length.1", false},
        PrefixCase{"list", kCC5KnowListType, "ListType", 2, nullptr, nullptr, 28, "List.2\\Length.1",
                   "List.2\\Length.1", false},
        PrefixCase{"list alias", kCC5KnowListType, "ListType", 2, nullptr, "Sizes", 28, "Sizes.2\\Length.1",
                   "Sizes\\Length.1", false},
        PrefixCase{"external", kCC5KnowParameterSet, "ExternalParameterSet", 1, nullptr, nullptr, 28,
                   "Parameters.1\\External Parameters.1\\Length.1", "Parameters.1\\External Parameters\\Length.1", true},
        // Below level 20 a set shows its alias or its own name untranslated.
        PrefixCase{"below level 20: alias or own name", kCC5KnowParameterSet, "ExternalParameterSet", 1, nullptr,
                   nullptr, 19, "ParameterSet\\External Parameters\\Length",
                   "ParameterSet\\External Parameters\\Length", true},
        PrefixCase{"below level 20 with alias", kCC5KnowListType, "ListType", 4, "Mine", nullptr, 19, "Mine\\Length",
                   "Mine\\Length", false}));

// With no set between the outer one and the parameter, dropping the outer set leaves just the
// leaf. An external set stays in the path even when it hangs directly under the root, and its
// instance 0 gives it no number.
TEST(ParameterNames, ADirectMemberOfTheOuterSetHasNoPrefix) {
  KnowledgeFixture f(28);
  CC5SpecObject* root = f.Add(2, 8, 4, nullptr, "Part1");
  CC5SpecObject* outer = f.Object(3, kCC5KnowParameterSet, root, "ParameterSet", 1);
  CC5SpecObject* p = f.Object(10, kLength, outer, "Length", 1);
  EXPECT_EQ(PathOf(p, 28, kCC5PartParameterNames), "Length.1");
  CC5SpecObject* ext = f.Object(4, kCC5KnowParameterSet, root, "ExternalParameterSet", 0);
  CC5SpecObject* q = f.Object(11, kLength, ext, "Length", 2);
  EXPECT_EQ(PathOf(q, 28, kCC5UserParameterNames), "External Parameters\\Length.2");
}

// Following the owners up from the parameter leads to B, A, B and so on and never meets a null
// owner, so the walk needs its own end. Only a return with some text is required; the path itself
// is left open.
TEST(ParameterNames, AnOwnerCycleEnds) {
  KnowledgeFixture f(28);
  CC5SpecObject* a = f.Object(3, kCC5KnowParameterSet, nullptr, "A", 0);
  CC5SpecObject* b = f.Object(4, kCC5KnowParameterSet, a, "B", 0);
  // A is created before B exists, so the ring can be closed only afterwards.
  CC5SpecObject::SetOwner(a, b);
  CC5SpecObject* p = f.Object(10, kLength, b, "Length", 0);
  EXPECT_FALSE(PathOf(p, 28, kCC5PartParameterNames).empty());
}

TEST(ParameterValues, BooleansMapAsStored) {
  EXPECT_EQ(CC5MapBooleanValue(1), 0);
  EXPECT_EQ(CC5MapBooleanValue(0), 1);
  EXPECT_EQ(CC5MapBooleanValue(2), 1);
  EXPECT_EQ(CC5MapBooleanValue(-3), -1);
}

TEST(ParameterValues, TypesListsAndRanges) {
  KnowledgeFixture f(28);
  CC5PartInside part;
  CC5SpecObject* boolean = f.Object(10, kCC5KnowBoolean, nullptr, "Boolean");
  KnowledgeFixture::IntValue(boolean, 2);
  CC5SpecObject* integer = f.Object(11, kCC5KnowInteger, nullptr, "Integer");
  KnowledgeFixture::IntValue(integer, 7);
  // The list is stored as reals, but an integer parameter hands it out as ints. The fraction is
  // cut off, not rounded: 3.9 comes back as 3.
  KnowledgeFixture::Reals(integer, "ListOfValues", {2.0, 3.9});
  CC5SpecObject* text = f.Object(12, kCC5KnowString, nullptr, "String");
  KnowledgeFixture::StringValue(text, "steel");
  CC5SpecObject* real = f.Object(13, 3, nullptr, "Real");
  KnowledgeFixture::RealValue(real, 2.5);
  // The four numbers are read as low bound, low included, high bound, high included: here 0.0
  // belongs to the range and 10.0 does not.
  KnowledgeFixture::Reals(real, "Range", {0.0, 1.0, 10.0, 0.0});

  int type = -2;
  void* value = nullptr;
  CC5UserParameterInside b(boolean, &part);
  EXPECT_EQ(b.GetValueType(&type), 1);
  EXPECT_EQ(type, kCC5ParameterBoolean);
  EXPECT_EQ(b.GetValue(&value), 1);
  EXPECT_EQ(*static_cast<int*>(value), 1);  // stored 2
  std::free(value);

  CC5UserParameterInside i(integer, &part);
  int count = 0;
  EXPECT_EQ(i.GetListOfValues(&count, &value), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(static_cast<int*>(value)[0], 2);
  EXPECT_EQ(static_cast<int*>(value)[1], 3);
  std::free(value);
  // The current value comes before the list, so 7 followed by 2 and 3 makes three entries.
  EXPECT_EQ(i.GetValueAndList(&count, &value), 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(static_cast<int*>(value)[0], 7);
  std::free(value);

  CC5UserParameterInside s(text, &part);
  EXPECT_EQ(s.GetValue(&value), 0);  // a found string answers 0
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(static_cast<char**>(value)[0], "steel");
  // The result is an array of separately allocated strings; the string must be freed before the
  // array that holds its pointer.
  std::free(static_cast<char**>(value)[0]);
  std::free(value);

  CC5UserParameterInside r(real, &part);
  EXPECT_EQ(r.GetValueType(&type), 1);
  EXPECT_EQ(type, kCC5ParameterReal);
  unsigned char has = 0, lowIn = 9, highIn = 9;
  double low = -1, high = -1;
  EXPECT_EQ(r.GetRange(&has, &low, &high, &lowIn, &highIn), 1);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 10.0);
  EXPECT_EQ(lowIn, 1);
  EXPECT_EQ(highIn, 0);
  // A parameter without a "Range" still answers 1; callers must look at the flag, not the status,
  // to learn whether bounds exist.
  EXPECT_EQ(b.GetRange(&has, &low, &high, &lowIn, &highIn), 1);
  EXPECT_EQ(has, 0);

  // The type variable still holds the real parameter's type here, so the -1 shows that a failing
  // query overwrites its output.
  CC5UserParameterInside none(nullptr, &part);
  EXPECT_EQ(none.GetValueType(&type), 0);
  EXPECT_EQ(type, -1);
}

TEST(ParameterValues, MagnitudeTypesFromTheMap) {
  KnowledgeFixture f(28);
  CC5TypeNameDictionary dictionary;
  CC5SpecObject* length = f.Object(10, kLength, nullptr, "Length");
  EXPECT_EQ(CC5ParameterMagnitudeType(length, &dictionary), 4);
  CC5SpecObject* real = f.Object(11, 3, nullptr, "Real");
  EXPECT_EQ(CC5ParameterMagnitudeType(real, &dictionary), 1);
}

// Files of release 23 and later leave the code of a knowledge type unknown:
// the late type name gives it.
TEST(KnowledgeTypes, LateTypeNameGivesTheCode) {
  KnowledgeFixture f(38);
  // The code is passed as -1, so only the late type name can lead to the right one.
  CC5SpecObject* set = f.Object(10, -1, nullptr, "ParameterSet");
  CC5SpecObject::SetLateType(set, "ParameterSet");
  EXPECT_EQ(CC5KnowledgeTypeCode(set), kCC5KnowParameterSet);
  EXPECT_STREQ(CC5KnowledgeTypeName(set), "ParameterSet");
  CC5SpecObject* odd = f.Object(11, -1, nullptr, "x");
  CC5SpecObject::SetLateType(odd, "NoSuchKnowledgeType");
  EXPECT_EQ(CC5KnowledgeTypeCode(odd), -1);
  EXPECT_EQ(CC5KnowledgeTypeName(odd), nullptr);
}

// Every name of the knowledge family's catalogue gives the code it first
// appears with, whatever its length; a name that differs from a catalogue
// name only inside (same length, head and tail) gives none.
TEST(KnowledgeTypes, EveryCatalogueNameGivesItsFirstCode) {
  KnowledgeFixture f(38);
  // The same object serves for all names, so the code must follow the latest late type and not one
  // remembered from an earlier call. Its own name "x" stays unchanged and cannot be the source of
  // the codes.
  CC5SpecObject* o = f.Object(10, -1, nullptr, "x");
  const CC5CatalogueFamilyNames& names = kCC5CatalogueTypeNames[5];
  // An empty catalogue would let the loop below pass without checking anything.
  ASSERT_GT(names.count, 0);
  for (int i = 0; i < names.count; ++i) {
    // A name may occur more than once with different codes. If entries 2 and 7 shared a name,
    // entry 7 would be expected to give the code of entry 2.
    int first = i;
    for (int j = 0; j < i; ++j) {
      if (std::strcmp(names.names[j].name, names.names[i].name) == 0) {
        first = j;
        break;
      }
    }
    CC5SpecObject::SetLateType(o, names.names[i].name);
    EXPECT_EQ(CC5KnowledgeTypeCode(o), names.names[first].code) << names.names[i].name;
  }
  std::string inside;
  for (int i = 0; i < names.count && inside.empty(); ++i)
    if (std::strlen(names.names[i].name) > 16) inside = names.names[i].name;
  ASSERT_FALSE(inside.empty());
  // With more than 16 characters, at least eight stay unchanged on each side of the replaced one.
  // A lookup that compared just the length and both ends would still find the name, so this forces
  // a full comparison.
  inside[inside.size() / 2] = '\x01';
  CC5SpecObject::SetLateType(o, inside.c_str());
  EXPECT_EQ(CC5KnowledgeTypeCode(o), -1);
  CC5SpecObject::SetLateType(o, "");
  EXPECT_EQ(CC5KnowledgeTypeCode(o), -1);
}

}  // namespace
