// A datum element of a part: the TPS feature ("CATTPSNonSemanticDatum" on the
// part, "CATTPSDatum" on an entity) in the part spec list and, in the first
// annotation list, its "DrwDatumFeature" body F and the objects F links to by
// number: activity, text style, sub-text and its label literal, the implicit
// leader and its position, the label position, then the leaders.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/DatumElementWriter.h"
#include "annotations/HexFields.h"
#include "catv5/K7RAnnotation.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// The early ending gets a further "81" where it is used; the late one is used as it stands.
constexpr const char* kDraftingLinkSuffixEarly = "0543415449410C0000000000000000000004ADE9354481";
constexpr const char* kDraftingLinkSuffixLate = "0543415449410C0000000000000000000004ADE93544818102";

// Each row names the last release index it serves, so rows must stay in rising order. Here index 6
// still takes the first value and index 7 the second.
constexpr ByRelease<const char*> kTtrsBloc[] = {{6, "D5008282808A2C0000"}, {18, "81818181818100D5008282808A2C0000"}};
constexpr ByRelease<const char*> kAnnotBlocType[] = {{7, "CATTPSAnnotData"}, {18, "CATTPSAnnotDataUpgrade01"}};
constexpr ByRelease<const char*> kStatusBloc[] = {{6, "8282D500838183"}, {18, "8282818181818102D500838183"}};
constexpr ByRelease<const char*> kLabelBloc[] = {{6, "D500828280882C0000"}, {18, "81818181818100D500828280882C0000"}};
// Only index 0 uses the first name and type; all later indexes take the second row.
constexpr ByRelease<const char*> kDimVisuBlocName[] = {{0, "DimVisuBloc"}, {18, "DimsVisuBloc"}};
constexpr ByRelease<const char*> kDimVisuBlocType[] = {{0, "CATTPSDimVisu"}, {18, "CATTPSDimVisuData"}};
constexpr ByRelease<const char*> kDimVisuBloc[] = {{6, "D500818181"}, {18, "81818181818100D500818181"}};
constexpr ByRelease<const char*> kTargetsBloc[] = {{6, "D50082828181"}, {18, "81818181818100D50082828181"}};
// The release number behind "8280" (51100 ... 51900), then the block's closing.
constexpr ByRelease<const char*> kDatumRelease[] = {{1, "82809CC70000D500818182"},
                                                    {2, "828000C80000D500818182"},
                                                    {3, "828064C80000D500818182"},
                                                    {4, "8280C9C80000D500818182"},
                                                    {5, "82802CC90000D500818182"},
                                                    {6, "828090C90000D500818182"},
                                                    {7, "8280F8C90000818181818102D500818182"},
                                                    {8, "82805BCA0000818181818102D500818182"},
                                                    {18, "8280BCCA0000818181818102D500818182"}};
// The release index whose datum names are the short ones.
constexpr int kShortNameIndex = 2;

using catv5::annotations::hex::U32;

// Wraps one reference list as a block value. An empty string is allowed and keeps the place of a
// block that refers to nothing.
SpecLinkRecord BlockValue(std::string value) {
  SpecLinkRecord block;
  block.ValueHex = std::move(value);
  return block;
}

}  // namespace

