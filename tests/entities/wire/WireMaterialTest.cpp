// Materials of wireframe curves: the release gate per class, the set-once
// codes and the feature's material attributes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "entities/wire/Circle3D.h"
#include "entities/wire/Ellipse3D.h"
#include "entities/wire/Line3D.h"
#include "entities/wire/Point3D.h"
#include "part/SpecObjectRecords.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

// Assigns materials to wire curves and checks which analysis kinds a release accepts for each
// class, that a material is taken only once, and how the curve's header and data attributes
// change. Each test starts a new part per release, creates its curves, calls SetMaterial and then
// reads the curve's entry through m_specObjectId. Expected links are computed from object ids, so
// those ids must be read at the right moment around the call.
const K7RPlane kPlane{{9.0, 9.0, 9.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};

class WireMaterialTest : public test::BRepTest {
protected:
  // Called once per loop pass, so entities from an earlier pass must not be used after it.
  void Start(int release) {
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
  }
  CLine3D* NewLine() {
    auto* line = new CLine3D();
    if (line->CreateEntity(K7RVector{1, 2, 3}, K7RVector{4, 6, 3}, nullptr) <= 0) {
      delete line;
      ADD_FAILURE() << "line";
      return nullptr;
    }
    return line;
  }
  CCircle3D* NewCircle() {
    auto* circle = new CCircle3D();
    if (circle->CreateEntity(K7RVector{1, 2, 3}, kPlane, 2.0, 0.0, 90.0, nullptr) <= 0) {
      delete circle;
      ADD_FAILURE() << "circle";
      return nullptr;
    }
    return circle;
  }
  SpecObjectEntry& Entry(const CWireEntity& e) {
    // Ids count from 1, the list from 0; the entity must have been created, so that its id is
    // positive.
    return *part->m_partSpecObjects[static_cast<std::size_t>(e.m_specObjectId) - 1];
  }
};

TEST_F(WireMaterialTest, ReleaseGateByClass) {
  struct Case {
    int release;
    int kind;
    int line;
    int circle;
  };
  // Columns are release, analysis kind, then the result for line and circle. Line and circle do
  // not share one gate: kind 2 is taken by a line from release 3 but by a circle from 4. Kind 0
  // passes even at release 0.
  const Case cases[] = {
      {2, 1, 0, 0}, {2, 2, -6101, -6101}, {3, 2, 0, -6101}, {4, 2, 0, 0},
      {0, 1, -6101, -6101}, {0, 5, -6101, -6101}, {0, 0, 0, 0}, {3, 5, 0, -6101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release * 10 + c.kind);
    Start(c.release);
    CLine3D* line = NewLine();
    CCircle3D* circle = NewCircle();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(circle, nullptr);
    K7RMaterial material;
    material.analysis = test::MakeAnalysis(c.kind);
    EXPECT_EQ(line->SetMaterial(&material), c.line);
    EXPECT_EQ(circle->SetMaterial(&material), c.circle);
    // After -6101 another material is still taken; after a taken one, -6100.
    K7RMaterial isotropic;
    // The default material has no analysis and passes at every release listed, so the result
    // depends only on whether the first call was taken. At release 3 with kind 2 the line gives
    // -6100 and the circle 0.
    EXPECT_EQ(line->SetMaterial(&isotropic), c.line == 0 ? -6100 : 0);
    EXPECT_EQ(circle->SetMaterial(&isotropic), c.circle == 0 ? -6100 : 0);
    EXPECT_EQ(isotropic.analysis, nullptr);
  }
}

TEST_F(WireMaterialTest, FeatureRefersToTheMaterialLink) {
  // The pair straddles index 7, where the type codes and the list link change form.
  for (int release : {6, 7}) {
    SCOPED_TRACE(release);
    Start(release);
    CLine3D* line = NewLine();
    ASSERT_NE(line, nullptr);
    CPoint3D point;
    K7RMaterial material;
    EXPECT_EQ(point.SetMaterial(&material), -1);
    EXPECT_EQ(line->SetMaterial(nullptr), -1);
    // Neither refusal may use up the single call, or the SetMaterial below would fail.
    EXPECT_EQ(line->m_materialSet, 0);
    // Read before SetMaterial, because the link is expected to name the first id that is free at
    // this point.
    const int next = static_cast<int>(part->m_partSpecObjects.size()) + 1;
    // Keeps 0x81 + next within one byte: 79 gives 0xD0. The three-character buffers below hold
    // just two hex digits and the terminator.
    ASSERT_LT(next, 80);
    EXPECT_EQ(line->SetMaterial(&material), 0);
    EXPECT_EQ(material.analysis, nullptr);
    EXPECT_EQ(part->m_materialsPresent, 1);
    const SpecObjectEntry& entry = Entry(*line);
    EXPECT_EQ(entry.Header->LateTypeMode, 0x82);
    EXPECT_EQ(entry.Header->LateTypeName, "MaterialDataCont");
    const auto& head = entry.Header->Attributes;
    // The three material attributes are appended, so they are addressed from the end, whatever
    // number stood there before.
    ASSERT_GE(head.size(), 3u);
    EXPECT_EQ(head[head.size() - 3].Name, "FromExternalSpecification");
    EXPECT_EQ(head[head.size() - 3].Value, "FEFE");
    EXPECT_EQ(head[head.size() - 2].Name, "_FtrList");
    EXPECT_EQ(head[head.size() - 2].TypeCode, release < 7 ? "800F390000E8E01A" : "802C807C3DE8E01A");
    EXPECT_EQ(head[head.size() - 2].Value, "FEFE");
    EXPECT_EQ(head.back().Name, "MaterialLiteral");
    EXPECT_EQ(head.back().TypeCode, release < 7 ? "800D390000E8C017" : "809F2B0100E8C017");
    EXPECT_EQ(head.back().Value, "FEFEFE");
    const auto& data = entry.Data->Attributes;
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(data.front().Name, "TypeObject");
    EXPECT_EQ(data.front().Value, "");
    // The configuration link without its closing "FE": the material literal's
    // value now ends the data attributes.
    char configurationHex[3];
    // Names the object right after the line's own: for spec id 10 this is 0x81 + 11, or "8C".
    std::snprintf(configurationHex, sizeof configurationHex, "%02X", 0x81 + line->m_specObjectId + 1);
    EXPECT_EQ(data.front().TypeCode, configurationHex);
    // The next object id as a compact integer: 0x81 + N below 80.
    char linkHex[3];
    std::snprintf(linkHex, sizeof linkHex, "%02X", 0x81 + next);
    EXPECT_EQ(data[data.size() - 2].Name, "_FtrList");
    // With next = 12 the link is "8D", so the list reads "82818D" at release 6 and "82818D81" at
    // 7.
    EXPECT_EQ(data[data.size() - 2].TypeCode, std::string("8281") + linkHex + (release < 7 ? "" : "81"));
    EXPECT_EQ(data[data.size() - 2].Value, "");
    EXPECT_EQ(data.back().Name, "MaterialLiteral");
    EXPECT_EQ(data.back().TypeCode, linkHex);
    EXPECT_EQ(data.back().Value, "FE");
  }
}

// An ellipse's data part has no TypeObject attribute, so just the two material attributes stand
// there afterwards, and the closing "FE" has to be moved from the path instead.
TEST_F(WireMaterialTest, EllipseWithoutTypeObjectTakesFlagsSeventeen) {
  for (int release : {6, 7}) {
    SCOPED_TRACE(release);
    Start(release);
    auto* ellipse = new CEllipse3D();
    if (ellipse->CreateEntity(K7RVector{1, 2, 3}, K7RVector{1, 0, 0}, K7RVector{0, 1, 0}, 4.0, 3.0, 0.0, 90.0,
                              nullptr) <= 0) {
      delete ellipse;
      FAIL() << "ellipse";
    }
    // Copied by value, since SetMaterial may shorten the stored path and a reference would show
    // the new text.
    const std::string path = Entry(*ellipse).Data->Path;
    // Below index 7 the path's "FE" closes the data part; the material
    // literal's "FE" closes it once the material attributes follow.
    ASSERT_EQ(path.ends_with("FE"), release < 7) << path;
    K7RMaterial material;
    material.analysis = test::MakeAnalysis(2);
    EXPECT_EQ(ellipse->SetMaterial(&material), 0);
    const SpecObjectEntry& entry = Entry(*ellipse);
    EXPECT_EQ(entry.Header->HeaderFlags, 17);
    // At release 6 the last two hex digits, one byte, are cut off; at 7 there was no closing byte
    // and the path stays as it was.
    EXPECT_EQ(entry.Data->Path, release < 7 ? path.substr(0, path.size() - 2) : path);
    ASSERT_EQ(entry.Data->Attributes.size(), 2u);
    EXPECT_EQ(entry.Data->Attributes.back().Name, "MaterialLiteral");
    EXPECT_EQ(entry.Data->Attributes.back().Value, "FE");
    EXPECT_EQ(ellipse->SetMaterial(&material), -6100);
  }
}

}  // namespace
