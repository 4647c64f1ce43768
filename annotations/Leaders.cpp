// The leader writer: one "DrwLeader" object per leader polyline, owned by the
// annotation's drafting body or by its parent leader; and the leader list of
// an annotation, which writes its leaders and links them from their owner.
#include <string>

#include "annotations/DraftingSubObject.h"
#include "annotations/DraftingWriters.h"
#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// "LeadAngletype" is written from this release index on.
constexpr int kFirstLeadAngleIndex = 4;

// A list of reals: E(count), "81", the reals, "FE"; "FEFE" when empty.
std::string RealList(const CCatiaV5File& part, int count, const double* values) {
  if (count < 1 || values == nullptr) return "FEFE";
  std::string hex = part.EncodeIntHex(count) + "81";
  for (int i = 0; i < count; ++i) hex += part.EncodeRealHex(values[i]);
  return hex + "FE";
}

}  // namespace

namespace catv5::annotations {

std::uint32_t WriteLeader(const DraftingList& t, int pointCount, const double* x, const double* y, int attach,
                          std::uint32_t owner, int anchorPoint, int gapCount, const double* gaps, int nestedCount,
                          std::uint8_t pointAssociation, std::uint8_t noPosition) {
  DraftingSubObject o(t, "DrwLeader", "3C", 37);
  const int r = o.R();
  o.Attribute("YList", "80361B0000E8E407", RealList(t.document, pointCount, y));
  if (pointAssociation == 1) o.Attribute("PointAssoc", "801B1B0000E8C41A", "FEFE");
  if (r >= kFirstLeadAngleIndex) o.Attribute("LeadAngletype", "80A5390000E8C41C", "8001000001FE");
  o.Attribute("SymbolType", "80031B0000E8C41C", "80FFFFFFFFFE");
  o.Attribute("AnchorPoint", "800B1B0000E8C41C", o.E(anchorPoint) + "FE");
  o.Attribute("XList", "80351B0000E8E407", RealList(t.document, pointCount, x));
  // The gap pairs: 2m reals.
  o.Attribute("GapList", "80061B0000E9E00704", gapCount >= 1 ? RealList(t.document, 2 * gapCount, gaps) : "FEFE");
  o.Attribute("AttachElem", "80091B0000E8C017", "FEFE");
  o.Attribute("LeaderList", "808B1B0000E8E41A", "FEFEFE");
  if (r <= 7) o.Data(o.ClassSlot(12), o.E(owner) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(owner));
  if (pointAssociation == 1 && noPosition == 0) o.Link("PointAssoc", o.E(o.Number() + 1));
  o.Link("AttachElem", o.E(attach) + (nestedCount < 1 ? "FE" : ""));
  return o.Finish({{"VPLine", "8EEE8439FFFFFF010100"}, {"VPGlobal", "8EEA84E7FF01"}});
}

int WriteLeaderList(const DraftingList& t, int count, const K7RLeader* leaders, std::uint32_t annotation,
                    std::uint32_t owner, std::uint32_t attach, bool nested, std::uint8_t firstPosition) {
  if (count < 1 || leaders == nullptr) return 0;
  const int r = t.releaseIndex;
  std::string list = "81";
  for (int i = 0; i < count; ++i) {
    const K7RLeader& leader = leaders[i];
    const std::uint8_t position = i == 0 ? firstPosition : 0;
    const bool points = leader.pointCount >= 1 && leader.firstCoordinates != nullptr &&
                        leader.secondCoordinates != nullptr;
    // Nested leaders without their array have nothing to write, so their parent closes its own links.
    const int nestedCount = nested && leader.nestedLeaders != nullptr ? leader.nestedLeaderCount : 0;
    const std::uint32_t d =
        WriteLeader(t, points ? leader.pointCount : 0, leader.firstCoordinates, leader.secondCoordinates,
                    static_cast<int>(attach), owner, leader.fourthValue, nested ? leader.secondCount : 0,
                    leader.secondPoints, nestedCount, position, 0);
    // The position sits on the leader's first point; a leader without points gets the origin.
    if (position == 1) {
      WriteAssociativePosition(t, false, annotation - 2, points ? leader.firstCoordinates[0] : 0.0,
                               points ? leader.secondCoordinates[0] : 0.0, d);
    }
    if (nestedCount >= 1) WriteLeaderList(t, nestedCount, leader.nestedLeaders, annotation, d, attach, true, 0);
    list += t.document.EncodeIntHex(static_cast<int>(d)) + (r >= 7 ? "81" : "");
  }
  if (owner < 1 || owner > t.list.size()) return 0;
  SpecAttributeRecord link;
  const int nameId = t.document.FindAnnotationString("LeaderList");
  link.NameId = nameId > 0 ? static_cast<std::uint32_t>(nameId) : 0;
  link.TypeCode = t.document.EncodeIntHex(count);
  link.Value = list + "FE";
  t.list[owner - 1]->Data->Attributes.push_back(std::move(link));
  return 0;
}

}  // namespace catv5::annotations

int CCatV5Part::AddDrwLeader(int pointCount, const double* x, const double* y, int attach, std::uint32_t owner,
                             int anchorPoint, int gapCount, const double* gaps, int nestedCount,
                             std::uint8_t pointAssociation, std::uint8_t noPosition) {
  return static_cast<int>(WriteLeader(PartDraftingList(*this), pointCount, x, y, attach, owner, anchorPoint, gapCount,
                                      gaps, nestedCount, pointAssociation, noPosition));
}

int CCatV5Part::AddTPSLeaderList(int count, const K7RLeader* leaders, std::uint32_t annotation, std::uint32_t owner,
                                 std::uint32_t attach, bool nested, std::uint8_t firstPosition) {
  return WriteLeaderList(PartDraftingList(*this), count, leaders, annotation, owner, attach, nested, firstPosition);
}
