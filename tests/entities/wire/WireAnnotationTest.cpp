// Texts on wireframe entities through their handles: the geometric component,
// user surface, view and text written at once and numbered in that order, the
// running annotation numbers, the trace lines, and the refusals that record
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "annotations/Annotations.h"
#include "catv5/CK7RWireframe.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5Manager.h"
#include "entities/wire/WireEntity.h"
#include "part/SpecObjectRecords.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

void SetOneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = static_cast<char*>(std::malloc(std::strlen(line) + 1));
  std::strcpy(text.lines[0].text, line);
}

class WireAnnotationTest : public test::BRepTest {
protected:
  const SpecObjectRecord& Header(int id) const { return *part->m_partSpecObjects.at(id - 1)->Header; }
  const SpecObjectData& Data(int id) const { return *part->m_partSpecObjects.at(id - 1)->Data; }
  std::string Block(int id, const std::string& name) const {
    for (const SpecLinkRecord& b : Header(id).DataBlocks) {
      if (b.Name.value_or("") == name) return b.ValueHex;
    }
    return "<none>";
  }
  int Size() const { return static_cast<int>(part->m_partSpecObjects.size()); }
  // What a representative block reads for the entity's reference geometry i.
  std::string Representative(const CWireEntity& entity, int i) const {
    const std::array<double, 6>* values = entity.ReferenceGeometry(i);
    std::string hex = "828187E8E8E8E8E8E881";
    if (values != nullptr) {
      hex = "828287";
      for (double v : *values) hex += part->EncodeRealHex(v);
      hex += "81";
    }
    return part->m_releaseIndex >= 7 ? hex + "8181810681" : hex;
  }
};

TEST_F(WireAnnotationTest, TextOnALineThenOnAPointByRelease) {
  for (int release : {0, 7, 10, 18}) {
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    CK7RLine3D line;
    const int id = line.CreateEntity(K7RVector{0, 0, 0}, K7RVector{10, 0, 0}, "L");
    ASSERT_GT(id, 0);
    auto* entity = dynamic_cast<CWireEntity*>(part->FindEntity(id));
    ASSERT_NE(entity, nullptr);
    const int spec = entity->m_specObjectId;
    K7RDrwText text;
    SetOneLine(text, "On the line");
    const int before = Size();
    ASSERT_EQ(line.SetAnnotation(&text), 1) << release;
    // The first annotation of the part brings its set-up objects; the links follow them.
    const int g = Size() - 3;
    ASSERT_GT(g, before);
    EXPECT_EQ(Header(g).EarlyType, "CATMmrRGE");
    EXPECT_EQ(Header(g + 1).EarlyType, "CATMmrTTRS");
    EXPECT_EQ(Header(g + 2).EarlyType, "CATTPSView");
    EXPECT_EQ(Header(g + 3).EarlyType, "CATTPSText");
    EXPECT_EQ(Block(g, "Type").substr(0, 4), "8382");
    EXPECT_EQ(Block(g, "TTRSClass").substr(0, 6), "838281");
    EXPECT_EQ(Block(g + 1, "TTRSClass").substr(0, 8), "83828181");
    EXPECT_EQ(Block(g + 1, "SurfCan").substr(0, 8), "83828181");
    EXPECT_EQ(Block(g + 1, "MRGEPoint"), Representative(*entity, 0));
    EXPECT_EQ(Block(g + 1, "MRGELine"), Representative(*entity, 1));
    EXPECT_EQ(Block(g + 1, "MRGEPlane"), Representative(*entity, 2));
    // Each link names the object written before it: the component names the
    // line's feature, the surface the component, the text the surface.
    const std::string e = part->EncodeIntHex(spec);
    if (release < 7) {
      EXPECT_EQ(Data(g).Attributes.at(0).Value, e + "81");
      EXPECT_EQ(Data(g + 1).Attributes.at(0).Value, part->EncodeIntHex(g) + "81");
      // The text's list ends with the count of its second list, as at 7 and later.
      EXPECT_EQ(Data(g + 3).Attributes.at(0).Value, part->EncodeIntHex(g + 1) + "81");
    } else {
      EXPECT_EQ(Data(g).BlockValues.at(0).ValueHex, "82" + e + "8102");
      EXPECT_EQ(Data(g + 1).BlockValues.at(1).ValueHex, "82" + part->EncodeIntHex(g) + "8102");
      EXPECT_EQ(Data(g + 3).BlockValues.at(0).ValueHex, "82" + part->EncodeIntHex(g + 1) + "8102");
    }
    EXPECT_EQ(part->m_annotationObjectIds.at(1), g + 3);
    EXPECT_EQ(part->m_annotationContainerFlag, 1);

    CK7RPoint3D point;
    ASSERT_GT(point.CreateEntity(K7RVector{1, 2, 3}, "P"), 0);
    K7RDrwText second;
    SetOneLine(second, "On the point");
    const int set = Size();
    EXPECT_EQ(point.SetAnnotation(&second), 2);
    // No second set-up: component, surface, view, text.
    EXPECT_EQ(Size(), set + 4);
    EXPECT_EQ(Block(set + 1, "TTRSClass").substr(0, 6), "838181");
    EXPECT_EQ(Header(set + 1).TypeName, "Geometric Component.2");
    EXPECT_EQ(Header(set + 2).TypeName, "User Surface.2");
    EXPECT_EQ(part->m_annotationObjectIds.at(2), set + 4);
  }
}

