// A roughness symbol of a part: the TPS feature "CATTPSRoughness" T in the part
// spec list and, in the first annotation list, its body B ("DrwRough" below
// release index 3, "DftRough" from 3), its activity, below index 3 its text
// style and six sub-text pairs, then the symbol's position and orientation.
// The body cites its companions by number before they exist, so the order of
// the writes is part of the format. The feature and the body are shared with
// the product's roughness (ProductRoughness.cpp).
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/HexFields.h"
#include "annotations/RoughnessWriters.h"
#include "catv5/K7RAnnotation.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

constexpr const char* kDrwRoughClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000945000000000C000000000000000000000400000000";
constexpr const char* kDftRoughClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009C1000000000C0000000000000000000004B6406D40";

constexpr ByRelease<const char*> kTtrsBloc[] = {{6, "D5008282808A2C0000"}, {18, "81818181818100D5008282808A2C0000"}};
// The release data of a roughness: 51100 ... 51704, 51803 at index 8, then 51900.
constexpr ByRelease<const char*> kRoughnessRelease[] = {{1, "82809CC70000D50081818281"},
                                                        {2, "828000C80000D50081818281"},
                                                        {3, "828064C80000D50081818281"},
                                                        {4, "8280C9C80000D50081818281"},
                                                        {5, "82802CC90000D50081818281"},
                                                        {6, "828090C90000D50081818281"},
                                                        {7, "8280F8C90000818181818102D50081818281"},
                                                        {8, "82805BCA0000818181818102D50081818281"},
                                                        {18, "8280BCCA0000818181818102D50081818281"}};
// Below this index the body is "DrwRough" with its text style, sub-texts and V4 element.
constexpr int kFirstDftIndex = 3;
// The release index that names the first roughness "Roughness.1".
constexpr int kShortNameIndex = 2;
// The first index whose body writes "VPLine".
constexpr int kFirstVPLineIndex = 2;
// The six field strings' sub-texts, and the order of the fields in "Texts" (1-based).
constexpr int kSubTextFields = 6;
constexpr int kTextsFieldOrder[] = {5, 6, 8, 4, 3, 7, 1, 2};

// Surface lay 1..8 -> the lay symbol and its symbol flag (lay 8: U+22A5 in the symbol font).
struct LaySymbol {
  const char* text;
  unsigned char symbolFlag;
};
constexpr LaySymbol kLaySymbols[] = {{"n", 0}, {"M", 0}, {"C", 0}, {"R", 0},
                                     {"P", 0}, {"X", 0}, {"=", 0}, {"\xE2\x8A\xA5", 1}};

using catv5::annotations::hex::U32;

constexpr auto& Channel = catv5::annotations::hex::B8;

// The anchor position the writers use: 0..8, anything else the view-set default.
int Anchor(const K7RViewSet& view) {
  return view.anchorPosition >= 0 && view.anchorPosition <= 8 ? view.anchorPosition : kDefaultAnchorPosition;
}


// E(value) + "FE" for a value of 1 to 4, else "82FE".
std::string SymbolCode(const CCatiaV5File& part, int value) {
  return (value >= 1 && value <= 4 ? part.EncodeIntHex(value) : std::string("82")) + "FE";
}

}  // namespace

