// The entity base: its answers through the part document (which getter it asks,
// with which arguments, and what it makes of the answer), the CGR attribute
// path, names, traversal, and the defaults of a part without B-rep block and
// CGR data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

// Concrete entity for the tests that supplies the type number the base class branches on. Every
// piece has the same record index, so differing answers can only come from the type, the owner
// chain or the part.
class Piece : public CC5Entity {
public:
  // The index has its top bit set and does not fit a positive int32, hence the cast; it is stored
  // as a negative number.
  Piece(int type, CC5Entity* parent) : CC5Entity(static_cast<std::int32_t>(0x80000001u), parent), m_type(type) {}
  int GetType() const override { return m_type; }

private:
  int m_type;
};

// A part document whose B-rep, CGR and naming answers are set by the test, and
// whose graphic getters say which of them was asked.
class ProbePart : public CC5PartInside {
public:
  // Both switches must be on for the getters to be reached: with ReadGraphicProperties at 0, for
  // instance, GetColor returns its default before any lookup.
  ProbePart() {
    GetFileContext()->ReadSpecifications = 1;
    GetFileContext()->ReadGraphicProperties = 1;
  }
  int featureTag = 7;
  bool cgr = false;
  bool specVisuals = true;
  bool attributeFound = false;
  std::uint32_t attributeColor = 0;
  bool objectColorFound = false;
  int objectColor[3] = {0, 0, 0};
  mutable std::uint32_t probeFlags = 0, probeColor = 0;
  // Filled in call order by const overrides, hence mutable. An empty list proves that an answer
  // came without any of the recording getters.
  mutable std::vector<std::string> asked;
  // Start value that no getter passes on; recorded kinds are 0 to 4, or -1 where the getter takes
  // none.
  mutable int lastKind = -9, lastEdge = -9;

  bool HasCgrVisualData() const override { return cgr; }
  bool UseSpecVisuals() const override { return specVisuals; }
  // The incoming words are saved before they are overwritten, so a test can check what the entity
  // put in the set. A hit replaces only the colour word and keeps the flags; a miss leaves the set
  // as it came.
  bool FindCgrGraphicAttribute(CC5GraphicAttributeSet* set, const CC5Entity*, int, int) const override {
    probeFlags = set->GetFlags();
    probeColor = set->GetColorWord();
    if (attributeFound) set->SetWords(set->GetFlags(), attributeColor);
    return attributeFound;
  }
  // The components are written even when the answer is false, so a caller has to go by the return
  // value and not by rgb.
  bool FindCgrObjectColor(int, int rgb[3], int, int) const override {
    for (int k = 0; k < 3; ++k) rgb[k] = objectColor[k];
    return objectColorFound;
  }
  int GetObjectFeatureIndex(std::int32_t) const override { return featureTag; }
  // Only sketchFlag decides which query is recorded. The name is a fresh malloc block of 6 bytes,
  // five characters and the terminator, because the test releases the GetFeatureName result with
  // free.
  char* GetBodyFeatureName(int, int, int sketchFlag, int) const override {
    asked.push_back(sketchFlag != 0 ? "feature name" : "body name");
    char* s = static_cast<char*>(std::malloc(6));
    std::memcpy(s, "Pad.1", 6);
    return s;
  }
  // The components 1, 2, 3 differ from each other and from the default colour 243, 254, 177, so
  // swapped components or a fallback would show.
  int Color(const char* what, int rgb[3]) const {
    asked.push_back(what);
    rgb[0] = 1;
    rgb[1] = 2;
    rgb[2] = 3;
    return 1;
  }
  // Getters without an edge or kind argument pass -1 for it, which keeps them distinct from a real
  // edge flag of 0 or a kind of 0.
  int Value(const char* what, int edge, int kind, int* value) const {
    asked.push_back(what);
    lastEdge = edge;
    lastKind = kind;
    *value = 5;
    return 1;
  }
  int GetFeatureColor(int, int rgb[3]) const override { return Color("feature colour", rgb); }
  int GetSolidColor(int, int rgb[3]) const override { return Color("solid colour", rgb); }
  int GetSurfaceColor(int, int rgb[3]) const override { return Color("surface colour", rgb); }
  int GetFeatureTransparency(int, int* v) const override { return Value("feature transparency", -1, -1, v); }
  int GetSolidTransparency(int, int* v) const override { return Value("solid transparency", -1, -1, v); }
  int GetSurfaceTransparency(int, int* v) const override { return Value("surface transparency", -1, -1, v); }
  int GetFeatureLineType(int e, int k, int, int* v) const override { return Value("feature line type", e, k, v); }
  int GetFeatureLineThickness(int e, int k, int, int* v) const override {
    return Value("feature line thickness", e, k, v);
  }
  int GetSolidLineType(int e, int, int* v) const override { return Value("solid line type", e, -1, v); }
  int GetSolidLineThickness(int e, int, int* v) const override { return Value("solid line thickness", e, -1, v); }
  // The feature layer 11 and the solid layer 12 differ, so the returned number alone tells which
  // getter was asked.
  int GetFeatureLayer(int) const override {
    asked.push_back("feature layer");
    return 11;
  }
  int GetSolidLayer(int) const override {
    asked.push_back("solid layer");
    return 12;
  }
  std::string Last() const { return asked.empty() ? "" : asked.back(); }
};

