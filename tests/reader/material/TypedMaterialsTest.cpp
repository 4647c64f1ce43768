// The typed aspects of a material over hand-built "CATMaterialCont" objects:
// analysis kinds by type code with their value counts and the isotropic
// shear modulus and thermal expansion placed by name, composite parameters,
// the drawing pattern kinds, hatching defaults and colours, and the material
// families of a library with their labels and materials.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "catv5/reader/CC5MaterialFeature.h"
#include "catv5/reader/CC5TypedMaterials.h"
#include "reader/material/CC5MaterialFamilyInside.h"
#include "reader/material/RenderingMaterialLiterals.h"
#include "tests/reader/features/FeatureFixture.h"

namespace {

using feature_test::Fixture;

// Makes the object itself a literal holding integers, where Fixture::Doubles makes it one holding
// doubles. The material getters expect doubles in most children, so this supplies the wrong-kind
// child and the integer kind selector of a composite.
void IntLiteral(CC5SpecObject* o, std::initializer_list<std::int32_t> values) {
  auto* value = new CC5SpecValInt;
  for (std::int32_t v : values) CC5SpecValInt::Append(value, v);
  CC5SpecObject::SetRecordKind(o, kCC5RecordLiteral);
  CC5SpecObject::SetLiteralValue(o, value);
}

// Hangs a named attribute on the object, unlike Fixture::Doubles, which takes no name and fills
// the object's own literal. An empty list still adds the attribute, so a reader finds the name but
// no value behind it; the default-value checks depend on that difference.
void Doubles(CC5SpecObject* o, const char* name, std::initializer_list<double> values) {
  auto* value = new CC5SpecValDouble;
  for (double v : values) CC5SpecValDouble::Append(value, v);
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, name);
  a->SetValue(value);
  CC5SpecObject::AddAttribute(o, a);
}

// An analysis object of the type code with n literal children 1.5, 2.5, ...
CC5SpecObject* Analysis(Fixture& f, std::int32_t tag, int code, int n) {
  CC5SpecObject* o = f.Add(tag, 18, code);
  auto* list = new CC5SpecValSpecObject;
  for (int i = 0; i < n; ++i) {
    // Child tags are derived from the parent's, so objects 10 and 11 in one fixture get 1000,
    // 1001, ... and 1100, 1101, ... without clashing as long as n stays at or below 100.
    CC5SpecObject* child = f.Add(tag * 100 + i, 18, 90);
    Fixture::Doubles(child, {1.5 + i});
    CC5SpecValSpecObject::Append(list, child);
  }
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, "SonsList");
  a->SetValue(list);
  CC5SpecObject::AddAttribute(o, a);
  return o;
}

// Takes ownership: the three colour bytes are copied out and the buffer is freed, so a colour
// pointer may be passed here once per getter call. A null colour gives an empty vector, which
// fails a comparison instead of crashing.
std::vector<unsigned char> Bytes(unsigned char* color) {
  std::vector<unsigned char> out;
  if (color != nullptr) out.assign(color, color + 3);
  std::free(color);
  return out;
}

using Getter = int (CC5AnalysisMaterial::*)(double*) const;

}  // namespace

