// The small drafting objects of an annotation: its frame ("DrwAnnFrame"), the
// associative positions of its text and leader anchors
// ("DrwAssociativePosition") and a symbol's orientation
// ("DrwAssociativeOrientation"), and the spec link by which a drafting object
// points at its TPS feature.
#include <string>

#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/DraftingWriters.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace catv5::annotations {

// The reordered kinds are looked up first, then the ranges that keep their number, and a kind
// found in neither gets a fixed code that does not pass through EncodeIntHex.
std::string FrameCode(const CCatiaV5File& document, int frameKind) {
  // Three pairs of frame kinds trade codes; the rest of the valid ranges keep their own.
  static constexpr std::pair<int, int> kRotated[] = {{11, 12}, {12, 13}, {13, 11}, {60, 62},
                                                     {61, 63}, {62, 60}, {63, 61}};
  // Kinds 11, 12 and 13 move round a cycle, so 11 gives 12, 12 gives 13 and 13 gives 11, while 60
  // swaps with 62 and 61 with 63.
  for (const auto& [kind, code] : kRotated) {
    if (frameKind == kind) return document.EncodeIntHex(code);
  }
  static constexpr std::pair<int, int> kKept[] = {{1, 10}, {14, 20}, {51, 59}, {64, 70}};
  // Both ends of a range are included. The gaps at 11 to 13 and 60 to 63 are the kinds already
  // answered above.
  for (const auto& [first, last] : kKept) {
    if (frameKind >= first && frameKind <= last) return document.EncodeIntHex(frameKind);
  }
  // Kinds such as 0, 21, 50 or 71 end up here.
  return "81";
}

}  // namespace catv5::annotations

namespace {

// The two forms of "DrwAssociativePosition": the attribute numbers of their type codes.
struct PositionForm {
  // Indexed in the order in which WriteAssociativePosition adds its attributes, from
  // "PositionnalReference" at 0 to "SecondaryReference" at 8, so a change of order there must be
  // made in both tables.
  const char* codes[9];
  // Holds the whole attribute value with its closing FE, because it is written without encoding.
  const char* projectingMode;
};
constexpr PositionForm kAssociativeForm = {{"80121B0000E8C417", "80171B0000E8C007", "80161B0000E8C007",
                                            "80181B0000E8C007", "80191B0000E8C007", "80111B0000E8C01C",
                                            "80151B0000E8C007", "80101B0000E8C01C", "80141B0000E8C417"},
                                           "81FE"};
constexpr PositionForm kAnnotationForm = {{"802A1B0000E8C417", "802F1B0000E8C007", "802E1B0000E8C007",
                                           "80301B0000E8C007", "80311B0000E8C007", "80291B0000E8C01C",
                                           "802D1B0000E8C007", "80281B0000E8C01C", "802C1B0000E8C417"},
                                          "82FE"};

// "XLocal" and "YLocal" carry their value from this release index on.
constexpr int kFirstLocalIndex = 4;

}  // namespace