// The colour word 255 is 0x000000FF: red, green and blue are 0 and alpha is 255. Transparency is
// 255 minus alpha, so t becomes 0. The variables start at 9 to show that each one is written.
TEST(CC5EntityTest, ProbeAttributeIsBlackWithFullAlpha) {
  CC5GraphicAttributeSet probe(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
  EXPECT_EQ(probe.GetFlags(), 0xFD040400u);
  EXPECT_EQ(probe.GetColorWord(), 255u);
  int rgb[3] = {9, 9, 9}, t = 9;
  EXPECT_EQ(probe.GetColor(rgb, &t), 1);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 0);
  EXPECT_EQ(t, 0);
}

TEST(CC5EntityTest, CgrAttributeGivesColourAndTransparency) {
  ProbePart part;
  part.cgr = true;
  part.attributeFound = true;
  part.attributeColor = 0x11223344u;  // red 17, green 34, blue 51, alpha 68
  Piece face(13, &part);
  int rgb[3] = {0, 0, 0}, isSet = 0;
  EXPECT_EQ(face.GetColor(rgb, &isSet), 1);
  // The entity hands in a set built from the default flags and colour, the same words as in the
  // test above.
  EXPECT_EQ(part.probeFlags, 0xFD040400u);
  EXPECT_EQ(part.probeColor, 255u);
  EXPECT_EQ(rgb[0], 17);
  EXPECT_EQ(rgb[1], 34);
  EXPECT_EQ(rgb[2], 51);
  EXPECT_EQ(isSet, 1);
  int t = -5;
  EXPECT_TRUE(face.GetTransparency(&t));
  // Alpha 68 gives 255 - 68 = 187.
  EXPECT_EQ(t, 187);
  EXPECT_TRUE(part.asked.empty());
}

TEST(CC5EntityTest, CgrObjectColourWithAnUnsetComponentIsNotTaken) {
  ProbePart part;
  part.cgr = true;
  part.objectColorFound = true;
  part.objectColor[0] = 10;
  // One component of -1 is enough to reject the whole colour; the query then goes on to the part's
  // own getters.
  part.objectColor[1] = -1;
  part.objectColor[2] = 20;
  Piece face(13, &part);
  int rgb[3] = {0, 0, 0}, isSet = 0;
  EXPECT_EQ(face.GetColor(rgb, &isSet), 1);
  EXPECT_EQ(part.Last(), "feature colour");
  EXPECT_EQ(rgb[0], 1);
  EXPECT_EQ(rgb[1], 2);
  EXPECT_EQ(rgb[2], 3);
  EXPECT_EQ(isSet, 1);
  // A complete one is.
  part.objectColor[1] = 30;
  // The first query left "feature colour" in the list, so it must be emptied before the check that
  // nothing is asked.
  part.asked.clear();
  EXPECT_EQ(face.GetColor(rgb, &isSet), 1);
  EXPECT_EQ(rgb[1], 30);
  EXPECT_TRUE(part.asked.empty());
}