namespace catv5::annotations {

// Writes the feature and calls body once, midway, to make the drafting body whose number the
// feature must hold. List, counters and link prefix come in through target, so nothing here
// depends on which list is written.
std::uint32_t WriteDatumElementFeature(const DatumFeatureTarget& target, const K7RDrwDatumElement& datum,
                                       bool nonSemantic, const std::function<std::uint32_t()>& body) {
  CCatiaV5File& document = target.document;
  const int r = target.releaseIndex;
  NewObject object = BeginObject(target.specs);
  const std::uint32_t d = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  const char* prefix = nonSemantic ? (r == kShortNameIndex ? "Datum." : "7cecb0fca0ed11d3a94e006094b99c4b.")
                                   : (r == kShortNameIndex ? "Simple Datum." : "75a60f95400611d3a92c006094b99c4b.");
  h.TypeName = prefix + std::to_string(target.counter);
  h.EarlyType = nonSemantic ? "CATTPSNonSemanticDatum" : "CATTPSDatum";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";

  // The shift distance appears once up to index 7 and twice from index 8 on.
  const std::string shift = document.EncodeRealHex(datum.viewSet.shiftDistance);
  const std::string annot = r <= 6   ? "82" + shift + "82FE81"
                            : r == 7 ? "8182" + shift + "81818182FE814481"
                                     : "8183" + shift + shift + "81818182FE814481";
  // For a non-semantic datum the extra "81" goes on its last block: "StatusBloc" at index 0, where
  // there is no "CATIARelease", and "CATIARelease" from index 1. For the other kind it is empty.
  const char* tail = nonSemantic ? "81" : "";
  h.DataBlocks.push_back(Block("TTRSBloc", "CATTPSTTRSData", ForIndex(kTtrsBloc, r)));
  h.DataBlocks.push_back(Block("AnnotBloc", ForIndex(kAnnotBlocType, r), annot));
  h.DataBlocks.push_back(
      Block("StatusBloc", "CATTPSStatusData", ForIndex(kStatusBloc, r) + std::string(r == 0 ? tail : "")));
  if (!nonSemantic) {
    h.DataBlocks.push_back(Block("LabelBloc", "CATTPSCkeData", ForIndex(kLabelBloc, r)));
    h.DataBlocks.push_back(Block(ForIndex(kDimVisuBlocName, r), ForIndex(kDimVisuBlocType, r), ForIndex(kDimVisuBloc, r)));
  }
  if (r >= 1) {
    h.DataBlocks.push_back(
        Block("CATIARelease", "CATTPSCATIAReleaseData", ForIndex(kDatumRelease, r) + std::string(tail)));
  }
  if (!nonSemantic) h.DataBlocks.push_back(Block("TargetsBloc", "CATTPSDatumData", ForIndex(kTargetsBloc, r)));

  // Called before any reference is built, because both layouts below put F into the drafting link.
  const std::uint32_t f = body();

  // The user surface written before the view (d - 2) and the label literal after the feature (d + 1).
  const int surface = static_cast<int>(d) - 2;
  // Both numbers are assumed from position, not looked up. With d = 20 the surface must be object
  // 18 and the label object 21, so callers may not add anything to this list between the surface
  // and the feature beyond what is expected, nor between the feature and its label.
  const int label = static_cast<int>(d) + 1;
  SpecObjectData& data = object.D();
  if (r <= 6) {
    data.Path = "FEFE";
    SpecAttributeRecord geometry;
    geometry.TypeCode = "8282";
    // Each block's reference list ends with the count of its second list (none), as from index 7.
    geometry.Value = (nonSemantic ? std::string("FE") : document.EncodeIntHex(surface)) + "81";
    data.Attributes.push_back(std::move(geometry));
    SpecAttributeRecord drafting;
    drafting.TypeCode = "8382";
    drafting.Value = std::string(target.draftingPrefix) + U32(f) + kDraftingLinkSuffixEarly + "81";
    data.Attributes.push_back(std::move(drafting));
    // Only a datum on an entity has a label literal, so a non-semantic one stops after two
    // references.
    if (!nonSemantic) {
      SpecAttributeRecord labelLink;
      labelLink.TypeCode = "8582" + document.EncodeIntHex(label) + (r == 0 ? "81868181" : "818682FE81");
      data.Attributes.push_back(std::move(labelLink));
    }
  } else {
    data.ClassSlot = r == 7 ? 0 : 16;
    const std::string set = document.EncodeIntHex(target.annotationSet);
    data.Path = r <= 10 ? "FE" + set : set;
    // The values follow the order of the data blocks: geometry, drafting body and an empty one for
    // "StatusBloc", then for a datum on an entity the label, "DimVisu" data and release. The
    // closing "TargetsBloc" gets no value.
    data.BlockValues.push_back(
        BlockValue(nonSemantic ? std::string("82FE8102") : "82" + document.EncodeIntHex(surface) + "8102"));
    data.BlockValues.push_back(BlockValue("82" + std::string(target.draftingPrefix) + U32(f) + kDraftingLinkSuffixLate));
    data.BlockValues.push_back(BlockValue({}));
    if (!nonSemantic) {
      data.BlockValues.push_back(BlockValue("8182" + document.EncodeIntHex(label) + "04"));
      data.BlockValues.push_back(BlockValue("82FE8102"));
      data.BlockValues.push_back(BlockValue({}));
    }
  }

  // Up to index 6 the screen display is stored as properties, and the count is 129 plus their
  // number. A datum parallel to the screen at index 5 has two and gets 131; at index 3 it has one
  // and gets 130.
  if (r <= 6) {
    if (datum.viewSet.parallelToScreen != 0) {
      SpecPropertyRecord display;
      display.Name = "TPSDisplayParallelOnScreen";
      display.Value = "8382";
      object.entry->Properties.push_back(std::move(display));
      if (r >= 4) {
        SpecPropertyRecord zoomable;
        zoomable.Name = "TPSZoomableOnScreen";
        zoomable.Value = "8382";
        object.entry->Properties.push_back(std::move(zoomable));
      }
    }
    object.entry->PropertyCount = static_cast<std::uint8_t>(129 + object.entry->Properties.size());
  }
  return Append(target.specs, std::move(object));
}

}  // namespace catv5::annotations