// A roughness symbol on a line goes the entity path: component, surface, view
// and the roughness feature, linked to the surface, and its running number.
TEST_F(WireAnnotationTest, RoughnessOnALine) {
  for (int release : {0, 7, 10, 18}) {
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    CK7RLine3D line;
    ASSERT_GT(line.CreateEntity(K7RVector{0, 0, 0}, K7RVector{10, 0, 0}, "L"), 0);
    K7RDrwRoughness roughness;
    roughness.roughnessContact = 2;
    roughness.roughnessType = 3;
    const int before = Size();
    ASSERT_EQ(line.SetAnnotation(&roughness), 1) << release;
    const int g = Size() - 3;
    ASSERT_GT(g, before) << release;
    EXPECT_EQ(Header(g).EarlyType, "CATMmrRGE") << release;
    EXPECT_EQ(Header(g + 1).EarlyType, "CATMmrTTRS") << release;
    EXPECT_EQ(Header(g + 2).EarlyType, "CATTPSView") << release;
    EXPECT_EQ(Header(g + 3).EarlyType, "CATTPSRoughness") << release;
    if (release < 7) {
      EXPECT_EQ(Data(g + 3).Attributes.at(0).Value, part->EncodeIntHex(g + 1) + "81") << release;
    } else {
      EXPECT_EQ(Data(g + 3).BlockValues.at(0).ValueHex, "82" + part->EncodeIntHex(g + 1) + "8102") << release;
    }
    EXPECT_EQ(part->m_annotationObjectIds.at(1), g + 3) << release;
    EXPECT_EQ(part->m_annotationContainerFlag, 1) << release;
  }
}

TEST_F(WireAnnotationTest, TraceLinesAndTheHandleWithoutEntity) {
  ASSERT_NE(NewPart(10), nullptr);
  test::TraceCapture trace(out.File("trace.log"));
  CK7RCircle3D circle;
  const K7RPlane plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  ASSERT_GT(circle.CreateEntity(K7RVector{0, 0, 0}, plane, 5.0, 0.0, 360.0, "C"), 0);
  trace.Take();
  K7RDrwText text;
  SetOneLine(text, "Round");
  EXPECT_EQ(circle.SetAnnotation(&text), 1);
  EXPECT_EQ(trace.Take(), "CK7RCircle3D::SetAnnotation - Text\nReturn: 1\n");

  // No internal entity: -1, no trace line; the ellipse and composite curve
  // clear the session's last error first.
  CC5SetLastError(1002);
  CK7REllipse3D ellipse;
  CK7RCompositeCurve composite;
  CK7RLine3D line;
  EXPECT_EQ(ellipse.SetAnnotation(&text), -1);
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5SetLastError(1002);
  EXPECT_EQ(composite.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -1);
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5SetLastError(1002);
  EXPECT_EQ(line.SetAnnotation(&text), -1);
  EXPECT_EQ(CC5GetLastError(), 1002);
  CC5SetLastError(0);
  EXPECT_EQ(trace.Take(), "");
}

TEST_F(WireAnnotationTest, RefusalsRecordNothing) {
  ASSERT_NE(NewPart(10), nullptr);
  CK7RLine3D line;
  ASSERT_GT(line.CreateEntity(K7RVector{0, 0, 0}, K7RVector{10, 0, 0}, "L"), 0);
  const int objects = Size();
  K7RDrwText empty;
  K7RDrwText noString;
  noString.lineCount = 1;
  noString.lines = new K7RText[1];
  K7RDrwText colour;
  SetOneLine(colour, "x");
  colour.textProperties.textRed = 256;
  struct Case {
    const char* what;
    int code;
    int result;
  };
  const Case cases[] = {{"empty text", -5078, line.SetAnnotation(&empty)},
                        {"text without a string", -5078, line.SetAnnotation(&noString)},
                        {"text colour", -5080, line.SetAnnotation(&colour)}};
  for (const Case& c : cases) EXPECT_EQ(c.result, c.code) << c.what;
  // A kind whose writer on geometry does not exist yet passes its intake and is refused.
  const KeptAnnotation<K7RDrwRoughness> probe(std::make_unique<K7RDrwRoughness>());
  if (!catv5::annotations::WrittenOnGeometry(CCatV5Part::kAnnotationRoughness, probe)) {
    K7RDrwRoughness roughness;
    EXPECT_EQ(line.SetAnnotation(&roughness), -1);
  }
  EXPECT_EQ(Size(), objects);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->m_firstAnnotationFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_TRUE(part->m_annotationObjectIds.empty());
}

}  // namespace
