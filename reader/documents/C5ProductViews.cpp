// The product document's named views (the cameras its reader numbered), its
// startup view and the material applied to a node.
#include <cstring>
#include <new>

#include "reader/documents/C5ProductInside.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/features/CC5NamedView.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

int CC5ProductInside::GetNamedViewCount() const {
  return m_application != nullptr ? m_application->GetCameraCount() : 0;
}

CC5NamedView* CC5ProductInside::GetNamedView(int index) const {
  // Both blocks must be present, although the camera is looked up in the camera block alone. The
  // index goes to GetCameraTag as given, without a range check here.
  if (m_application == nullptr || m_application->GetBlock(kCC5ProdCamera) == nullptr ||
      m_application->GetProductBlock() == nullptr)
    return nullptr;
  CC5SpecObject* camera =
      CC5SpecBlock::GetObjectById(m_application->GetBlock(kCC5ProdCamera), m_application->GetCameraTag(index));
  // Each call makes a new view object, which passes to the caller; null also stands for a failed
  // allocation.
  return camera != nullptr ? new (std::nothrow) CC5NamedView(camera) : nullptr;
}

int CC5ProductInside::GetCurrentView(CC5NamedView** out) const {
  *out = nullptr;
  CC5SpecBlock* block = m_application != nullptr ? m_application->GetBlock(kCC5ProdCameraStartup) : nullptr;
  CC5SpecObject* found = nullptr;
  // The three searches run from the strictest match to the loosest, and found stops them all. If
  // object 0 matches only by name and object 3 is of type (23, 2), object 3 is chosen.
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block) && found == nullptr; ++i)
    if (CC5SpecObject::IsOfType(CC5SpecBlock::GetObject(block, i), 23, 2)) found = CC5SpecBlock::GetObject(block, i);
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block) && found == nullptr; ++i) {
    const char* type = CC5SpecObject::GetTypeName(CC5SpecBlock::GetObject(block, i));
    if (type != nullptr && std::strcmp(type, "CATCameraFeat") == 0) found = CC5SpecBlock::GetObject(block, i);
  }
  // A file whose document properties name no catalogue for the container (a
  // plain product) leaves the type unresolved: the stream's own type name.
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block) && found == nullptr; ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
    // Either of the two names is enough, and each may be null, hence the check before strcmp.
    for (const char* type : {CC5SpecObject::GetEarlyType(o), CC5SpecObject::GetLateType(o)}) {
      if (type != nullptr && std::strcmp(type, "CATCameraFeat") == 0) found = CC5SpecBlock::GetObject(block, i);
    }
  }
  if (found == nullptr) return 0;
  *out = new (std::nothrow) CC5NamedView(found);
  // 0 covers a failed allocation as well as a missing startup view; *out is null in both cases.
  return *out != nullptr ? 1 : 0;
}

CC5MaterialFeature* CC5ProductInside::GetMaterial() const {
  // An index of -1 means that the node has no material. The index and block are checked here,
  // while the document properties are passed on as they come. The caller receives a new object on
  // each call.
  if (m_node == nullptr || m_node->GetMaterialIndex() == -1 || m_node->GetMaterialBlock() == nullptr) return nullptr;
  return new (std::nothrow)
      CC5MaterialFeature(m_node->GetMaterialIndex(), m_node->GetMaterialBlock(), m_node->GetMaterialDocProp());
}
