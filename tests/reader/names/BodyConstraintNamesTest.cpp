#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "reader/names/CC5BodyNames.h"

namespace {

// A spec object as the body-name lookup reads it: a type name and an integer
// attribute "_Type" (-1 when absent).
struct FakeSpecObject {
  const char* typeName;
  bool hasType;
  std::int32_t type;
  // Mutable because the lookup takes a const object and reading the attribute is a const call.
  mutable int attributeReads = 0;
  const char* GetTypeName() const { return typeName; }
  void GetAttributeInt(const char* name, std::int32_t* out) const {
    ++attributeReads;
    *out = -1;
    if (hasType && std::strcmp(name, "_Type") == 0) *out = type;
  }
};

// Turns null into a visible text, since building a std::string from null is undefined; a table row
// can then expect null and still print clearly.
std::string Text(const char* text) { return text == nullptr ? std::string("(null)") : std::string(text); }

TEST(CC5BodyNames, MainBodiesAndSets) {
  struct Case {
    FakeSpecObject object;
    std::int32_t language;
    const char* name;
  };
  // For "Open_body" only a "_Type" of 1 selects the ordered set; 0, 2 and an absent attribute give
  // the plain one. Type names are case-sensitive, so "hybridbody" comes back unchanged.
  const Case cases[] = {
      {{"MechanicalTool", false, 0}, 0, "PartBody"},
      {{"MechanicalTool", false, 0}, 3, "PartBody"},
      {{"MechanicalTool", false, 0}, 1, "Corps principal"},
      {{"HybridBody", false, 0}, 2, "Hauptk\xF6rper"},
      {{"HybridBody", false, 0}, 4, "\xCE\xDE\xC3\xDE\xA8\xB0"},
      {{"HybridBody", false, 0}, 7, "\xD2\xE5\xEB\xEE"},
      {{"Open_body", false, 0}, 0, "Geometrical Set"},
      {{"Open_body", true, 1}, 0, "Ordered Geometrical Set"},
      {{"Open_body", true, 0}, 0, "Geometrical Set"},
      {{"Open_body", true, 2}, 1, "Set g\xE9om\xE9trique"},
      {{"Open_body", true, 1}, 1, "Set g\xE9om\xE9trique ordonn\xE9"},
      {{"Open_body", true, 1}, 4, "\x8E\x9E\x8C\x6E\x97\xF1\x8C\x60\x8F\xF3\xBE\xAF\xC4"},
      {{"GSMPlane", false, 0}, 0, "GSMPlane"},
      {{"GSMPlane", false, 0}, 6, "GSMPlane"},
      {{"hybridbody", false, 0}, 2, "hybridbody"},
      {{"MechanicalTool", false, 0}, 8, nullptr},
      {{"Open_body", true, 1}, -1, nullptr},
      {{nullptr, false, 0}, 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(CC5GetLocalizedBodyName(&c.object, c.language)), Text(c.name))
        << Text(c.object.typeName) << " in " << c.language;
  }
  EXPECT_EQ(CC5GetLocalizedBodyName(static_cast<const FakeSpecObject*>(nullptr), 0), nullptr);
  // An unchanged type name is the object's own text.
  const FakeSpecObject plane{"GSMPlane", false, 0};
  // Compares addresses, not characters: the result points into the object, so it must not be freed
  // or outlive that text.
  EXPECT_EQ(CC5GetLocalizedBodyName(&plane, 3), plane.typeName);
  EXPECT_EQ(plane.attributeReads, 0);
  // Only an "Open_body" reads its "_Type".
  const FakeSpecObject set{"Open_body", true, 1};
  CC5GetLocalizedBodyName(&set, 0);
  EXPECT_EQ(set.attributeReads, 1);
}

TEST(CC5ConstraintNames, ByTypeAndLanguage) {
  struct Case {
    std::int32_t language;
    std::int32_t type;
    const char* name;
  };
  // Some names end in a space, and that space is part of the expected text; trimming it breaks the
  // comparison. Types run from 0 to 21.
  const Case cases[] = {
      {0, 0, "Fixed"},
      {0, 1, "Offset"},
      {1, 1, "Distance"},
      {2, 2, "Kongruenz "},
      {7, 1, "\xD1\xEC\xE5\xF9\xE5\xED\xE8\xE5 "},
      {2, 3, "Konzentrizit\xE4t "},
      {2, 14, "\xC4quidistante"},
      {0, 7, "AnglePlanar"},
      {3, 7, "PlanarAngle"},
      {4, 20, "MinorRadius"},
      {7, 21, "MajorRadius"},
      {0, 21, "MajorRadius"},
      {5, 9, "AxisParallelism"},
      {9, 21, nullptr},
      {9, 5, nullptr},
      {-1, 5, nullptr},
      {0, 22, nullptr},
      {0, -1, nullptr},
      {4, INT32_MIN, nullptr},
      {INT32_MAX, 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(CC5GetLocalizedConstraintName(c.language, c.type)), Text(c.name))
        << "type " << c.type << " in " << c.language;
  }
  for (std::int32_t language = 0; language < 8; ++language) {
    EXPECT_STREQ(CC5GetLocalizedConstraintName(language, 16), "ChamferPerpendicular");
    EXPECT_STREQ(CC5GetLocalizedConstraintName(language, 20), "MinorRadius");
    EXPECT_STREQ(CC5GetLocalizedConstraintName(language, 21), "MajorRadius");
    // Types 8, 17 and 18 share one name in each language, as do 3 and 19.
    EXPECT_STREQ(CC5GetLocalizedConstraintName(language, 8), CC5GetLocalizedConstraintName(language, 17));
    EXPECT_STREQ(CC5GetLocalizedConstraintName(language, 8), CC5GetLocalizedConstraintName(language, 18));
    EXPECT_STREQ(CC5GetLocalizedConstraintName(language, 3), CC5GetLocalizedConstraintName(language, 19));
    for (std::int32_t type = 0; type <= 21; ++type) EXPECT_NE(CC5GetLocalizedConstraintName(language, type), nullptr);
  }
}

}  // namespace
