// Attributes recorded for the face or edge being built: the face and edge
// numbers they are filed under, the argument checks and the container flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "catv5/K7RAnnotation.h"
#include "entities/brep/Topology.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

// Supplies a part together with the ids that its face and edge builders refer to. The tests call
// the attribute methods on the built objects and then read the registries and flags of the part.
class FaceEdgeAttributesTest : public test::BRepTest {
protected:
  void SetUp() override {
    test::BRepTest::SetUp();
    // The base set-up runs first, and the part must exist before the ids below are registered.
    // NewFace refers to 20 and 21, NewEdge to 70 and 80.
    ASSERT_NE(NewPart(12), nullptr);
    StandIn(20, 14);
    StandIn(21, 11);
    StandIn(70, 25);
    StandIn(80, 13);
  }
  // A face made the way the shell builder makes one; the object answers the attribute calls.
  CFace* NewFace() {
    auto* face = new CFace();
    int loops[] = {21};
    EXPECT_GT(face->CreateEntity(20, 1, loops, true, false), 0);
    return face;
  }
  CEdge* NewEdge() {
    auto* edge = new CEdge();
    EXPECT_GT(edge->CreateEntity(70, 80, 80), 0);
    return edge;
  }
  // Makes strings for the text fields of host annotations, such as a line's text or a hidden text.
  static char* Dup(const char* text) {
    auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
  }
};

TEST_F(FaceEdgeAttributesTest, NoFaceYet) {
  CFace unbuilt;
  // The range check comes before the search for a face: 256 and -1 give -5008, while a valid
  // colour gets as far as the -1 for the missing face.
  EXPECT_EQ(unbuilt.SetColor(K7RColor{256, 0, 0}), -5008);
  EXPECT_EQ(unbuilt.SetColor(K7RColor{0, -1, 0}), -5008);
  EXPECT_EQ(unbuilt.SetColor(K7RColor{0, 0, 0}), -1);
  EXPECT_EQ(unbuilt.SetTransparency(100), -1);
  EXPECT_EQ(unbuilt.SetPublication("Face"), -1);
  // Set numbers run from 1 to m_selectionSetCount. With no sets 0 is refused, and with two sets 3
  // is refused; neither raises the container flag.
  EXPECT_EQ(unbuilt.AddToSelectionSet(0), -8102);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 0);
  part->m_selectionSetCount = 2;
  EXPECT_EQ(unbuilt.AddToSelectionSet(3), -8102);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 0);
  // A valid set with no face: nothing recorded, but the container will be written.
  EXPECT_EQ(unbuilt.AddToSelectionSet(2), -1);
  EXPECT_EQ(part->m_selectionSetContainerFlag, 1);
  EXPECT_EQ(part->m_selectionSetMemberCount, 0);
  K7RDrwText text;
  // As with the selection set, the annotation container flag is raised although the text itself is
  // not recorded.
  EXPECT_EQ(unbuilt.AddText(&text, 1), -1);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
  EXPECT_TRUE(part->BuiltFaceColors().empty());
  EXPECT_TRUE(part->BuiltFaceAnnotations(CCatV5Part::kAnnotationText).empty());

  CEdge edge;
  EXPECT_EQ(edge.SetPublication("Edge"), -1);
  // The set count is still 2, so set 1 is valid and the -1 comes from the missing edge.
  EXPECT_EQ(edge.AddToSelectionSet(1), -1);
}

TEST_F(FaceEdgeAttributesTest, FaceAttributesGoUnderTheFaceNumber) {
  // Built only to take face number 1, so that the attributes below must land under 2.
  NewFace();
  CFace* second = NewFace();
  // Set directly on the part, since a set number above this count would be refused.
  part->m_selectionSetCount = 1;
  EXPECT_EQ(second->SetColor(K7RColor{10, 20, 30}), 0);
  EXPECT_EQ(second->SetTransparency(128), 0);
  EXPECT_EQ(second->SetPublication("Top"), 0);
  EXPECT_EQ(second->AddToSelectionSet(1), 0);
  EXPECT_EQ(part->m_selectionSetMemberCount, 1);

  ASSERT_EQ(part->BuiltFaceColors().count(2), 1u);
  const K7RColor colour = part->BuiltFaceColors().find(2)->second;
  EXPECT_EQ(colour.red, 10);
  EXPECT_EQ(colour.green, 20);
  EXPECT_EQ(colour.blue, 30);
  EXPECT_EQ(part->BuiltFaceTransparencies().find(2)->second, 128);
  EXPECT_EQ(part->BuiltFacePublications().find(2)->second, "Top");
  EXPECT_EQ(part->BuiltFaceSelectionSets().find(2)->second, 1);
}

