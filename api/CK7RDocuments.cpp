#include "catv5/CK7RDocuments.h"

#include "api/CK7RDocumentsInside.h"
#include "core/document/CatiaV5File.h"
#include "product/CatV5Product.h"

CK7RCATPart::CK7RCATPart() = default;
CK7RCATPart::CK7RCATPart(const CK7RCATPart&) = default;
CK7RCATPart::~CK7RCATPart() = default;

CK7RCATProduct::CK7RCATProduct() = default;
CK7RCATProduct::CK7RCATProduct(const CK7RCATProduct&) = default;
CK7RCATProduct::~CK7RCATProduct() = default;

CK7RCATCgr::CK7RCATCgr() = default;
CK7RCATCgr::CK7RCATCgr(const CK7RCATCgr&) = default;
CK7RCATCgr::~CK7RCATCgr() = default;

// Destroying a handle deletes its document.
CK7RCATPartInside::~CK7RCATPartInside() {
  delete m_document;
  m_document = nullptr;
  m_part = nullptr;
}

CK7RCATProductInside::~CK7RCATProductInside() {
  delete m_document;
  m_document = nullptr;
  m_product = nullptr;
}

CK7RCATCgrInside::~CK7RCATCgrInside() {
  delete m_document;
  m_document = nullptr;
  m_cgr = nullptr;
}

int CK7RCATProductInside::AddInstanceSpecAttribute(int componentId,
                                                   const MerolinExtension::SPECAttributeType* attribute) {
  if (attribute == nullptr || attribute->name == nullptr || attribute->name[0] == '\0') return -11001;
  if (m_product == nullptr) return -5603;
  try {
    return m_product->AddInstanceSpecAttribute(componentId, attribute);
  } catch (...) {
    return -5603;
  }
}
