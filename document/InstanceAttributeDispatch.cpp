// The instance attribute of the module form: the work document must be a
// product, which takes the attribute.
#include "core/document/CatiaV5File.h"
#include "product/CatV5Product.h"

int CCatiaV5File::AddInstanceSpecAttribute(int componentId,
                                           const MerolinExtension::SPECAttributeType* attribute) {
  CCatiaV5File* work = WorkPartDocument();
  if (work == nullptr || work->m_documentKind != kDocumentKindProduct) return -6204;
  if (attribute == nullptr || attribute->name == nullptr || attribute->name[0] == '\0') return -11001;
  return static_cast<CCatV5Product*>(work)->AddInstanceSpecAttribute(componentId, attribute);
}