TEST(CC5EntityTest, SolidAndSurfaceGettersAgainstFeatureGetters) {
  ProbePart part;
  Piece solid(4, &part);
  // The parent given to the constructor becomes the owner. Clearing it makes the solid top-level,
  // while it still reaches the part for its answers.
  solid.SetOwner(nullptr);
  Piece face(13, &solid);
  Piece surface(3, &part);
  surface.SetOwner(nullptr);
  int rgb[3], isSet, v;
  solid.GetColor(rgb, &isSet);
  EXPECT_EQ(part.Last(), "solid colour");
  solid.GetTransparency(&v);
  EXPECT_EQ(part.Last(), "solid transparency");
  surface.GetColor(rgb, &isSet);
  EXPECT_EQ(part.Last(), "surface colour");
  surface.GetTransparency(&v);
  EXPECT_EQ(part.Last(), "surface transparency");
  // A face of the solid has an owner: feature getters for colour and
  // transparency, solid getters for lines and layer.
  face.GetColor(rgb, &isSet);
  EXPECT_EQ(part.Last(), "feature colour");
  face.GetTransparency(&v);
  EXPECT_EQ(part.Last(), "feature transparency");
  // Line and layer queries follow the topmost owner, here the solid of type 4, unlike the colour
  // query, which goes by the face's having an owner.
  EXPECT_TRUE(face.GetEdgeLineType(&v));
  EXPECT_EQ(part.Last(), "solid line type");
  EXPECT_EQ(part.lastEdge, 1);
  EXPECT_TRUE(face.GetLineThickness(&v));
  EXPECT_EQ(part.Last(), "solid line thickness");
  EXPECT_EQ(part.lastEdge, 0);
  EXPECT_EQ(face.GetLayer(), 12);
  EXPECT_EQ(part.Last(), "solid layer");
  // Without spec visuals a top-level surface group asks the feature getter.
  part.specVisuals = false;
  surface.GetColor(rgb, &isSet);
  EXPECT_EQ(part.Last(), "feature colour");
  EXPECT_EQ(surface.GetLayer(), 11);
}

// The top owner's type is mapped to a kind: 3 to 1, 2 to 2, 1 to 3, 5 to 4, others such as 9 and
// 1181 to 0. Type 4 is missing from the table because it leads to the solid getters, which take no
// kind.
TEST(CC5EntityTest, LineQueriesPassTheElementKindOfTheTopOwner) {
  const struct {
    int topType;
    int kind;
  } rows[] = {{3, 1}, {2, 2}, {1, 3}, {5, 4}, {9, 0}, {1181, 0}};
  for (const auto& row : rows) {
    ProbePart part;
    Piece top(row.topType, &part);
    top.SetOwner(nullptr);
    Piece child(13, &top);
    const struct {
      // Pointers to members let the four queries share one check; edge is 1 for the two edge
      // queries and 0 for the other two.
      bool (CC5Entity::*query)(int*);
      const char* getter;
      int edge;
    } queries[] = {{&CC5Entity::GetEdgeLineType, "feature line type", 1},
                   {&CC5Entity::GetEdgeLineThickness, "feature line thickness", 1},
                   {&CC5Entity::GetLineThickness, "feature line thickness", 0},
                   {&CC5Entity::GetLineType, "feature line type", 0}};
    for (const auto& q : queries) {
      int v = 0;
      // The outer parentheses are required, since a call binds tighter than the pointer-to-member
      // operator.
      EXPECT_TRUE((child.*q.query)(&v)) << row.topType;
      EXPECT_EQ(v, 5);
      EXPECT_EQ(part.Last(), q.getter) << row.topType;
      EXPECT_EQ(part.lastKind, row.kind) << row.topType;
      EXPECT_EQ(part.lastEdge, q.edge) << row.topType;
    }
  }
}

// With 1300 or 1181 at the top, names stop before the part is asked, for the top entity as well as
// for those below it. GetName then gives an empty string but GetFeatureName a null pointer.
TEST(CC5EntityTest, NamesUnderASkinOrACompositeCurveAreEmpty) {
  for (int type : {1300, 1181}) {
    ProbePart part;
    Piece top(type, &part);
    top.SetOwner(nullptr);
    Piece below(13, &top);
    EXPECT_STREQ(below.GetName(), "") << type;
    EXPECT_STREQ(top.GetName(), "") << type;
    EXPECT_EQ(below.GetFeatureName(), nullptr) << type;
    EXPECT_TRUE(part.asked.empty()) << type;
  }
  ProbePart part;
  Piece top(2, &part);
  top.SetOwner(nullptr);
  EXPECT_STREQ(top.GetName(), "Pad.1");
  EXPECT_EQ(part.Last(), "body name");
  char* feature = top.GetFeatureName();
  EXPECT_STREQ(feature, "Pad.1");
  EXPECT_EQ(part.Last(), "feature name");
  // The caller owns the GetFeatureName result; the GetName result above is only read.
  std::free(feature);
  // A set name holds without asking, also when no specifications are read.
  Piece named(2, &part);
  part.GetFileContext()->ReadSpecifications = 0;
  part.asked.clear();
  named.SetName("Edge.7");
  EXPECT_STREQ(named.GetName(), "Edge.7");
  EXPECT_TRUE(part.asked.empty());
}

