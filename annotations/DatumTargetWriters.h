// The datum target written alike into a part and a product: the feature, the
// drafting object and its V4 element, the length parameters and the objects
// the drafting object names by number. The part's and the product's members
// call these with their own lists, registries and counters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "annotations/DraftingSubObject.h"
#include "catv5/K7RAnnotation.h"

namespace catv5::annotations {

// From this release index the drafting object is "DftDatumTarget" with a frame
// in place of the text style and sub-texts.
inline constexpr int kDatumTargetFramedIndex = 16;
inline constexpr int kDatumTargetFrameKind = 4;
inline constexpr int kDatumTargetLeaderAnchor = 9;

// Where a datum target feature goes and how it is counted and named. A part
// has two counters and its datum map and writes the semantic form of a target
// of type 1; a product has one counter, no datum map, and always writes the
// non-semantic form (and no part-only block, property or data code).
struct DatumTargetFeatureList {
  CCatiaV5File& document;
  SpecObjectList& specs;
  int releaseIndex;
  int annotationSet;               // the annotation set's object number
  const char* draftingLinkPrefix;  // the spec link head of the drafting list
  int& targetCounter;              // the part's non-semantic counter, the product's one counter
  int* semanticCounter;            // the part's semantic counter; null for a product
  const std::map<int, int>* datumObjects;  // the part's datum map; null for a product
  bool product;
};

// Appends the feature N to list.specs; body() writes the drafting object D
// between the record and the data part and returns D. datumFound is set to 1
// when a semantic target's datum is found. Returns N.
std::uint32_t WriteDatumTargetFeature(const DatumTargetFeatureList& list, const K7RDrwDatumTarget& target,
                                      std::uint8_t& datumFound, bool standalone,
                                      const std::function<std::uint32_t()>& body);

// The V4 elements of a document: the link head, the element list and the
// number of the next element.
struct DatumTargetV4List {
  const char* linkHead;
  std::vector<std::string>& elements;
  std::uint32_t& counter;
};

// The drafting object D of a target in a drafting list; then the font
// registration (registerFont gives the font reference) and the V4 element.
std::uint32_t WriteDatumTargetBody(const DraftingList& list, const K7RDrwDatumTarget& target,
                                   const DatumTargetV4List& v4,
                                   const std::function<int(const K7RTextProperties&)>& registerFont);

// A "FirstDim" (first) or "SecondDim" length parameter P appended to specs,
// owned by the feature written just before its parameters. part: the part's
// class-name registry, spec names, class slot and standard properties; null
// for a product, which registers the class under the annotation extension
// names and always writes the latest data part. Returns P.
std::uint32_t WriteDimensionParameter(CCatiaV5File& document, SpecObjectList& specs, int releaseIndex, double value,
                                      bool first, CCatV5Part* part);

// After the feature N and its drafting object D, in the order D names them:
// the activity (D + 1); below index 16 the text style and two sub-texts with
// firstText and the label, from 16 the frame; the implicit leader and its
// position; the position of D; the leader list. Document is a part or a
// product (the same member names).
template <typename Document>
void WriteDatumTargetCompanions(Document& document, const K7RDrwDatumTarget& target, const char* firstText,
                                std::uint32_t n, std::uint32_t d) {
  const K7RViewSet& v = target.viewSet;
  const std::uint32_t reference = n - 2;
  document.AddActivity();
  if (document.m_releaseIndex < kDatumTargetFramedIndex) {
    document.AddDrwTextStyle(&target.textProperties);
    document.AddDrwSubText(d);
    document.AddLittSubText(firstText);
    document.AddDrwSubText(d);
    document.AddLittSubText(target.datumLabel);
  } else {
    document.AddDrwAnnFrame(kDatumTargetFrameKind, d);
  }
  if (v.leaderFlag == 1 && v.leaders.leaderCount < 1) {
    const int g = document.AddDrwLeader(1, &v.leaderPosition[0], &v.leaderPosition[1], static_cast<int>(d), d,
                                        kDatumTargetLeaderAnchor, 0, nullptr, 0, 1, 0);
    document.AddDrwAssociativePosition(reference, v.leaderPosition[0], v.leaderPosition[1],
                                       static_cast<std::uint32_t>(g));
  }
  document.AddDrwAnnotationPosition(reference, v.annotationPosition[0], v.annotationPosition[1], d);
  if (v.leaders.leaderCount >= 1) {
    document.AddTPSLeaderList(v.leaders.leaderCount, v.leaders.leaderArray, n, d, d, false, 1);
  }
}

}  // namespace catv5::annotations
