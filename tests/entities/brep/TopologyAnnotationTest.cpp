// Texts on faces and edge curves: kept by the part under the topology entity
// created last, carried by the shell builder to the faces and edges it builds,
// and written by the solid body after each face's or edge's access chain, face
// texts before edge texts; the refusals that keep nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "core/entity/CatV5Entity.h"
#include "part/SpecObjectRecords.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tools/v5demo/SolidModels.h"

namespace {

void SetOneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = static_cast<char*>(std::malloc(std::strlen(line) + 1));
  std::strcpy(text.lines[0].text, line);
}

class TopologyAnnotationTest : public test::BRepTest {
protected:
  const SpecObjectEntry& Entry(int id) const { return *part->m_partSpecObjects.at(id - 1); }
  const SpecObjectRecord& Header(int id) const { return *Entry(id).Header; }
  std::string Name(int id) const { return Header(id).TypeName.value_or(Header(id).EarlyType.value_or("")); }
  std::string Block(int id, const std::string& name) const {
    for (const SpecLinkRecord& b : Header(id).DataBlocks) {
      if (b.Name.value_or("") == name) return b.ValueHex;
    }
    return "<none>";
  }
  // The ids of the objects of a feature type, in list order.
  std::vector<int> Objects(const char* earlyType) const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < part->m_partSpecObjects.size(); ++i) {
      if (part->m_partSpecObjects[i]->Header->EarlyType.value_or("") == earlyType) ids.push_back(static_cast<int>(i + 1));
    }
    return ids;
  }
  std::string FeatureList(int id) const {
    for (const SpecAttributeRecord& a : Entry(id).Data->Attributes) {
      if (a.Name.value_or("") == "_FtrList") return a.Value;
    }
    return "<none>";
  }
};

TEST_F(TopologyAnnotationTest, FaceAndEdgeTextsOfTheCubeByRelease) {
  for (int release : {0, 7, 10, 18}) {
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    test::TraceCapture trace(out.File("trace.log"));
    int edgeNumber = 0;
    int faceNumber = 0;
    std::string traced;
    v5demo::TopologyHooks hooks;
    hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t e) {
      if (e != 0) return;
      K7RDrwText text;
      SetOneLine(text, "Edge");
      trace.Take();
      edgeNumber = curve.SetAnnotation(&text);
      traced = trace.Take();
    };
    hooks.face = [&](CK7RFace& face, std::size_t f) {
      if (f != 0) return;
      K7RDrwText text;
      SetOneLine(text, "Face");
      faceNumber = face.SetAnnotation(&text);
    };
    const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube", hooks);
    ASSERT_GT(w.body, 0) << release;
    // Running numbers in call order; the trace shows 0 for a kept annotation.
    EXPECT_EQ(edgeNumber, 1);
    EXPECT_EQ(faceNumber, 2);
    EXPECT_EQ(traced, "CK7REdgeCurve::SetAnnotation - Text\nReturn: 0\n");

    const std::vector<int> components = Objects("CATMmrRGE");
    ASSERT_EQ(components.size(), 2u) << release;
    // The face's text comes first: FeatureRSUR M, BrpRsur, location, then the
    // component M + 3 that the access feature's owner link names.
    const int face = components[0];
    EXPECT_EQ(Name(face - 3), "FeatureRSUR");
    EXPECT_EQ(Block(face, "TTRSClass").substr(0, 6), "838381");
    EXPECT_EQ(Block(face, "Type").substr(0, 4), "8381");
    EXPECT_EQ(Header(face + 1).EarlyType, "CATMmrTTRS");
    EXPECT_EQ(Block(face + 1, "TTRSClass").substr(0, 8), "83838181");
    EXPECT_EQ(Block(face + 1, "SurfCan").substr(0, 8), "83888181");
    EXPECT_EQ(Header(face + 2).EarlyType, "CATTPSView");
    EXPECT_EQ(Header(face + 3).EarlyType, "CATTPSText");
    // The edge of a solid: FeatureREDGE N and six chain objects; a text on it
    // has an edge-like user surface (type 12).
    const int edge = components[1];
    EXPECT_EQ(Name(edge - 6), "FeatureREDGE");
    EXPECT_EQ(Block(edge, "TTRSClass").substr(0, 6), "838281");
    EXPECT_EQ(Block(edge + 1, "TTRSClass").substr(0, 8), "83828181");
    EXPECT_EQ(Block(edge + 1, "SurfCan").substr(0, 8), "83828181");
    EXPECT_EQ(Header(edge + 3).EarlyType, "CATTPSText");
    EXPECT_EQ(part->m_annotationObjectIds.at(1), edge + 3);
    EXPECT_EQ(part->m_annotationObjectIds.at(2), face + 3);

    // The component names the reference feature and the body result object S.
    const auto& faceData = *Entry(face).Data;
    const auto& edgeData = *Entry(edge).Data;
    const std::string m = part->EncodeIntHex(face - 3);
    const std::string n = part->EncodeIntHex(edge - 6);
    if (release < 7) {
      EXPECT_EQ(faceData.Attributes.at(0).Value, "FE81");
      EXPECT_EQ(faceData.Attributes.at(1).Value, m + "FE");
      EXPECT_EQ(edgeData.Attributes.at(1).Value, n + "FE");
    } else {
      EXPECT_EQ(faceData.BlockValues.at(1).ValueHex, "8182" + m + "04");
      EXPECT_EQ(edgeData.BlockValues.at(1).ValueHex, "8182" + n + "04");
    }
    const std::string s = faceData.Path.substr(release >= 11 ? 0 : 2);
    EXPECT_EQ(edgeData.Path, faceData.Path);
    // The body result object lists both components.
    int result = 0;
    for (int id = 1; id <= static_cast<int>(part->m_partSpecObjects.size()); ++id) {
      if (part->EncodeIntHex(id) == s) result = id;
    }
    ASSERT_GT(result, 0);
    const std::string sep = release >= 7 ? "81" : "";
    EXPECT_EQ(FeatureList(result), part->EncodeIntHex(face) + sep + part->EncodeIntHex(edge) + sep + "FE");
    // Everything pending is gone; the part's own copies stay with the part.
    EXPECT_FALSE(part->HasPendingFaceEdgeItems());
    EXPECT_EQ(part->m_annotationContainerFlag, 1);
  }
}