// Export entity with fixed results. It counts EndVisit calls through a pointer into the factory,
// which must therefore still exist when a traversal ends.
class Visit : public CC5ExportEntity {
public:
  Visit(int enter, int leave, int* leaves) : m_enter(enter), m_leave(leave), m_leaves(leaves) {}
  int BeginVisit() override { return m_enter; }
  int EndVisit() override {
    ++*m_leaves;
    return m_leave;
  }

private:
  int m_enter, m_leave;
  int* m_leaves;
};

class Factory : public CC5ExportFactory {
public:
  int enter = 1, leave = 1, leaves = 0, calls = 0, lastType = 0;
  bool makes = true;
  CC5ExportEntity* CreateExportEntity(int typeId) override {
    // Counted before the decision to make anything, so refused requests show up too.
    ++calls;
    lastType = typeId;
    return makes ? new Visit(enter, leave, &leaves) : nullptr;
  }
};

TEST(CC5EntityTest, TraverseGivesTheEnterResultUnlessItIsOne) {
  CC5PartInside part;
  Piece none(2, &part);
  // Without an export factory there is nothing to visit and the result is 1.
  EXPECT_EQ(none.Traverse(), 1);

  const struct {
    // An enter result other than 1 wins: {3, 1} gives 3. With enter 1 the leave result counts: {1,
    // 7} gives 7.
    int enter, leave, result;
  } rows[] = {{0, 7, 0}, {1, 7, 7}, {3, 1, 3}, {1, 1, 1}};
  for (const auto& row : rows) {
    Factory f;
    f.enter = row.enter;
    f.leave = row.leave;
    EXPECT_EQ(part.SetExportFactory(&f), nullptr);
    Piece e(2, &part);
    EXPECT_EQ(e.Traverse(), row.result) << row.enter << " " << row.leave;
    // EndVisit runs exactly once even when BeginVisit returned 0 or 3; only its result is dropped
    // then.
    EXPECT_EQ(f.leaves, 1);
    EXPECT_EQ(f.lastType, 2);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(e.GetCallbackObject(), nullptr);
    EXPECT_EQ(e.GetCallbackObject()->GetEntity(), &e);
    EXPECT_EQ(f.calls, 1);  // made once, kept
    // The setter returns the previous factory. It has to be taken out here, as f ends with this
    // pass while the part lives on; the next pass relies on getting nullptr back.
    EXPECT_EQ(part.SetExportFactory(nullptr), &f);
  }
  // A factory that makes nothing: 1, asked again on the next call.
  Factory f;
  f.makes = false;
  part.SetExportFactory(&f);
  Piece e(2, &part);
  EXPECT_EQ(e.Traverse(), 1);
  EXPECT_EQ(e.Traverse(), 1);
  EXPECT_EQ(f.calls, 2);
  // f is destroyed before the part, so the part must not keep pointing to it.
  part.SetExportFactory(nullptr);
}

TEST(CC5EntityTest, PartWithoutBrepBlockAndCgrDataGivesTheDefaults) {
  // The getters pass a stored error on, so one left by earlier code would replace the defaults
  // expected here.
  CC5SetLastError(0);
  CC5PartInside part;
  part.GetFileContext()->ReadSpecifications = 1;
  part.GetFileContext()->ReadGraphicProperties = 1;
  EXPECT_EQ(part.GetDocument(), &part);
  EXPECT_EQ(part.CompleteLoad(), 0);
  EXPECT_FALSE(part.HasCgrVisualData());
  CC5GraphicAttributeSet probe;
  EXPECT_FALSE(part.FindCgrGraphicAttribute(&probe, &part, 1, 2));
  Piece solid(4, &part);
  solid.SetOwner(nullptr);
  Piece face(13, &solid);
  EXPECT_EQ(face.GetDocument(), &part);
  EXPECT_EQ(face.GetOwner(), &solid);
  EXPECT_EQ(face.GetSeeBodyFlag(), -1);
  EXPECT_EQ(face.GetMode(), 1);
  EXPECT_EQ(face.GetRecordIndex(), static_cast<std::int32_t>(0x80000001u));
  EXPECT_LT(face.GetFeatureTag(), 1);
  for (CC5Entity* e : {static_cast<CC5Entity*>(&solid), static_cast<CC5Entity*>(&face)}) {
    // isSet starts at 5, and v below at 9, to prove that a query without an answer still writes
    // its outputs.
    int rgb[3] = {0, 0, 0}, isSet = 5;
    EXPECT_EQ(e->GetColor(rgb, &isSet), 0);
    EXPECT_EQ(rgb[0], 243);
    EXPECT_EQ(rgb[1], 254);
    EXPECT_EQ(rgb[2], 177);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(e->GetVisualColor(rgb, &isSet), 0);
    int v = 9;
    EXPECT_FALSE(e->GetTransparency(&v));
    EXPECT_EQ(v, 0);
    for (bool (CC5Entity::*q)(int*) : {&CC5Entity::GetEdgeLineType, &CC5Entity::GetEdgeLineThickness,
                                       &CC5Entity::GetLineThickness, &CC5Entity::GetLineType}) {
      v = 9;
      EXPECT_FALSE((e->*q)(&v));
      // An unknown line type or thickness is -1, whereas an unknown transparency is 0.
      EXPECT_EQ(v, -1);
    }
    EXPECT_EQ(e->GetLayer(), -1);
    EXPECT_EQ(e->GetOwnerToolLayer(), -1);
    EXPECT_STREQ(e->GetName(), "");
    EXPECT_EQ(e->GetFeatureName(), nullptr);
    EXPECT_EQ(e->GetToolName(), nullptr);
    EXPECT_EQ(e->GetScopeNameTree(), nullptr);
  }
  // No graphic properties read: the colour query stops before any lookup.
  part.GetFileContext()->ReadGraphicProperties = 0;
  int rgb[3] = {0, 0, 0}, isSet = 5;
  EXPECT_EQ(face.GetColor(rgb, &isSet), 0);
  EXPECT_EQ(rgb[0], 243);
}

