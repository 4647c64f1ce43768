// The leader writer: one "DrwLeader" object per leader polyline, owned by the
// annotation's drafting body or by its parent leader.
#include <string>

#include "annotations/DraftingSubObject.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// "LeadAngletype" is written from this release index on.
constexpr int kFirstLeadAngleIndex = 4;

// A list of reals: E(count), "81", the reals, "FE"; "FEFE" when empty.
std::string RealList(const CCatV5Part& part, int count, const double* values) {
  if (count < 1 || values == nullptr) return "FEFE";
  std::string hex = part.EncodeIntHex(count) + "81";
  for (int i = 0; i < count; ++i) hex += part.EncodeRealHex(values[i]);
  return hex + "FE";
}

}  // namespace

int CCatV5Part::AddDrwLeader(int pointCount, const double* x, const double* y, int attach, std::uint32_t owner,
                             int anchorPoint, int gapCount, const double* gaps, int nestedCount,
                             std::uint8_t pointAssociation, std::uint8_t noPosition) {
  DraftingSubObject o(*this, "DrwLeader", "3C", 37);
  const int r = o.R();
  o.Attribute("YList", "80361B0000E8E407", RealList(*this, pointCount, y));
  if (pointAssociation == 1) o.Attribute("PointAssoc", "801B1B0000E8C41A", "FEFE");
  if (r >= kFirstLeadAngleIndex) o.Attribute("LeadAngletype", "80A5390000E8C41C", "8001000001FE");
  o.Attribute("SymbolType", "80031B0000E8C41C", "80FFFFFFFFFE");
  o.Attribute("AnchorPoint", "800B1B0000E8C41C", o.E(anchorPoint) + "FE");
  o.Attribute("XList", "80351B0000E8E407", RealList(*this, pointCount, x));
  // The gap pairs: 2m reals.
  o.Attribute("GapList", "80061B0000E9E00704", gapCount >= 1 ? RealList(*this, 2 * gapCount, gaps) : "FEFE");
  o.Attribute("AttachElem", "80091B0000E8C017", "FEFE");
  o.Attribute("LeaderList", "808B1B0000E8E41A", "FEFEFE");
  if (r <= 7) o.Data(o.ClassSlot(12), o.E(owner) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(owner));
  if (pointAssociation == 1 && noPosition == 0) o.Link("PointAssoc", o.E(o.Number() + 1));
  o.Link("AttachElem", o.E(attach) + (nestedCount < 1 ? "FE" : ""));
  return static_cast<int>(o.Finish({{"VPLine", "8EEE8439FFFFFF010100"}, {"VPGlobal", "8EEA84E7FF01"}}));
}