namespace catv5::annotations {

// The container id is pasted in unencoded, so it must already be hex text. The result carries its
// own closing bytes and callers add nothing after it.
std::string SpecLinkText(const std::string& containerId, std::uint32_t reference) {
  std::string hex;
  AppendHexU32(reference, hex);
  return "E5330000001103" + containerId + "07000000050009" + hex + "0543415449410C00000000000000000000040000000081FE";
}

// Both forms share the attribute names and their order; annotationForm changes only the type codes
// and the "ProjectingMode" value.
std::uint32_t WriteAssociativePosition(const DraftingList& t, bool annotationForm, std::uint32_t reference, double x,
                                       double y, std::uint32_t owner) {
  const PositionForm& form = annotationForm ? kAnnotationForm : kAssociativeForm;
  CCatiaV5File& part = t.document;
  DraftingSubObject o(t, "DrwAssociativePosition", "24", 133);
  const int r = o.R();
  // Each coordinate is encoded once and serves both the local and the view attribute, which
  // therefore hold equal values from kFirstLocalIndex on.
  const std::string rx = part.EncodeRealHex(x) + "FE";
  const std::string ry = part.EncodeRealHex(y) + "FE";
  o.Attribute("PositionnalReference", form.codes[0], "FEFE");
  // Y comes before X for the local pair but after it for the view pair, so codes[1] goes with ry
  // and codes[3] with rx.
  o.Attribute("YLocal", form.codes[1], r >= kFirstLocalIndex ? ry : "E8FE");
  o.Attribute("XLocal", form.codes[2], r >= kFirstLocalIndex ? rx : "E8FE");
  o.Attribute("XViewCoord", form.codes[3], rx);
  o.Attribute("YViewCoord", form.codes[4], ry);
  o.Attribute("PositioningBehavior", form.codes[5], "81FE");
  o.Attribute("RelativeShift", form.codes[6], "E8FE");
  o.Attribute("ProjectingMode", form.codes[7], form.projectingMode);
  o.Attribute("SecondaryReference", form.codes[8], "FEFEFE");
  const std::string link = SpecLinkText(t.containerId, reference);
  // Up to index 6 the link sits inside the data, led by the id of its attribute name. That lookup
  // relies on the Attribute call above having registered the name.
  if (r <= 6) {
    o.Data(o.ClassSlot(13), o.E(owner) + "FE" +
                                part.EncodeLengthHex(part.FindAnnotationString("PositionnalReference")) + link);
  } else {
    // Index 7 still uses the class slot but already moves the link out into a Link record; later
    // indexes replace the slot with the type id.
    if (r == 7) o.Data(o.ClassSlot(13), o.E(owner) + "FE");
    else o.Data(18, o.E(o.TypeId()) + o.E(owner));
    o.Link("PositionnalReference", "", link);
  }
  return o.Finish({});
}

std::uint32_t WriteAnnFrame(const DraftingList& t, int frameKind, std::uint32_t owner) {
  DraftingSubObject o(t, "DrwAnnFrame", "43", 5);
  const int r = o.R();
  o.Attribute("DescriptNo", "80DA140000E8C41C", FrameCode(t.document, frameKind) + "FEFE");
  // The owner is cited in all three layouts. A frame has no spec link, so the layouts differ only
  // in what surrounds the owner.
  if (r <= 6) o.Data(o.ClassSlot(14), o.E(owner) + "FEFE");
  else if (r == 7) o.Data(o.ClassSlot(14), o.E(owner) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(owner));
  return o.Finish({});
}

std::uint32_t WriteAssociativeOrientation(const DraftingList& t, std::uint32_t reference, double x, double y,
                                          std::uint32_t owner) {
  CCatiaV5File& part = t.document;
  DraftingSubObject o(t, "DrwAssociativeOrientation", "25", 0x55);
  const int r = o.R();
  o.Attribute("ProjectingMode", "809D380000E8C01C", "81FE");
  o.Attribute("Criteria", "80A11B0000E8C01C", "82FE");
  // Both coordinates share one attribute value here, x first, unlike the separate attributes of a
  // position.
  o.Attribute("Point", "80A91B0000E8E007", "8581" + part.EncodeRealHex(x) + part.EncodeRealHex(y) + "E8E8FE");
  o.Attribute("PositionnalReference", "80461B0000E8C417", "FEFE");
  o.Attribute("Angle1", "80A21B0000E8C007", "E8FEFE");
  const std::string link = SpecLinkText(t.containerId, reference);
  // There are only two layouts here: index 7 already takes the type id form that a position uses
  // from index 8.
  if (r <= 6) {
    o.Data(o.ClassSlot(20),
           o.E(owner) + "FE" + part.EncodeLengthHex(part.FindAnnotationString("PositionnalReference")) + link);
  } else {
    o.Data(18, o.E(o.TypeId()) + o.E(owner));
    o.Link("PositionnalReference", "", link);
  }
  return o.Finish({});
}

}  // namespace catv5::annotations

std::string CCatV5Part::SpecLink(std::uint32_t reference) const { return SpecLinkText(m_idC, reference); }

// The number of the new frame is dropped, so a caller cannot cite it from the return value.
int CCatV5Part::AddDrwAnnFrame(int frameKind, std::uint32_t owner) {
  WriteAnnFrame(PartDraftingList(*this), frameKind, owner);
  return 0;
}

// Alone among the four adders here, this one hands back the writer's result; the others return 0.
int CCatV5Part::AddDrwAssociativePosition(std::uint32_t reference, double x, double y, std::uint32_t owner) {
  return static_cast<int>(WriteAssociativePosition(PartDraftingList(*this), false, reference, x, y, owner));
}

int CCatV5Part::AddDrwAnnotationPosition(std::uint32_t reference, double x, double y, std::uint32_t owner) {
  WriteAssociativePosition(PartDraftingList(*this), true, reference, x, y, owner);
  return 0;
}

int CCatV5Part::AddDrwAssociativeOrientation(std::uint32_t reference, double x, double y, std::uint32_t owner) {
  WriteAssociativeOrientation(PartDraftingList(*this), reference, x, y, owner);
  return 0;
}