namespace catv5::annotations {

std::uint32_t WriteRoughnessFeature(CCatiaV5File& document, SpecObjectList& specs, const K7RDrwRoughness& copy, int r,
                                    int counter, bool standalone, int set, const char* draftingPrefix,
                                    const std::function<std::uint32_t()>& body) {
  NewObject object = BeginObject(specs);
  const std::uint32_t t = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = (r == kShortNameIndex ? std::string("Roughness.") : std::string("75a60f9a400611d3a92c006094b99c4b.")) +
               std::to_string(counter);
  h.EarlyType = "CATTPSRoughness";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";

  const std::string shift = document.EncodeRealHex(copy.viewSet.shiftDistance);
  h.DataBlocks.push_back(Block("TTRSBloc", "CATTPSTTRSData", ForIndex(kTtrsBloc, r)));
  std::string annot;
  if (r == 0) annot = "82" + shift + "82FE8181";
  else if (r <= 6) annot = "82" + shift + "82FE81";
  else annot = "8182" + shift + "81818182FE814481";
  h.DataBlocks.push_back(Block("AnnotBloc", "CATTPSAnnotData", annot));
  if (r >= 1) h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", ForIndex(kRoughnessRelease, r)));

  const std::uint32_t b = body();

  const std::string geometry = standalone ? std::string("FE") : document.EncodeIntHex(static_cast<int>(t) - 2);
  const std::string earlyPath =
      r >= kFirstDftIndex ? "FE" + document.EncodeIntHex(static_cast<int>(t) - 4) : std::string("FEFE");
  FinishTpsFeature(specs, std::move(object), r, geometry, b, earlyPath, set, 1, copy.viewSet.parallelToScreen != 0,
                   draftingPrefix);
  return t;
}

std::uint32_t WriteRoughnessBody(const DraftingList& target, K7RDrwRoughness& copy, std::uint32_t v4Element) {
  CCatiaV5File& document = target.document;
  const bool early = target.releaseIndex < kFirstDftIndex;
  // The type-name registry knows both bodies as "DrwRough"; whether the type is
  // new is asked of that registry, never of the string table.
  DraftingSubObject o(target, early ? "DrwRough" : "DftRough", "DrwRough", early ? kDrwRoughClassBlock : kDftRoughClassBlock,
                      53);
  const int r = o.R();
  const long long b = o.Number();
  K7RViewSet& v = copy.viewSet;
  const int anchor = Anchor(v);

  if (early) {
    o.Attribute("TextStyle", "80D51A0000E8C41A", "FEFE");
    o.Attribute("JeleV4Elt", "80AA1B0000E8C018", kPartV4LinkHead + U32(v4Element) + "054341544941FE");
    o.Attribute("HorzAnchor", "80071B0000E8C41C", o.E(anchor / 3) + "FE");
    o.Attribute("VertAnchor", "80081B0000E8C41C", o.E(2 - anchor % 3) + "FE");
    o.Attribute("InactivationFlag", "80CC1A0000E8C41A", "FEFE");
    o.Attribute("TextLeaderList", "80C91A0000E8E41A", "FEFE");
    o.Attribute("SubtextList", "80E71A0000E8E41A", "FEFE");
    o.Attribute("RoughType", "80321B0000E8C41C", SymbolCode(document, copy.roughnessType));
    o.Attribute("RoughContactArea", "80331B0000E8C41C", SymbolCode(document, copy.roughnessContact));
    // "RoughMode" shares the type code of "RoughContactArea".
    o.Attribute("RoughMode", "80331B0000E8C41C", o.E(copy.surfaceLay) + "FE");
  } else {
    o.Attribute("AnchorLeaderDelta", "80AE1E0000E8E007",
                "8481E60000000000001440E60000000000001440E60000000000001440FE");
    o.Attribute("LeaderList", "80591E0000E8E41A", "FEFE");
    o.Attribute("InactivationFlag", "805B1E0000E8C41A", "FEFE");
    // The name first, then the nine rich texts in their order.
    o.Attribute("Texts", "80001F0000E8E012", "");
    const RichTextProperties rtf(copy.textProperties, true);
    const int lay = copy.surfaceLay >= 1 && copy.surfaceLay <= 8 ? copy.surfaceLay : 1;
    std::vector<K7RText> layLine(1);
    layLine[0].symbolFlag = kLaySymbols[lay - 1].symbolFlag;
    layLine[0].text = const_cast<char*>(kLaySymbols[lay - 1].text);
    std::string texts =
        o.E(9) + "81" + AnnotationStringValue(document, document.BuildRtfTextWithSymbols(rtf.value, layLine));
    for (int field : kTextsFieldOrder) {
      texts += AnnotationStringValue(
          document, document.BuildRtfTextLines(rtf.value, copy.fieldLineCounts[field - 1], copy.fieldLines[field - 1]));
    }
    o.Header().Attributes.back().Value = texts + "FE";
  }
  o.Attribute("AnnPositionY", "80A01B0000E8C407", document.EncodeRealHex(v.leaderPosition[1]) + "FE");
  o.Attribute("AnnAngle", "809A1B0000E8C407", document.EncodeRealHex(0.0) + "FE");
  o.Attribute("AnnPositionX", "809F1B0000E8C407", document.EncodeRealHex(v.leaderPosition[0]) + "FE");
  o.Attribute("AssocPos", "80401B0000E8C41A", "FEFE");
  o.Attribute("AssocOri", "80571B0000E8C41A", early ? "FEFEFE" : "FEFE");

  // The copy is normalised for the global parameter (written from index 3 only).
  if (copy.roughnessContact < 0 || copy.roughnessContact > 4) copy.roughnessContact = 1;
  if (copy.roughnessType < 0 || copy.roughnessType > 4) copy.roughnessType = 1;
  const int global = copy.roughnessContact == 0 ? 0 : 59 + 4 * copy.roughnessContact + copy.roughnessType;
  if (!early) {
    o.Attribute("GlobalParameter", "809A200000E8C01C", o.E(global) + "FE");
    o.Attribute("AnchorPosition", "8046200000E8C01C", o.E(anchor + 31) + "FEFE");
  }

  if (r <= 7) o.Data(o.ClassSlot(11), o.E(b - 1) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(b - 1));
  if (early) o.Link("TextStyle", o.E(b + 2));
  o.Link("InactivationFlag", o.E(b + 1));
  if (early) {
    std::string subTexts;
    for (int i = 0; i < kSubTextFields; ++i) subTexts += o.E(b + 3 + 2 * i);
    o.Link("SubtextList", "8781", subTexts);
  }
  o.Link("AssocPos", o.E(early ? b + 15 : b + 2));
  o.Link("AssocOri", o.E(early ? b + 16 : b + 3) + "FE");

  const K7RTextProperties& p = copy.textProperties;
  const auto inRange = [](int c) { return c >= 0 && c <= 255; };
  const bool frameOk = inRange(p.frameRed) && inRange(p.frameGreen) && inRange(p.frameBlue);
  const std::string vpLine = "8EEE8439" + (frameOk ? Channel(p.frameRed) + Channel(p.frameGreen) + Channel(p.frameBlue)
                                                   : std::string("FFFFFF")) +
                             "010100";
  return r >= kFirstVPLineIndex ? o.Finish({{"VPGlobal", "8EEA84C4FF00"}, {"VPLine", vpLine}})
                                : o.Finish({{"VPGlobal", "8EEA84C4FF00"}});
}

}  // namespace catv5::annotations