TEST_F(FaceEdgeAttributesTest, TransparencyOutsideOneByteIsRefused) {
  CFace* face = NewFace();
  for (int value : {-1, 256, 1000}) EXPECT_EQ(face->SetTransparency(value), -8000) << value;
  EXPECT_EQ(face->SetTransparency(0), 0);
  EXPECT_EQ(face->SetTransparency(255), 0);
  // Both accepted values belong to the same face and both entries are kept: a second call adds to
  // the registry and does not replace the first. The three refused values left nothing.
  EXPECT_EQ(part->BuiltFaceTransparencies().size(), 2u);
}

TEST_F(FaceEdgeAttributesTest, FacesOfTheLibrarysOwnBuildsDoNotCount) {
  CFace* hostFace = NewFace();
  // While this is nonzero a new face does not advance the face number. Had the second face
  // counted, the colour would be filed under 2 and not 1.
  part->m_internalConstruction = 1;
  NewFace();
  part->m_internalConstruction = 0;
  EXPECT_EQ(hostFace->SetColor(K7RColor{1, 2, 3}), 0);
  EXPECT_EQ(part->BuiltFaceColors().count(1), 1u);
}

TEST_F(FaceEdgeAttributesTest, FaceAnnotationsAreThePartsOwnCopies) {
  CFace* face = NewFace();
  auto* text = new K7RDrwText();
  text->lineCount = 1;
  text->lines = new K7RText[1];
  text->lines[0].text = Dup("Note");
  EXPECT_EQ(face->AddText(text, 7), 0);
  delete text;  // the host frees its object; the part's copy stays

  const auto& kept = part->BuiltFaceAnnotations(CCatV5Part::kAnnotationText);
  ASSERT_EQ(kept.count(1), 1u);
  // The registry holds the kept annotations through a common base, so the cast also checks that
  // the copy was filed with the right type.
  auto* copy = dynamic_cast<KeptAnnotation<K7RDrwText>*>(kept.find(1)->second.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->annotation->lineCount, 1);
  EXPECT_STREQ(copy->annotation->lines[0].text, "Note");
  // The number passed with the annotation goes into a separate registry under the same face
  // number.
  EXPECT_EQ(part->BuiltFaceAnnotationNumbers(CCatV5Part::kAnnotationText).find(1)->second, 7);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);

  // Every kind files under its own registry.
  K7RDrwDatumElement datum;
  K7RDrwDatumTarget target;
  K7RDrwFlagNote note;
  K7RDrwRoughness roughness;
  EXPECT_EQ(face->AddDatumElement(&datum, 1), 0);
  EXPECT_EQ(face->AddDatumTarget(&target, 2), 0);
  EXPECT_EQ(face->AddFlagNote(&note, 3), 0);
  EXPECT_EQ(face->AddRoughness(&roughness, 4), 0);
  for (auto kind : {CCatV5Part::kAnnotationDatumElement, CCatV5Part::kAnnotationDatumTarget,
                    CCatV5Part::kAnnotationFlagNote, CCatV5Part::kAnnotationRoughness}) {
    EXPECT_EQ(part->BuiltFaceAnnotations(kind).count(1), 1u) << kind;
  }
  // A face exists here, so the -1 is for the null annotation; the code is the same as for a
  // missing face.
  EXPECT_EQ(face->AddText(nullptr, 8), -1);
}