TEST_F(TopologyAnnotationTest, RefusalsKeepNothing) {
  ASSERT_NE(NewPart(10), nullptr);
  test::TraceCapture trace(out.File("trace.log"));
  struct Seen {
    int result;
    std::string trace;
  };
  std::vector<Seen> seen;
  v5demo::TopologyHooks hooks;
  hooks.face = [&](CK7RFace& face, std::size_t f) {
    if (f != 0) return;
    trace.Take();
    K7RDrwText empty;
    seen.push_back({face.SetAnnotation(&empty), trace.Take()});
    seen.push_back({face.SetAnnotation(static_cast<K7RDrwText*>(nullptr)), trace.Take()});
    K7RDrwText blank;
    blank.lineCount = 1;
    blank.lines = new K7RText[1];
    seen.push_back({face.SetAnnotation(&blank), trace.Take()});
    K7RDrwText colour;
    SetOneLine(colour, "x");
    colour.textProperties.textBlue = -1;
    seen.push_back({face.SetAnnotation(&colour), trace.Take()});
  };
  // A kind whose writer on geometry does not exist yet passes its intake and is refused.
  const KeptAnnotation<K7RDrwRoughness> probe(std::make_unique<K7RDrwRoughness>());
  const bool roughnessWritten = catv5::annotations::WrittenOnGeometry(CCatV5Part::kAnnotationRoughness, probe);
  int roughness = 0;
  std::string roughnessTrace;
  hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t e) {
    if (e != 0 || roughnessWritten) return;
    K7RDrwRoughness annotation;
    trace.Take();
    roughness = curve.SetAnnotation(&annotation);
    roughnessTrace = trace.Take();
  };
  const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube", hooks);
  ASSERT_GT(w.body, 0);
  if (!roughnessWritten) {
    EXPECT_EQ(roughness, -1);
    EXPECT_EQ(roughnessTrace, "CK7REdgeCurve::SetAnnotation - Roughness\nReturn: -1\n");
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].result, -5078);
  EXPECT_EQ(seen[0].trace, "CK7RFace::SetAnnotation - Text\nReturn: -5078\n");
  EXPECT_EQ(seen[1].result, -1);
  EXPECT_EQ(seen[1].trace, "CK7RFace::SetAnnotation - Text\nReturn: -1\n");
  EXPECT_EQ(seen[2].result, -5078);
  EXPECT_EQ(seen[3].result, -5080);
  EXPECT_EQ(seen[3].trace, "CK7RFace::SetAnnotation - Text\nReturn: -5080\n");
  EXPECT_TRUE(Objects("CATMmrRGE").empty());
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  EXPECT_TRUE(part->m_topologyAnnotationCopies.empty());

  // The last topology entity is not a face or edge curve of the kind asked, or
  // no face has its id: -1, nothing kept, the topology maps unchanged.
  K7RDrwText text;
  SetOneLine(text, "x");
  int traced = 0;
  const int lastFace = part->m_lastEdgeCurveOrPointId;
  const std::size_t faces = part->m_faceIds.size();
  EXPECT_EQ(catv5::annotations::AnnotateTopology(*part, CCatV5Part::kTopologyEdgeCurve, &text, traced), -1);
  part->m_lastEdgeCurveId = lastFace - 1;
  EXPECT_EQ(catv5::annotations::AnnotateTopology(*part, CCatV5Part::kTopologyFace, &text, traced), -1);
  part->m_lastEdgeCurveId = part->m_lastEdgeCurveOrPointId = 99999;
  EXPECT_EQ(catv5::annotations::AnnotateTopology(*part, CCatV5Part::kTopologyFace, &text, traced), -1);
  EXPECT_EQ(traced, -1);
  EXPECT_TRUE(part->m_topologyAnnotationCopies.empty());
  EXPECT_EQ(part->m_faceIds.size(), faces);
  std::vector<int> ids, numbers;
  EXPECT_EQ(part->GetTopologyTexts(lastFace, ids, numbers), -1);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->GetAnnotationCount(), 0);
  // The old topology method takes no annotation.
  part->m_lastEdgeCurveId = part->m_lastEdgeCurveOrPointId = lastFace;
  part->m_oldTopologyMethod = 1;
  EXPECT_EQ(catv5::annotations::AnnotateTopology(*part, CCatV5Part::kTopologyFace, &text, traced), -1);
  EXPECT_TRUE(part->m_topologyAnnotationCopies.empty());
  part->m_oldTopologyMethod = 0;
}

}  // namespace