// Each row builds one complete object (tag 10) and one lacking its last child (tag 11), then reads
// them with the getter of the row's kind and the complete one also with a getter of another kind.
TEST(TypedMaterials, AnalysisKindsAndValueCounts) {
  struct Row {
    // The count is the number of outputs the row's getter fills, and so the number of children a
    // complete object needs.
    int code, kind, count;
    Getter getter;
  };
  const Row rows[] = {
      {8, 1, 18, &CC5AnalysisMaterial::GetOrthotropicValues},
      {30, 2, 14, &CC5AnalysisMaterial::GetFiberValues},
      {45, 3, 7, &CC5AnalysisMaterial::GetHoneyCombValues},
      {67, 4, 20, &CC5AnalysisMaterial::GetOrthotropic3DValues},
      {52, 5, 13, &CC5AnalysisMaterial::GetAnisotropicValues},
      {99, 0, 5, &CC5AnalysisMaterial::GetIsotropicValues},  // any other code is isotropic
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    Fixture f;
    Analysis(f, 10, r.code, r.count);
    Analysis(f, 11, r.code, r.count - 1);
    CC5AnalysisMaterial m(10, &f.block);
    int kind = -1;
    EXPECT_EQ(m.GetAnalysisType(&kind), 1);
    EXPECT_EQ(kind, r.kind);
    // Sized for the largest row, the 20 values of the 3D orthotropic kind; a row with more values
    // needs a larger array.
    double values[20];
    EXPECT_EQ((m.*r.getter)(values), 1);
    // The isotropic getter takes only its first three values by position. The other two are
    // matched by child name, and the children built by Analysis are unnamed, so just 1.5, 2.5 and
    // 3.5 can be checked here.
    const int direct = r.kind == 0 ? 3 : r.count;
    for (int i = 0; i < direct; ++i) EXPECT_EQ(values[i], 1.5 + i) << i;
    // Another kind: 0 with every output zeroed.
    Getter other = r.kind == 1 ? &CC5AnalysisMaterial::GetFiberValues : &CC5AnalysisMaterial::GetOrthotropicValues;
    // A non-zero marker, so that the 0.0 expected below proves the refused call wrote to the
    // output.
    values[0] = 7.0;
    EXPECT_EQ((m.*other)(values), 0);
    EXPECT_EQ(values[0], 0.0);
    // One child short: 4 with the outputs before it set.
    CC5AnalysisMaterial shortOne(11, &f.block);
    EXPECT_EQ((shortOne.*r.getter)(values), 4);
    EXPECT_EQ(values[0], 1.5);
    // The value with no child behind it must read 0.0, not what an earlier call left. For code 8
    // the full read put 18.5 in values[17], and the fiber getter used in between has only 14
    // outputs, so the short read has to clear that slot itself.
    EXPECT_EQ(values[r.count - 1], 0.0);
  }
  // No container, no object: 4 and kind 0; the type stays 3.
  CC5AnalysisMaterial none;
  int kind = -1, type = 0;
  EXPECT_EQ(none.GetAnalysisType(&kind), 4);
  EXPECT_EQ(kind, 0);
  // Filled with ones so that the final 0.0 shows the outputs are cleared even when there is no
  // object to read.
  double v[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(none.GetIsotropicValues(v), 4);
  EXPECT_EQ(v[4], 0.0);
  EXPECT_EQ(none.GetType(&type), 1);
  EXPECT_EQ(type, 3);
}

// The first three children are read by position as modulus, ratio and density. Shear modulus goes
// to v[3] and thermal expansion to v[4] by name, whatever their order in the list.
TEST(TypedMaterials, IsotropicPlacesShearAndExpansionByName) {
  Fixture f;
  CC5SpecObject* o = f.Add(10, 18, 7);
  CC5SpecObject* young = f.Add(20, 18, 90, nullptr, "SAMYoungModulus");
  Fixture::Doubles(young, {2.1e11});
  CC5SpecObject* poisson = f.Add(21, 18, 90, nullptr, "SAMPoissonRatio");
  IntLiteral(poisson, {3});  // integers: output stays 0.0, reading goes on
  CC5SpecObject* density = f.Add(22, 18, 90, nullptr, "SAMDensity");
  Fixture::Doubles(density, {7860.0});
  CC5SpecObject* thermal = f.Add(23, 18, 90, nullptr, "SAMThermalExpansion");
  Fixture::Doubles(thermal, {1.17e-5});
  CC5SpecObject* shear = f.Add(24, 18, 90, nullptr, "SAMShearModulus");
  Fixture::Doubles(shear, {});
  // Thermal expansion is listed before shear modulus on purpose: purely positional reading would
  // put 1.17e-5 in v[3] and fail the checks below.
  Fixture::Objects(o, "SonsList", {young, poisson, density, thermal, shear});
  CC5AnalysisMaterial m(10, &f.block);
  double v[5];
  ASSERT_EQ(m.GetIsotropicValues(v), 1);
  EXPECT_EQ(v[0], 2.1e11);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 7860.0);
  EXPECT_EQ(v[3], -1.0);  // empty shear modulus list
  EXPECT_EQ(v[4], 1.17e-5);

  // A child without literal: 13; a child of another name gives nothing.
  CC5SpecObject* o2 = f.Add(11, 18, 7);
  CC5SpecObject* other = f.Add(25, 18, 90, nullptr, "SAMOther");
  Fixture::Doubles(other, {5.0});
  // The modulus object stands in all of the first three places, so v[2] becomes 2.1e11 although
  // its name is not the density's: names do not matter there. The fourth child's 5.0 matches
  // neither name and must not reach v[3]. The last child has no literal and ends the read with 13.
  Fixture::Objects(o2, "SonsList", {young, young, young, other, f.Add(26, 18, 90)});
  CC5AnalysisMaterial m2(11, &f.block);
  EXPECT_EQ(m2.GetIsotropicValues(v), 13);
  EXPECT_EQ(v[2], 2.1e11);
  EXPECT_EQ(v[3], 0.0);
}

