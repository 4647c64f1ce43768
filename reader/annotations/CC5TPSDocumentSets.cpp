// The documents' way into their 3D annotations: the part and the product
// each make one annotation set on the first request and keep it.
#include <new>

#include "catv5/reader/CC5Manager.h"
#include "reader/annotations/CC5TPSSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/CC5DataBlock.h"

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
  // The set needs the structure node's drawing and annotation containers; the
  // product reader does not load them into its nodes yet, so a product has
  // no annotation set.
  return nullptr;
}