int CCatV5Part::AddTPSDatumElement(const K7RDrwDatumElement* datum, bool nonSemantic) {
  const int counter = ++m_annotationCounters[kDatumElementCounter];
  AddPartSpecName("AnnotationDatumElement");
  std::uint32_t f = 0;
  // The lambda both returns the body's number to the feature writer and keeps it in f, since the
  // drafting objects written next need the same number.
  const std::uint32_t d = WriteDatumElementFeature(
      {*this, m_partSpecObjects, m_releaseIndex, counter, m_annotationReleaseObjectId, kDraftingLinkPrefix}, *datum,
      nonSemantic, [&] { return f = static_cast<std::uint32_t>(AddDrwDatumFeature(datum)); });
  // The body names these by number: F + 1 .. F + 5 (F + 7 after an implicit leader).
  WriteDatumDraftingObjects(*this, *datum, d, f);
  return static_cast<int>(d);
}

// The count rises even for a null label, which gets a number but no map entry. emplace does not
// replace an existing key: labels "A", "B", "A" get 1, 2 and 3, and "A" still leads to 1.
int CCatV5Part::RegisterDatumLabel(const char* label) {
  const int number = ++m_datumElementCount;
  if (label != nullptr) m_datumLabelMap.emplace(label, number);
  return number;
}

// A later feature with the same datum number replaces the earlier one, as happens when two datums
// share a label.
void CCatV5Part::RecordDatumElement(int datumNumber, int feature) { m_datumObjectIds[datumNumber] = feature; }

namespace catv5::annotations {

// Has to run before WriteDatumElementOnGeometry for the same datum, which looks the label up in
// the map filled here.
void PrepareDatumElementOnGeometry(CCatV5Part& part, K7RDrwDatumElement* copy) {
  part.RegisterDatumLabel(copy->datumLabel);
}

int WriteDatumElementOnGeometry(CCatV5Part& part, K7RDrwDatumElement* copy, const GeometryTarget&) {
  const int d = part.AddTPSDatumElement(copy, false);
  if (copy->datumLabel != nullptr) {
    const auto number = part.m_datumLabelMap.find(std::string_view(copy->datumLabel));
    // A label that was never registered is passed over without an error: the feature is still
    // written, but no datum number leads to it.
    if (number != part.m_datumLabelMap.end()) part.RecordDatumElement(number->second, d);
  }
  // The label literal right after the feature (D + 1), owned by it.
  part.AddTPSLabel(copy->datumLabel, true);
  return d;
}

}  // namespace catv5::annotations