// A composite keeps seven doubles followed by an integer eighth parameter that selects the kind.
TEST(TypedMaterials, CompositeValuesAndKind) {
  struct Row {
    std::int32_t eighth;
    int kind;
  };
  // Selectors 2 and 3 come back as the kind itself, while 7 and -1 stand for values outside the
  // accepted ones and give kind 0 without making the call fail.
  for (const Row r : {Row{2, 2}, Row{3, 3}, Row{7, 0}, Row{-1, 0}}) {
    Fixture f;
    CC5SpecObject* o = f.Add(10, 21, 3);
    auto* list = new CC5SpecValSpecObject;
    for (int i = 0; i < 8; ++i) {
      CC5SpecObject* child = f.Add(20 + i, 21, 90);
      if (i < 7)
        Fixture::Doubles(child, {0.25 * (i + 1)});
      else
        IntLiteral(child, {r.eighth});
      CC5SpecValSpecObject::Append(list, child);
    }
    auto* a = new CC5SpecAttribute(0);
    CC5SpecAttribute::SetName(a, "ListOfCompMaterialParams");
    a->SetValue(list);
    CC5SpecObject::AddAttribute(o, a);
    CC5CompositeMaterial m(10, &f.block);
    CC5CompositeValues values{};
    EXPECT_EQ(m.GetCompositeValues(&values), 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(values.values[i], 0.25 * (i + 1));
    EXPECT_EQ(values.kind, r.kind) << r.eighth;
    int type = 0;
    EXPECT_EQ(m.GetType(&type), 1);
    EXPECT_EQ(type, 4);
  }
  Fixture f;
  CC5SpecObject* o = f.Add(10, 21, 3);
  CC5SpecObject* bare = f.Add(20, 21, 90);
  // One child without a literal separates two failures: reading all values stops at that child
  // with 13, while asking for the kind alone goes to the eighth child and reports 4 because the
  // list is too short.
  Fixture::Objects(o, "ListOfCompMaterialParams", {bare});
  CC5CompositeMaterial m(10, &f.block);
  CC5CompositeValues values{};
  EXPECT_EQ(m.GetCompositeValues(&values), 13);
  int kind = 5;
  EXPECT_EQ(m.GetCompositeKind(&kind), 4);  // no eighth child
  EXPECT_EQ(kind, 0);
  CC5CompositeMaterial none;
  EXPECT_EQ(none.GetCompositeValues(&values), 4);
}

// Checks that the type code of the object under "Pattern" decides which getter answers: the
// matching one returns 1 and the others return 0.
TEST(TypedMaterials, DrawingPatternKinds) {
  struct Row {
    int code, kind;
    // These are expected return statuses, not quantities. The 4 under count, for instance, is the
    // status of a hatching pattern that has no "Hatching" list, not four hatchings.
    int count, hatching, pitch, color, motif;
  };
  const Row rows[] = {
      {74, 1, 0, 0, 1, 0, 0}, {75, 2, 0, 0, 0, 1, 0}, {200, 3, 0, 0, 0, 0, 1},
      {76, 4, 0, 0, 0, 0, 0}, {12, 0, 4, 0, 0, 0, 0},  // kind 0 without "Hatching"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    Fixture f;
    CC5SpecObject* pattern = f.Add(11, 15, r.code);
    // One packed integer is handed out as three bytes, highest first: 0xFF8000 becomes 255, 128,
    // 0.
    Fixture::Ints(pattern, "Color", {0xFF8000});
    Fixture::Objects(f.Add(10, 15, 120), "Pattern", {pattern});
    CC5DrawingMaterial m(10, &f.block);
    int kind = -1, count = -1, zigzag = -1, texture = -1, thickness = -1;
    EXPECT_EQ(m.GetPatternType(&kind), 1);
    EXPECT_EQ(kind, r.kind);
    EXPECT_EQ(m.GetHatchingCount(&count), r.count);
    char* text = nullptr;
    double angle = 0, pitch = 0, offset = 0, scale = 0;
    unsigned char* color = nullptr;
    EXPECT_EQ(m.GetHatching(0, &text, &angle, &pitch, &offset, &color, &texture, &thickness), r.hatching);
    EXPECT_EQ(m.GetPitchPattern(&pitch, &zigzag, &color), r.pitch);
    // The colour is examined only when the getter reported success, because Bytes frees what it is
    // given.
    if (r.pitch == 1) {
      EXPECT_EQ(Bytes(color), (std::vector<unsigned char>{255, 128, 0}));
    }
    EXPECT_EQ(m.GetColorPattern(&color), r.color);
    if (r.color == 1) {
      EXPECT_EQ(Bytes(color), (std::vector<unsigned char>{255, 128, 0}));
    }
    EXPECT_EQ(m.GetMotifPattern(&text, &angle, &scale), r.motif);
    // Still null for all rows: refused calls hand out no text, and the motif row succeeds although
    // its pattern has no "MotifFileName".
    EXPECT_EQ(text, nullptr);
    int type = 0;
    m.GetType(&type);
    EXPECT_EQ(type, 2);
  }
  // "Pattern" without object: kind 0 with 4; hatching count 4, hatching 0.
  Fixture f;
  CC5SpecObject* empty = f.Add(10, 15, 120);
  // The attribute exists but its object list is empty, which is reported as 4 like a missing
  // container.
  Fixture::Objects(empty, "Pattern", {});
  CC5DrawingMaterial m(10, &f.block);
  int kind = -1, count = -1, texture = -1, thickness = -1, zigzag = 0;
  EXPECT_EQ(m.GetPatternType(&kind), 4);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(m.GetHatchingCount(&count), 4);
  char* text = nullptr;
  double angle = 0, pitch = 0, offset = 0;
  unsigned char* color = nullptr;
  EXPECT_EQ(m.GetHatching(0, &text, &angle, &pitch, &offset, &color, &texture, &thickness), 0);
  EXPECT_EQ(m.GetPitchPattern(&pitch, &zigzag, &color), 0);
  EXPECT_EQ(m.GetColorPattern(&color), 0);
  EXPECT_EQ(m.GetMotifPattern(&text, &angle, &pitch), 0);
  CC5DrawingMaterial none;
  EXPECT_EQ(none.GetPatternType(&kind), 4);
  EXPECT_EQ(none.GetHatchingCount(&count), 4);
}

// Covers the difference between an absent attribute, an empty value list, an attribute without a
// value and a value of the wrong kind. The first two fall back to defaults with status 1; the last
// two end the call with 13 and 16.
TEST(TypedMaterials, HatchingDefaultsAndStatuses) {
  Fixture f;
  CC5SpecObject* pattern = f.Add(11, 15, 73);
  f.Texts(pattern, "Comment", {"ANSI31"});
  Doubles(pattern, "Angle", {});  // empty: 45.0
  // The attribute name is matched as text, so this spelling has to stay: the thickness of 3 read
  // from the first hatching below is stored under the same name.
  Fixture::Ints(pattern, "Thikness", {});
  CC5SpecObject* first = f.Add(12, 15, 80);
  Doubles(first, "Angle", {30.0});
  Doubles(first, "Pitch", {2.5});
  Doubles(first, "Offset", {0.75});
  Fixture::Ints(first, "Color", {0x0000FF});
  Fixture::Ints(first, "Thikness", {3});
  Fixture::Ints(first, "Texture", {});
  CC5SpecObject* second = f.Add(13, 15, 80);
  // Here the attribute carries no value at all, unlike the empty lists above, so the default pitch
  // of 4.0 does not apply.
  Fixture::Empty(second, "Pitch");
  CC5SpecObject* third = f.Add(14, 15, 80);
  Fixture::Ints(third, "Color", {0x123456});
  Fixture::Ints(third, "Offset", {1});  // wrong kind, colour not reached
  Fixture::Objects(pattern, "Hatching", {first, second, third});
  Fixture::Objects(f.Add(10, 15, 120), "Pattern", {pattern});
  CC5DrawingMaterial m(10, &f.block);

  int count = 0;
  EXPECT_EQ(m.GetHatchingCount(&count), 1);
  // Three listed hatchings plus the pattern object itself, which takes index 0; the listed ones
  // follow at 1 to 3.
  EXPECT_EQ(count, 4);
  char* comment = nullptr;
  double angle = 0, pitch = 0, offset = 0;
  unsigned char* color = nullptr;
  int texture = 0, thickness = 0;
  // Index 0 is the pattern object: no "Pitch", no "Texture".
  EXPECT_EQ(m.GetHatching(0, &comment, &angle, &pitch, &offset, &color, &texture, &thickness), 1);
  EXPECT_EQ(feature_test::Name(comment), "ANSI31");
  EXPECT_EQ(angle, 45.0);
  // Absent attributes take their defaults here: pitch 4.0, offset 0.0, no colour and texture 1.
  // The empty "Angle" and "Thikness" lists give 45.0 and 1.
  EXPECT_EQ(pitch, 4.0);
  EXPECT_EQ(offset, 0.0);
  EXPECT_EQ(color, nullptr);
  EXPECT_EQ(thickness, 1);
  EXPECT_EQ(texture, 1);
  EXPECT_EQ(m.GetHatching(1, &comment, &angle, &pitch, &offset, &color, &texture, &thickness), 1);
  std::free(comment);
  EXPECT_EQ(angle, 30.0);
  EXPECT_EQ(pitch, 2.5);
  EXPECT_EQ(offset, 0.75);
  EXPECT_EQ(Bytes(color), (std::vector<unsigned char>{0, 0, 255}));
  EXPECT_EQ(thickness, 3);
  EXPECT_EQ(texture, 1);
  // A "Pitch" without value: 13, the comment handed out all the same.
  EXPECT_EQ(m.GetHatching(2, &comment, &angle, &pitch, &offset, &color, &texture, &thickness), 13);
  EXPECT_EQ(feature_test::Name(comment), "ANSI31");
  EXPECT_EQ(m.GetHatching(3, &comment, &angle, &pitch, &offset, &color, &texture, &thickness), 16);
  std::free(comment);
  // The third hatching does have a colour, but the integer "Offset" stops the read before it, so
  // null shows that attributes are read in a fixed order and the colour output is reset first.
  EXPECT_EQ(color, nullptr);
  // Valid indices run from 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(m.GetHatching(4, &comment, &angle, &pitch, &offset, &color, &texture, &thickness), 4);
  std::free(comment);

  // Pitch and motif patterns: their defaults and the empty motif scale -1.0.
  CC5SpecObject* pitchPattern = f.Add(21, 15, 74);
  Doubles(pitchPattern, "Pitch", {1.25});
  Fixture::Ints(pitchPattern, "ZigZag", {1});
  Fixture::Objects(f.Add(20, 15, 120), "Pattern", {pitchPattern});
  CC5DrawingMaterial p(20, &f.block);
  int zigzag = 0;
  EXPECT_EQ(p.GetPitchPattern(&pitch, &zigzag, &color), 1);
  EXPECT_EQ(pitch, 1.25);
  EXPECT_EQ(zigzag, 1);
  // A pitch pattern without "Color" still succeeds; callers must expect a null colour together
  // with status 1.
  EXPECT_EQ(color, nullptr);
  CC5SpecObject* motif = f.Add(31, 15, 200);
  f.Texts(motif, "MotifFileName", {"brick.bmp"});
  Doubles(motif, "MotifAngle", {15.0});
  Doubles(motif, "MotifScale", {});
  Fixture::Objects(f.Add(30, 15, 120), "Pattern", {motif});
  CC5DrawingMaterial mo(30, &f.block);
  char* file = nullptr;
  double scale = 0;
  EXPECT_EQ(mo.GetMotifPattern(&file, &angle, &scale), 1);
  EXPECT_EQ(feature_test::Name(file), "brick.bmp");
  EXPECT_EQ(angle, 15.0);
  EXPECT_EQ(scale, -1.0);
  EXPECT_EQ(mo.GetHatching(0, &comment, &angle, &pitch, &offset, &color, &texture, &thickness), 0);
}

TEST(TypedMaterials, FamilyLabelAndMaterials) {
  Fixture f;
  CC5SpecObject* steel = f.Add(20, 19, 1);
  CC5SpecObject* family = f.Add(10, 19, 3);
  f.Texts(family, "Label", {"Metal"});
  Fixture::Objects(family, "MaterialList", {steel, f.Add(21, 19, 1)});
  CC5MaterialFamilyInside fam(family, &f.block);
  EXPECT_EQ(feature_test::Name(fam.GetLabel()), "Metal");
  int count = 0;
  EXPECT_EQ(fam.GetMaterialCount(&count), 1);
  EXPECT_EQ(count, 2);
  CC5Material* a = nullptr;
  CC5Material* b = nullptr;
  ASSERT_EQ(fam.GetMaterial(0, &a), 1);
  ASSERT_EQ(fam.GetMaterial(0, &b), 1);
  EXPECT_NE(a, b);  // a new object on each call
  // The caller owns each material that GetMaterial hands out, so both are deleted separately.
  delete a;
  delete b;
  // Past the end: 1 with a material of tag -1 whose queries find nothing.
  ASSERT_EQ(fam.GetMaterial(5, &a), 1);
  char* label = nullptr;
  EXPECT_EQ(static_cast<CC5MaterialFeature*>(a)->GetLabel(&label), 4);
  delete a;

  // Integer labels, no "MaterialList": null, and 0 with outputs untouched.
  CC5SpecObject* odd = f.Add(11, 19, 3);
  Fixture::Ints(odd, "Label", {3});
  CC5MaterialFamilyInside o(odd, &f.block);
  EXPECT_EQ(o.GetLabel(), nullptr);
  // A marker value: a family without "MaterialList" must leave the count as it was, not set it to
  // 0.
  count = 77;
  EXPECT_EQ(o.GetMaterialCount(&count), 0);
  EXPECT_EQ(count, 77);
  // The address of count serves only as a recognisable non-null pointer. It is compared and not
  // dereferenced, and it must not be deleted.
  a = reinterpret_cast<CC5Material*>(&count);
  EXPECT_EQ(o.GetMaterial(0, &a), 0);
  EXPECT_EQ(a, reinterpret_cast<CC5Material*>(&count));
  CC5MaterialFamilyInside none;
  EXPECT_EQ(none.GetLabel(), nullptr);
  EXPECT_EQ(none.GetMaterialCount(&count), 0);
}

// A library's material has no positioned link: reached through its family
// (is-link flag set) it is the material itself and answers its label and
// aspects; a material feature without the flag still needs the link.
TEST(TypedMaterials, FamilyMaterialAnswersItsAspects) {
  Fixture f;
  CC5SpecObject* rendering = f.Add(30, 6, 9);
  Fixture::Ints(rendering, "TextureType", {6});
  CC5SpecObject* analysis = Analysis(f, 31, 8, 5);
  CC5SpecObject* steel = f.Add(20, 6, 5);
  f.Texts(steel, "Label", {"Steel"});
  // The rendering object is listed second, so finding it shows that aspects are picked by what
  // they are and not by position. The analysis object has only 5 of its 18 values, enough because
  // just its kind is asked for.
  Fixture::Objects(steel, "ApplicativeSpecList", {analysis, rendering});
  CC5SpecObject* family = f.Add(10, 6, 4);
  f.Texts(family, "Label", {"Metal"});
  Fixture::Objects(family, "MaterialList", {steel});
  CC5MaterialFamilyInside fam(family, &f.block);
  CC5Material* material = nullptr;
  ASSERT_EQ(fam.GetMaterial(0, &material), 1);
  auto* feature = static_cast<CC5MaterialFeature*>(material);
  char* label = nullptr;
  ASSERT_EQ(feature->GetLabel(&label), 1);
  EXPECT_EQ(feature_test::Name(label), "Steel");
  CC5RenderingMaterial* r = nullptr;
  ASSERT_EQ(feature->GetRenderingMaterial(&r), 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTag(), 30);
  int type = -1;
  EXPECT_EQ(r->GetTextureType(&type), 1);
  EXPECT_EQ(type, 6);
  delete r;
  CC5AnalysisMaterial* a = nullptr;
  ASSERT_EQ(feature->GetAnalysisMaterial(&a), 1);
  ASSERT_NE(a, nullptr);
  int kind = -1;
  EXPECT_EQ(a->GetAnalysisType(&kind), 1);
  EXPECT_EQ(kind, 1);
  delete a;
  delete material;

  // The same object, tag 20, with the flag at 0: its label can no longer be reached. The pointer
  // still held the earlier text, so the null below shows that a failing GetLabel resets its
  // output.
  CC5MaterialFeature applied(nullptr, 20, &f.block, 0);
  EXPECT_EQ(applied.GetLabel(&label), 4);
  EXPECT_EQ(label, nullptr);
}
