// The datum element's drafting body "DrwDatumFeature" F and its V4 element.
// F links by number to the objects its caller writes after it: F + 1 activity,
// F + 2 text style, F + 3 sub-text (F + 4 its literal), then the leader and
// the label position.
#include <bit>
#include <cstdint>
#include <string>

#include "annotations/Annotations.h"
#include "annotations/DatumElementWriter.h"
#include "annotations/DatumTargetWriters.h"
#include "annotations/HexFields.h"
#include "annotations/DraftingSubObject.h"
#include "catv5/K7RAnnotation.h"
#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;
using namespace catv5::annotations::hex;

namespace {

// Section 4 of the datum's V4 element: its leaders, the implicit leader, or none.
std::string LeaderSection(const K7RViewSet& view, std::uint32_t q) {
  const K7RLeaderMultiple& leaders = view.leaders;
  // Both leader forms use the full 48-byte head; the form without leaders takes its first 16 hex
  // digits, eight bytes, and fills the rest itself.
  const std::string head = "0202010001010102" + Zeros(40);
  if (leaders.leaderCount >= 1 && leaders.leaderArray != nullptr) {
    // Lengths count units of eight bytes, header included: nine fixed units plus q, which holds
    // three per leader and three per point. One leader with two points gives q = 9 and a length of
    // 18.
    std::string hex = "0400A300" + U32(q + 9) + head + U32(static_cast<std::uint32_t>(leaders.leaderCount)) + "00000000";
    for (int i = 0; i < leaders.leaderCount; ++i) {
      const K7RLeader& leader = leaders.leaderArray[i];
      hex += "0000C8410000A040" + B8(leader.pointCount) + "01020801" + B8(leader.fourthValue) +
             W16(static_cast<std::uint32_t>(i + 1));
      for (int p = 0; p < leader.pointCount; ++p) {
        hex += "0101012020202020" + D64(leader.firstCoordinates[p]) + D64(leader.secondCoordinates[p]);
      }
    }
    hex += W16(static_cast<std::uint32_t>(leaders.leaderCount)) + "010000000000";
    for (int i = 0; i < leaders.leaderCount; ++i) hex += "0801000000000000";
    return hex;
  }
  // The implicit leader is one leader with one point, so its length is the constant 15: nine plus
  // 3 * 1 + 3.
  if (view.leaderFlag == 1) {
    return "0400A3000F000000" + head + "01000000" + "00000000" + "0000C8410000A040" + "01" + "01020801" + "09" +
           "0100" + "0101012020202020" + D64(view.leaderPosition[0]) + D64(view.leaderPosition[1]) + "0100" +
           "010000000000" + "0801000000000000";
  }
  return "0400A30009000000" + head.substr(0, 16) + Zeros(16) + "0000000000004940" + "0000000000004940" + Zeros(16) +
         "0000010000000000";
}

}  // namespace

namespace catv5::annotations {

std::string DatumElementV4(const CCatiaV5File& document, const K7RDrwDatumElement& datum, std::uint32_t element,
                           int fontReference) {
  const K7RViewSet& view = datum.viewSet;
  const char* label = datum.datumLabel;
  // A null label is written as a single space, hence n = 1. An empty label keeps n = 0 and becomes
  // four zero bytes.
  const std::size_t n = label != nullptr ? std::char_traits<char>::length(label) : 1;
  // The first four label bytes fit in the fixed part of section 6; the rest is rounded up to units
  // of eight. A label of 13 characters leaves 9, so n8 = 2.
  const std::uint32_t n8 = n <= 4 ? 0 : static_cast<std::uint32_t>((n - 4 + 7) / 8);
  const bool withLeaders = view.leaders.leaderCount >= 1 && view.leaders.leaderArray != nullptr;
  std::uint32_t q = 0;
  if (withLeaders) {
    for (int i = 0; i < view.leaders.leaderCount; ++i) {
      q += 3 * static_cast<std::uint32_t>(view.leaders.leaderArray[i].pointCount) + 3;
    }
  }
  // These cases must match the branches of LeaderSection, because the total includes that section:
  // 57 covers its nine-unit form, 63 adds six units for the implicit leader, and q adds the listed
  // ones.
  const std::uint32_t w = withLeaders ? n8 + q + 57 : (view.leaderFlag == 1 ? n8 + 63 : n8 + 57);

  std::string hex = U32(w) + "01000700" + U32(element);
  hex += "0100A00007000000" "0100010C0D010101" "1802020101010101" "0101010100020101" "0000000000000000" +
         D64(view.annotationPosition[0]) + D64(view.annotationPosition[1]);
  hex += ConstantBlockHex(ConstantBlockId::DatumElementV4Section2, document.m_releaseIndex);
  hex += "0300A200020000000300000020202020";
  hex += LeaderSection(view, q);
  hex += "0500A40002000000" "0201000000002020";
  // Character height is stored relative to 3.5, so a height of 7 gives 2.0. The label length
  // appears twice in this section and has to be the same n both times.
  hex += "0600A500" + U32(n8 + 7) + "0201010000000100000060403333B33F" + F32(datum.textProperties.characterHeight / 3.5) +
         "0000803F" + W16(static_cast<std::uint32_t>(n)) + W16(static_cast<std::uint32_t>(fontReference)) +
         "0907050100000000000000000000" + W16(static_cast<std::uint32_t>(n));
  if (label != nullptr) {
    hex += document.EncodeTextHex(label).value_or("");
  } else {
    hex += "20";
  }
  // Fills the label up to the size that n8 declared. For 13 characters, 9 % 8 = 1 gives seven zero
  // bytes, and 20 bytes are 4 + 2 * 8.
  hex += Zeros(n <= 4 ? 4 - n : (8 - (n - 4) % 8) % 8);
  hex += "0700A60004000000" "0201010001010000" "000005804F000100" "0700000100000000";
  return hex;
}

}  // namespace catv5::annotations