TEST(CC5EntityTest, GettersPassTheLastErrorOnAndIgnore2009) {
  CC5PartInside part;
  int rgb[3] = {0, 0, 0}, v = 0;
  CC5SetLastError(0);
  CC5SetLastError(2100);
  // The stored error comes back negated, and the colour is still filled: -1 for a feature, a
  // default colour for a solid.
  EXPECT_EQ(part.GetFeatureColor(3, rgb), -2100);
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(part.GetSolidColor(3, rgb), -2100);
  EXPECT_EQ(rgb[0], 210);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_EQ(part.GetFeatureLayer(3), -2100);
  EXPECT_EQ(part.GetSolidLineType(0, 3, &v), -2100);
  EXPECT_EQ(v, -1);
  CC5SetLastError(0);
  CC5SetLastError(2009);
  // With 2009 stored the result is the ordinary one, -1 or 0, and not -2009.
  EXPECT_EQ(part.GetFeatureColor(3, rgb), -1);  // no feature block
  EXPECT_EQ(part.GetSolidColor(3, rgb), 0);
  EXPECT_EQ(part.GetSolidTransparency(3, &v), 0);
  EXPECT_EQ(part.GetFeatureLineType(0, 1, 3, &v), 0);
  // Cleared so that the code does not reach later tests.
  CC5SetLastError(0);
}

TEST(CC5EntityTest, ScopeNameTreeBounds) {
  char** names = static_cast<char**>(std::malloc(3 * sizeof(char*)));
  int* ids = static_cast<int*>(std::malloc(3 * sizeof(int)));
  const char* texts[] = {"Body.1", "PartBody", "Part1"};
  for (int i = 0; i < 3; ++i) {
    names[i] = static_cast<char*>(std::malloc(std::strlen(texts[i]) + 1));
    std::strcpy(names[i], texts[i]);
    ids[i] = 10 + i;
  }
  CC5ScopeNameTreeInside tree(3, names, ids);
  EXPECT_EQ(tree.GetCount(), 3);
  EXPECT_STREQ(tree.GetName(2), "Part1");
  // Index 3 is one past the end. Out of range, a name is null and an id is -1; the real ids start
  // at 10 so they cannot be mistaken for an index.
  EXPECT_EQ(tree.GetName(3), nullptr);
  EXPECT_EQ(tree.GetId(-1), -1);
  EXPECT_EQ(tree.GetId(0), 10);
  CC5ScopeNameTreeInside empty;
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(empty.GetName(0), nullptr);
}

// Only the last word differs. Read as signed, 0x80000000 would be negative and sort below 1;
// unsigned it is the larger, so low against high gives -1.
TEST(CC5EntityTest, RecordTagsCompareUnsigned) {
  const std::uint32_t low[4] = {0, 0, 0, 1}, high[4] = {0, 0, 0, 0x80000000u};
  EXPECT_EQ(CompareGeometryRecordTags(low, high), -1);
  EXPECT_EQ(CompareGeometryRecordTags(high, low), 1);
  EXPECT_EQ(CompareGeometryRecordTags(high, high), 0);
}

}  // namespace
