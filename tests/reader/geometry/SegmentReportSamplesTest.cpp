// The feature behind each wireframe segment of the sketches of the
// CATIA-saved parts: a member of the sketch's feature list whose "ReportName"
// is the number its B-rep node's name carries after four characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// Loads each saved part, walks its top-level records down through sketch groups and composite
// curves to single curve segments, and checks the feature tag a segment reports by a second route
// through the B-rep and specification blocks. Segments without a tag are not failures; they are
// only counted. Children, curve segments and name strings are released inside the loops, before
// the part that serves them goes out of scope.
TEST(SegmentReportSamples, SketchSegmentsNameTheirReportMembers) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  int total = 0;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    // Starts at a value other than 0, so the assertion below passes only if the constructor has
    // stored its result.
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    FeatureInterpretationContext* context = part.GetFeatureContext();
    const V5FileContext* c = part.GetFileContext();
    int segments = 0, reported = 0, pointCodes = 0;
    for (int i = 0; i < context->GetTopLevelRecordCount(); ++i) {
      auto* group = dynamic_cast<CC5Group*>(context->FindGroup(CgmGetRecordTag(c->Type500Records[i], c)));
      if (group == nullptr || group->GetType() != kCC5CurveGroupType || group->IsSketch() == 0) continue;
      // Two lookups lead from geometry to specification: the B-rep block turns the group's record
      // tag into a feature tag, which the specification block turns into the object.
      const CC5SpecObject* sketch = CC5SpecBlock::GetObjectById(
          part.GetSpecBlock(), CC5MfBrpBlock::GetFeatureTagForCell(part.GetBrepBlock(), group->GetRecordTag()));
      for (int k = 0; k < group->GetChildCount(); ++k) {
        CC5Entity* child = group->GetChild(k);
        auto* composite = dynamic_cast<CC5CompositeCurve*>(child);
        for (int j = 0; composite != nullptr && j < composite->GetSegmentCount(); ++j) {
          auto* segment = dynamic_cast<CC5CurveSegment*>(composite->GetSegment(j));
          if (segment == nullptr) continue;
          ++segments;
          const std::int32_t tag = segment->FindReportFeature();
          const CC5MfBrpNode* node = CC5MfBrpBlock::FindNodeByCellTag(part.GetBrepBlock(), segment->GetRecordTag());
          char* nodeName = CC5MfBrpNode::GetName(node);
          if (tag != 0 && nodeName != nullptr) {
            ++reported;
            // A member of the sketch's list, whose "ReportName" is the node's number.
            bool member = false;
            for (int m = 0; m < CC5SpecObject::GetAttributeValue(sketch, "_FtrList", 3, nullptr); ++m)
              member = member || CC5SpecObject::GetTag(CC5SpecObject::GetAttributeObject(sketch, "_FtrList", m)) == tag;
            EXPECT_TRUE(member) << tag;
            // Preset so that an attribute left unwritten does not pass for 0, which is what atoi
            // gives for text without digits.
            std::int32_t report = -1;
            CC5SpecObject::GetAttributeInt(CC5SpecBlock::GetObjectById(part.GetSpecBlock(), tag), "ReportName", &report);
            EXPECT_EQ(report, std::atoi(nodeName + 4)) << nodeName + 4;
            char* featureName = segment->GetFeatureName();
            EXPECT_NE(featureName, nullptr);
            std::free(featureName);
          }
          // The segments' own codes are 58 and 59; the points' 39 and 40
          // ("ProjectedGeomSet", "IntersectedGeomSet") are what some saved
          // sketches list: counted, not taken.
          if (tag == 0 && CC5FindReportFeatureOfNode(&part, group, node, 39, 40) != 0) ++pointCodes;
          // Freed only here because the checks above still read it; freeing a null name does
          // nothing.
          std::free(nodeName);
          delete segment;
        }
        // Reached for children that are not composite curves too: composite is then null and the
        // loop above ends at once.
        delete child;
      }
    }
    std::printf("%s: %d sketch segments, %d with their report member, %d more under the point codes\n", name,
                segments, reported, pointCodes);
    total += reported;
  }
  // The member and number checks run only for segments with a tag and a name, so a run that found
  // none would pass without this.
  EXPECT_GT(total, 0);
}

}  // namespace
