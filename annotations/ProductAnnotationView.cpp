// An annotation view of a product (release index 9 and later): the TPS view
// feature "CATTPSView" in the annotation context's spec list, linked across
// containers to its drafting "View" in the drafting list, then the view's
// other drafting objects (DraftingObjects.cpp).
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/ProductDraftingList.h"
#include "core/output/HexText.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

// The link to the drafting View after its number.
constexpr const char* kViewLinkSuffix = "0543415449410C000000000000000000000400000000818102";

}  // namespace

int CCatV5Product::AddTPSView(const double* viewPlane, bool textLink) {
  if (m_annotationContext == nullptr) return 0;
  static constexpr double kXYPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  if (viewPlane == nullptr) viewPlane = kXYPlane;
  ProductAnnotationContext& c = *m_annotationContext;
  ++c.viewCounter;
  NewObject object = BeginObject(c.specObjects);
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = "83ac740f150011d4949b0004ac96129fProjView." + std::to_string(c.viewCounter);
  h.EarlyType = "CATTPSView";
  h.ClassTag = "81";
  h.Stamp1 = "808B2C0000";
  h.DataBlocks.push_back(Block("ViewBloc", "CATTPSViewDataUpgrade01", "8181818181810081"));
  h.DataBlocks.push_back(Block("TTRSViewBloc", "CATTPSTTRSViewData", "8181818281818110D500828281"));
  h.DataBlocks.push_back(Block("ViewTransfo", "CATTPSViewTransfData", "8181818181810481"));
  h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", "8280BCCA0000818181818102D50081818281"));

  const std::uint32_t w = static_cast<std::uint32_t>(AddDrwView());

  SpecObjectData& d = object.D();
  d.ClassSlot = 16;
  const std::string set = EncodeIntHex(c.annotationSetObject);
  d.Path = m_releaseIndex <= 10 ? "FE" + set : set;
  std::string link = std::string("82") + kProductDraftingLinkPrefix;
  AppendHexU32(w, link);
  link += kViewLinkSuffix;
  for (std::string value : {std::move(link), std::string("82FE8102"), std::string(), std::string()}) {
    SpecLinkRecord block;
    block.ValueHex = std::move(value);
    d.BlockValues.push_back(std::move(block));
  }
  const std::uint32_t v = Append(c.specObjects, std::move(object));
  c.views.push_back(v);

  AddDrwSolveManager();
  AddDrwSketchSupport(viewPlane);
  AddDrw2DAxisOrigin();
  AddDrw2DAxisHDirection();
  AddDrw2DAxisVDirection();
  AddDrwDressUp(textLink);
  return static_cast<int>(v);
}
