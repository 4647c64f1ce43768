// An annotation view of a part: the TPS view feature "CATTPSView" in the part
// spec list, linked across containers to its drafting "View" in the first
// annotation list, and its drafting objects (DraftingObjects.cpp).
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/HexFields.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// The two suffixes close the link to the drafting view, right after its object number: the early
// one serves release indexes 0 to 6, the late one 7 and up.
constexpr const char* kViewLinkSuffixEarly = "0543415449410C00000000000000000000040000000081";
constexpr const char* kViewLinkSuffixLate = "0543415449410C000000000000000000000400000000818102";

// In these tables a row's number is the last release index it covers, so the rows must stay in
// ascending order: index 5 takes "81" of kViewBloc, from the row marked 6.
constexpr ByRelease<const char*> kViewBlocType[] = {{7, "CATTPSViewData"}, {18, "CATTPSViewDataUpgrade01"}};
constexpr ByRelease<const char*> kViewBloc[] = {{1, "8181"}, {6, "81"}, {18, "8181818181810081"}};
constexpr ByRelease<const char*> kTtrsViewBloc[] = {{6, "8281D500828281"}, {18, "8181818281818110D500828281"}};
// At index 2 a unit 3 x 3 matrix and a zero translation, in one-byte reals.
constexpr ByRelease<const char*> kViewTransfo[] = {
    {2, "8DE7E8E8E8E7E8E8E8E7E8E8E8D50082828181"}, {6, "8181"}, {18, "8181818181810481"}};
// The release number inside: 51300, 51401, 51500, 51600, 51401 again, 51803, 51900.
constexpr ByRelease<const char*> kViewRelease[] = {{3, "828064C80000D50081818281"},
                                                   {4, "8280C9C80000D50081818281"},
                                                   {5, "82802CC90000D50081818281"},
                                                   {6, "828090C90000D50081818281"},
                                                   {7, "8280C9C80000818181818102D50081818281"},
                                                   {8, "82805BCA0000818181818102D50081818281"},
                                                   {18, "8280BCCA0000818181818102D50081818281"}};

using catv5::annotations::hex::U32;

}  // namespace

// Returns the view's number V in the part list. The plane is nine doubles, an origin followed by
// two directions, and null selects the XY plane.
int CCatV5Part::AddTPSView(const double* viewPlane, bool textLink) {
  static constexpr double kXYPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  if (viewPlane == nullptr) viewPlane = kXYPlane;
  const int r = m_releaseIndex;
  ++m_annotationViewCounter;
  NewObject object = BeginObject(m_partSpecObjects);
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = (r == 2 ? std::string("Projected View.") : std::string("83ac740f150011d4949b0004ac96129fProjView.")) +
               std::to_string(m_annotationViewCounter);
  h.EarlyType = "CATTPSView";
  h.ClassTag = "81";
  h.Stamp1 = "808B2C0000";
  AddPartSpecName("AnnotationView");

  // The number of blocks grows with the release: one at indexes 0 and 1, three at 2, four from 3.
  h.DataBlocks.push_back(Block("ViewBloc", ForIndex(kViewBlocType, r), ForIndex(kViewBloc, r)));
  if (r >= 2) {
    h.DataBlocks.push_back(Block("TTRSViewBloc", "CATTPSTTRSViewData", ForIndex(kTtrsViewBloc, r)));
    h.DataBlocks.push_back(Block("ViewTransfo", "CATTPSViewTransfData", ForIndex(kViewTransfo, r)));
  }
  if (r >= 3) h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", ForIndex(kViewRelease, r)));

  // The drafting view comes first because the link built below holds its number w; the other six
  // objects are not cited here.
  const std::uint32_t w = static_cast<std::uint32_t>(AddDrwView());

  SpecObjectData& d = object.D();
  if (r <= 6) {
    d.Path = "FEFE";
    // Up to index 6 the link is a single attribute. At indexes 0 and 1 it ends after the suffix
    // and "81"; from 2 on "8382FE81" follows for the added blocks.
    SpecAttributeRecord link;
    link.TypeCode = "8282";
    // Each block's references end with the count of the second list (none).
    link.Value = std::string(kDraftingLinkPrefix) + U32(w) + kViewLinkSuffixEarly + "81" + (r >= 2 ? "8382FE81" : "");
    d.Attributes.push_back(std::move(link));
    object.entry->PropertyCount = 130;
    SpecPropertyRecord property;
    property.Name = "VPGlobal";
    property.Value = "8EE9840900";
    object.entry->Properties.push_back(std::move(property));
  } else {
    d.ClassSlot = r == 7 ? 0 : 16;
    const std::string set = EncodeIntHex(m_annotationReleaseObjectId);
    // Indexes 7 to 10 put "FE" before the encoded number, later ones write it alone. The number is
    // read now, so it must be set before this call.
    d.Path = r <= 10 ? "FE" + set : set;
    // Four values, as many as the data blocks pushed above at these indexes; only the first
    // carries the link.
    for (std::string value : {"82" + std::string(kDraftingLinkPrefix) + U32(w) + kViewLinkSuffixLate,
                              std::string("82FE8102"), std::string(), std::string()}) {
      SpecLinkRecord block;
      block.ValueHex = std::move(value);
      d.BlockValues.push_back(std::move(block));
    }
  }
  // The object is moved into the list here, so h and d must not be used afterwards.
  const std::uint32_t v = Append(m_partSpecObjects, std::move(object));
  m_annotationViews.push_back(v);

  AddDrwSolveManager();
  // Either branch adds the one object that takes the plane, which keeps the total at seven and the
  // next free number at w + 7.
  if (r <= 1) AddDrwAbsoluteAxis(viewPlane);
  else AddDrwSketchSupport(viewPlane);
  AddDrw2DAxisOrigin();
  AddDrw2DAxisHDirection();
  AddDrw2DAxisVDirection();
  AddDrwDressUp(textLink);
  return static_cast<int>(v);
}