namespace catv5::annotations {

std::uint32_t WriteDatumBody(const DraftingList& target, const K7RDrwDatumElement& datum, const char* jeleHead,
                             std::uint32_t v4Element) {
  CCatiaV5File& document = target.document;
  DraftingSubObject o(target, "DrwDatumFeature", "44", 0x35);
  const int r = o.R();
  const long long f = o.Number();
  const K7RViewSet& view = datum.viewSet;
  const int p = view.anchorPosition >= 0 && view.anchorPosition <= 8 ? view.anchorPosition : kDefaultAnchorPosition;
  // WriteDatumDraftingObjects makes the same test before it writes the implicit leader; if the two
  // differed, the numbers linked below would name other objects.
  const bool implicitLeader = view.leaderFlag == 1 && view.leaders.leaderCount < 1;
  o.Attribute("TextStyle", "80D51A0000E8C41A", "FEFE");
  o.Attribute("JeleV4Elt", "80AA1B0000E8C018", jeleHead + U32(v4Element) + "054341544941FE");
  o.Attribute("LeaderList", "8000460000E8E41A", "FEFE");
  // The anchor position splits into a column and a reversed row: 5 gives 1 and 0, while 0 gives 0
  // and 2.
  o.Attribute("HorzAnchor", "80071B0000E8C41C", o.E(p / 3) + "FE");
  o.Attribute("VertAnchor", "80081B0000E8C41C", o.E(2 - p % 3) + "FE");
  o.Attribute("InactivationFlag", "80CC1A0000E8C41A", "FEFE");
  o.Attribute("TextLeaderList", "80C91A0000E8E41A", "FEFE");
  o.Attribute("SubtextList", "80E71A0000E8E41A", "FEFE");
  o.Attribute("AnnPositionY", "80A01B0000E8C407", document.EncodeRealHex(view.annotationPosition[1]) + "FE");
  o.Attribute("AnnAngle", "809A1B0000E8C407", document.EncodeRealHex(0.0) + "FE");
  o.Attribute("AnnPositionX", "809F1B0000E8C407", document.EncodeRealHex(view.annotationPosition[0]) + "FE");
  o.Attribute("AssocPos", "80401B0000E8C41A", "FEFEFE");
  if (r <= 7) o.Data(o.ClassSlot(15), o.E(f - 1) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(f - 1));
  const std::string k7 = r >= 7 ? "81" : "";
  o.Link("TextStyle", o.E(f + 2));
  if (implicitLeader) o.Link("LeaderList", "8281" + o.E(f + 5) + k7);
  o.Link("InactivationFlag", o.E(f + 1));
  o.Link("SubtextList", "8281", o.E(f + 3) + k7);
  // The implicit leader and its own position take F + 5 and F + 6, which moves the label position
  // from F + 5 to F + 7.
  const long long a = implicitLeader ? f + 7 : f + 5;
  o.Link("AssocPos", o.E(a) + (view.leaders.leaderCount < 1 ? "FE" : ""));
  return o.Finish({{"VPGlobal", "8EEA84C4FF00"}});
}

}  // namespace catv5::annotations

int CCatV5Part::AddDrwDatumFeature(const K7RDrwDatumElement* datum) {
  // The body's link and the V4 element must carry the same element number, so the counter is
  // raised after both have used it.
  const std::uint32_t number = WriteDatumBody(PartDraftingList(*this), *datum, kPartV4LinkHead, m_v4ElementCounter);
  const int fontReference = RegisterAnnotationFont(datum->textProperties);
  m_v4AnnotationElements.push_back(DatumElementV4(*this, *datum, m_v4ElementCounter, fontReference));
  ++m_v4ElementCounter;
  return static_cast<int>(number);
}
