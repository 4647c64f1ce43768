// Flag notes and geometrical tolerances on the faces of a solid: kept when set,
// written by the body on its geometry (not standalone: the feature cites the
// user surface before its view), and a URL too long for its template refused
// with nothing kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "core/entity/CatV5Entity.h"
#include "part/SpecObjectRecords.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tools/v5demo/SolidModels.h"

namespace {

// The array comes from new[] and its string from malloc, so they must be released with delete[]
// and free in turn; mixing the two would be undefined.
K7RText* OneLine(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(lines[0].text, text);
  return lines;
}

char* Copy(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Adds a lookup by early type to the solid fixture. Objects gives 1-based object numbers, the form
// in which records cite each other, so a number needs 1 taken off before it indexes the list.
class FlagNoteOnFace : public test::BRepTest {
 protected:
  std::vector<std::uint32_t> Objects(const char* earlyType) const {
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < part->m_partSpecObjects.size(); ++i) {
      if (part->m_partSpecObjects[i]->Header->EarlyType.value_or("") == earlyType) {
        ids.push_back(static_cast<std::uint32_t>(i + 1));
      }
    }
    return ids;
  }
};

TEST_F(FlagNoteOnFace, FaceAnnotationsAreWrittenOnTheirGeometry) {
  // One index from each side of the format change after 6: at 3 the feature's links are
  // attributes, at 10 they are block values.
  for (int release : {3, 10}) {
    SCOPED_TRACE(release);
    // Both passes expect annotation numbers 1 and 2, so the second must not inherit the first
    // one's part.
    Restart();
    ASSERT_NE(NewPart(release), nullptr);
    // Zero is none of the expected results, so a hook that never runs fails the checks after the
    // write.
    int toleranceNumber = 0, noteNumber = 0, longUrl = 0;
    v5demo::TopologyHooks hooks;
    hooks.face = [&](CK7RFace& face, std::size_t f) {
      if (f == 0) {
        K7RDrwGeometricalTolerance gdt;
        gdt.toleranceRowCount = 1;
        gdt.toleranceRows = new K7RToleranceDetails[1];
        gdt.toleranceRows[0].toleranceType = 2;
        gdt.toleranceRows[0].valueLineCount = 1;
        gdt.toleranceRows[0].valueLines = OneLine("0.02");
        toleranceNumber = face.SetAnnotation(&gdt);
      } else if (f == 1) {
        K7RDrwFlagNote note;
        note.nameLineCount = 1;
        note.nameLines = OneLine("Face note");
        note.linkCount = 1;
        note.links[0] = Copy("https://example.com");
        noteNumber = face.SetAnnotation(&note);
        K7RDrwFlagNote tooLong;
        tooLong.linkCount = 1;
        // One character above the limit, the smallest length that must be refused.
        tooLong.links[0] = Copy(std::string(catv5::annotations::kMaxUrlLength + 1, 'u'));
        // Set on the same face right after the accepted note, so a refusal that kept anything
        // would show in the counter and the URL table below.
        longUrl = face.SetAnnotation(&tooLong);
      }
    };
    const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube", hooks);
    ASSERT_GT(w.body, 0);
    // On an entity the result is the annotation's number in the part: the tolerance on face 0 is
    // first, the note on face 1 second. The refused note returns its error code instead.
    EXPECT_EQ(toleranceNumber, 1);
    EXPECT_EQ(noteNumber, 2);
    EXPECT_EQ(longUrl, -5086);

    const std::vector<std::uint32_t> tolerances = Objects("CATTPSNonSemanticGDT");
    const std::vector<std::uint32_t> notes = Objects("CATTPSFlagNote");
    ASSERT_EQ(tolerances.size(), 1u);
    ASSERT_EQ(notes.size(), 1u);
    // On geometry: the first link names the user surface, two objects before the feature.
    for (std::uint32_t t : {tolerances[0], notes[0]}) {
      const SpecObjectData& d = *part->m_partSpecObjects.at(t - 1)->Data;
      // The surface stands two before the feature: for feature 12 the link must name object 10.
      const std::string surface = part->EncodeIntHex(static_cast<int>(t) - 2);
      if (release <= 6) {
        ASSERT_FALSE(d.Attributes.empty());
        // The early form is the coded surface number and 81; the later one wraps the same number
        // as 82, number, 8102.
        EXPECT_EQ(d.Attributes[0].Value, surface + "81");
      } else {
        ASSERT_FALSE(d.BlockValues.empty());
        EXPECT_EQ(d.BlockValues[0].ValueHex, "82" + surface + "8102");
      }
    }
    // One URL template, the refused note's none.
    EXPECT_EQ(part->m_flagNoteUrlNumbers.size(), 1u);
    // Still 1 although two notes were tried: the refused one used up no number.
    EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kFlagNoteCounter], 1);
    EXPECT_EQ(part->m_annotationCounters[catv5::annotations::kGeometricalToleranceCounter], 1);
  }
}

}  // namespace
