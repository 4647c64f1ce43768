// The datum element written alike into a part and a product: its TPS feature
// into a spec list, its "DrwDatumFeature" body into a drafting list, and the
// objects after the body that it names by number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "annotations/DraftingSubObject.h"
#include "catv5/K7RAnnotation.h"

namespace catv5::annotations {

// The document state a datum element feature is written with.
struct DatumFeatureTarget {
  CCatiaV5File& document;
  SpecObjectList& specs;
  int releaseIndex;
  int counter;                 // the datum name counter, counted for this datum
  int annotationSet;           // the annotation set's object number
  const char* draftingPrefix;  // the spec link head of the drafting list
};

// The "CATTPSNonSemanticDatum" / "CATTPSDatum" feature D, appended to the
// spec list; body() writes the drafting body in between and gives its number.
// Returns D.
std::uint32_t WriteDatumElementFeature(const DatumFeatureTarget& target, const K7RDrwDatumElement& datum,
                                       bool nonSemantic, const std::function<std::uint32_t()>& body);

// The "DrwDatumFeature" body F in the drafting list; jeleHead: the head of its
// V4 element link, before the element number. The caller registers the font
// and makes the V4 element. Returns F.
std::uint32_t WriteDatumBody(const DraftingList& target, const K7RDrwDatumElement& datum, const char* jeleHead,
                             std::uint32_t v4Element);

// After feature D and body F, through the document's own writers: activity
// (F + 1), text style (F + 2), sub-text and its label literal (F + 3, F + 4),
// the implicit leader and its position, the label position, the leaders.
template <typename Document>
void WriteDatumDraftingObjects(Document& document, const K7RDrwDatumElement& datum, std::uint32_t d, std::uint32_t f) {
  const K7RViewSet& v = datum.viewSet;
  const std::uint32_t reference = d - 2;
  document.AddActivity();
  document.AddDrwTextStyle(&datum.textProperties);
  document.AddDrwSubText(f);
  document.AddLittSubText(datum.datumLabel);
  if (v.leaderFlag == 1 && v.leaders.leaderCount < 1) {
    const int g = document.AddDrwLeader(1, &v.leaderPosition[0], &v.leaderPosition[1], static_cast<int>(f), f, 0, 0,
                                        nullptr, 0, 1, 0);
    document.AddDrwAssociativePosition(reference, v.leaderPosition[0], v.leaderPosition[1],
                                       static_cast<std::uint32_t>(g));
  }
  document.AddDrwAnnotationPosition(reference, v.annotationPosition[0], v.annotationPosition[1], f);
  if (v.leaders.leaderCount >= 1) {
    document.AddTPSLeaderList(v.leaders.leaderCount, v.leaders.leaderArray, d, f, f, false, 1);
  }
}

}  // namespace catv5::annotations