int CCatV5Part::AddTPSRoughness(K7RDrwRoughness* copy, bool standalone) {
  const int r = m_releaseIndex;
  const int counter = ++m_annotationCounters[kRoughnessCounter];
  AddPartSpecName("AnnotationRough");
  std::uint32_t b = 0;
  const std::uint32_t t =
      WriteRoughnessFeature(*this, m_partSpecObjects, *copy, r, counter, standalone, m_annotationReleaseObjectId,
                            kDraftingLinkPrefix, [&] { return b = static_cast<std::uint32_t>(AddDrwRoughness(copy)); });

  AddActivity();
  if (r < kFirstDftIndex) {
    AddDrwTextStyle(&copy->textProperties);
    for (int field = 1; field <= kSubTextFields; ++field) {
      const std::string text = RoughnessFieldString(*copy, field);
      AddDrwSubText(b);
      AddLittSubText(text.empty() ? nullptr : text.c_str());
    }
  }
  const K7RViewSet& v = copy->viewSet;
  AddDrwAssociativePosition(t - 2, v.leaderPosition[0], v.leaderPosition[1], b);
  AddDrwAssociativeOrientation(t - 2, v.leaderPosition[0], v.leaderPosition[1], b);
  return static_cast<int>(t);
}

int CCatV5Part::AddDrwRoughness(K7RDrwRoughness* copy) {
  const std::uint32_t number = WriteRoughnessBody(PartDraftingList(*this), *copy, m_v4ElementCounter);
  if (m_releaseIndex < kFirstDftIndex) {
    const int font = RegisterAnnotationFont(copy->textProperties);
    m_v4AnnotationElements.push_back(RoughnessV4Element(*this, *copy, m_v4ElementCounter, font));
    ++m_v4ElementCounter;
  }
  return static_cast<int>(number);
}
