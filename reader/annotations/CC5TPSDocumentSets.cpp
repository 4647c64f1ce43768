// The documents' way into their 3D annotations: the part and the product
// each make one annotation set on the first request and keep it.
#include <new>

#include "catv5/reader/CC5Manager.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"

namespace {

constexpr int kDrawingSlot = 2;
constexpr int kTTRSSlot = 3;

}  // namespace

void CC5PartInside::SetDocProp(CC5DocProp* docProp) {
  if (docProp == m_docProp) return;
  delete m_docProp;
  m_docProp = docProp;
}

void CC5PartInside::SetDataBlock(CC5DataBlock* dataBlock) {
  if (dataBlock == m_loaded.DataBlock) return;
  delete m_loaded.DataBlock;
  m_loaded.DataBlock = dataBlock;
}

CC5TPSSetInside* CC5PartInside::CreateAnnotationSet() {
  if (m_annotationSet != nullptr) return static_cast<CC5TPSSetInside*>(m_annotationSet);
  const int e = CC5GetLastError();
  if (e == 2002 || e == 2003 || e == 2004 || e == 1101) return nullptr;
  CC5SpecBlock** table = m_brep.blocks.blockTable;
  CC5SpecBlock* drawing = CC5GetBlock(&m_brep.blocks, kDrawingSlot);
  if (table == nullptr || drawing == nullptr) return nullptr;
  auto* set = new (std::nothrow)
      CC5TPSSetInside(this, table, drawing, CC5GetBlock(&m_brep.blocks, kTTRSSlot), nullptr, 0, nullptr, nullptr);
  if (set == nullptr) return nullptr;
  if (!set->HasSetFeature()) {
    delete set;
    return nullptr;
  }
  m_annotationSet = set;
  return set;
}

CC5TPSSetInside* CC5ProductInside::CreateAnnotationSet() {
  if (m_annotationSet != nullptr) return static_cast<CC5TPSSetInside*>(m_annotationSet);
  const int e = CC5GetLastError();
  if (e != 0 && e != 2009) return nullptr;
  // The structure node's drawing and annotation containers and the owning
  // product's document properties, as the product reader assigned them, and
  // the product reader's own container.
  CC5ProdAsm* node = m_node;
  CC5SpecBlock* products = m_application != nullptr ? m_application->GetProductBlock() : nullptr;
  if (node == nullptr || products == nullptr) return nullptr;
  CC5SpecBlock* drawing = node->GetDrawingBlock();
  CC5SpecBlock* annotations = node->GetTolerancingBlock();
  CC5DocProp* docProp = node->GetOwnerDocProp();
  if (drawing == nullptr || annotations == nullptr || docProp == nullptr) return nullptr;
  // A product names its extension by the tag of its own object, a component
  // stored in it by the tag of its reference object.
  const std::int32_t link = node->GetKind() == 1 ? node->GetOwnId() : node->GetEmbeddedComponentTag();
  auto* set = new (std::nothrow) CC5TPSSetInside(this, nullptr, drawing, annotations, docProp, link, products, node);
  if (set == nullptr) return nullptr;
  m_annotationSet = set;
  return set;
}