TEST_F(FaceEdgeAttributesTest, ToleranceWithoutTypeLeavesTheContainerOut) {
  CFace* face = NewFace();
  K7RDrwGeometricalTolerance untyped;
  untyped.toleranceRowCount = 1;
  untyped.toleranceRows = new K7RToleranceDetails[1];
  // Accepted and recorded, as the registry size shows, but a row left at its default type does not
  // raise the container flag. Neither does a tolerance without rows.
  EXPECT_EQ(face->AddGeometricalTolerance(&untyped, 1), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);
  EXPECT_EQ(part->BuiltFaceAnnotations(CCatV5Part::kAnnotationGeometricalTolerance).size(), 1u);

  K7RDrwGeometricalTolerance noRows;
  EXPECT_EQ(face->AddGeometricalTolerance(&noRows, 2), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 0);

  // This case has to come last: once the flag is raised, the checks for 0 above could no longer
  // hold.
  untyped.toleranceRows[0].toleranceType = 3;
  EXPECT_EQ(face->AddGeometricalTolerance(&untyped, 3), 0);
  EXPECT_EQ(part->m_annotationContainerFlag, 1);
}

TEST_F(FaceEdgeAttributesTest, EdgeAttributesGoUnderTheEdgeNumberAndId) {
  NewEdge();
  CEdge* edge = NewEdge();  // edge number 2, id 116
  ASSERT_EQ(edge->m_geometryId, 116);
  part->m_selectionSetCount = 3;
  // With three sets the valid numbers are 1 to 3, so this call fails just below the range and the
  // next one succeeds at its upper end.
  EXPECT_EQ(edge->AddToSelectionSet(0), -8102);
  EXPECT_EQ(edge->AddToSelectionSet(3), 0);
  EXPECT_EQ(edge->SetPublication("Rim"), 0);
  // The registries for sets and publications use the edge's id, 116, while the part's lists of
  // selected and published edges hold its number, 2. Mixing up the two keys would attach the
  // attribute to another edge or to none.
  EXPECT_EQ(part->BuiltEdgeSelectionSets().find(116)->second, 3);
  EXPECT_EQ(part->m_selectedEdges, (std::vector<int>{2}));
  EXPECT_EQ(part->BuiltEdgePublications().find(116)->second, "Rim");
  EXPECT_EQ(part->m_publishedEdges, (std::vector<int>{2}));
  // Only the accepted call counts as a member.
  EXPECT_EQ(part->m_selectionSetMemberCount, 1);

  K7RDrwFlagNote note;
  note.hiddenText = Dup("hidden");
  EXPECT_EQ(edge->AddFlagNote(&note, 5), 0);
  // Edge annotations are filed twice, by number and by id, and both lookups must find the note.
  // The number passed with the call, 5, is kept under the edge number.
  const auto& byNumber = part->BuiltEdgeAnnotations(CCatV5Part::kAnnotationFlagNote);
  const auto& byId = part->BuiltEdgeAnnotationsByIndex(CCatV5Part::kAnnotationFlagNote);
  ASSERT_EQ(byNumber.count(2), 1u);
  ASSERT_EQ(byId.count(116), 1u);
  EXPECT_EQ(part->BuiltEdgeAnnotationNumbers(CCatV5Part::kAnnotationFlagNote).find(2)->second, 5);
  auto* copy = dynamic_cast<KeptAnnotation<K7RDrwFlagNote>*>(byId.find(116)->second.get());
  ASSERT_NE(copy, nullptr);
  // A different address with equal text shows that the string itself was copied and not just its
  // pointer.
  EXPECT_NE(copy->annotation->hiddenText, note.hiddenText);
  EXPECT_STREQ(copy->annotation->hiddenText, "hidden");

  K7RDrwDatumElement datum;
  K7RDrwDatumTarget target;
  K7RDrwGeometricalTolerance tolerance;
  K7RDrwRoughness roughness;
  K7RDrwText text;
  EXPECT_EQ(edge->AddDatumElement(&datum, 1), 0);
  EXPECT_EQ(edge->AddDatumTarget(&target, 2), 0);
  EXPECT_EQ(edge->AddGeometricalTolerance(&tolerance, 3), 0);
  EXPECT_EQ(edge->AddRoughness(&roughness, 4), 0);
  EXPECT_EQ(edge->AddText(&text, 6), 0);
  // Covers all six kinds: the flag note from above and the five just added. The tolerance has no
  // rows but is registered all the same.
  for (int kind = 0; kind < CCatV5Part::kAnnotationKindCount; ++kind) {
    EXPECT_EQ(part->BuiltEdgeAnnotationsByIndex(static_cast<CCatV5Part::AnnotationKind>(kind)).count(116), 1u)
        << kind;
  }
}

}  // namespace
