/*
 * Ties the lifetime of the host's handles to that of their documents. Part and CGR handles enter
 * their address in a process-wide set on construction; their destructors remove it and then delete
 * the document. The live checks only look an address up and never follow it, so they can be asked
 * about any pointer. Product handles are not entered in a set.
 */
#include "catv5/CK7RDocuments.h"

#include <unordered_set>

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

namespace {

// The part and CGR handles alive in the process (kept to its end, so that a
// handle destroyed during exit still finds its set).
std::unordered_set<const void*>& LiveHandles(bool cgr) {
  // Built on the first call, so a handle created during static initialisation finds its set ready.
  static auto* parts = new std::unordered_set<const void*>();
  static auto* cgrs = new std::unordered_set<const void*>();
  return cgr ? *cgrs : *parts;
}

}  // namespace

namespace catv5::handles {

bool IsLivePartHandle(const void* handle) { return handle != nullptr && LiveHandles(false).count(handle) != 0; }
bool IsLiveCgrHandle(const void* handle) { return handle != nullptr && LiveHandles(true).count(handle) != 0; }

}  // namespace catv5::handles

// The key is the address as CK7RCATPart*, the type PartHandleOf casts back from.
CK7RCATPartInside::CK7RCATPartInside() { LiveHandles(false).insert(static_cast<CK7RCATPart*>(this)); }

// Destroying a handle deletes its document.
CK7RCATPartInside::~CK7RCATPartInside() {
  // Removed first, so the handle no longer counts as live while its document is being deleted.
  LiveHandles(false).erase(static_cast<CK7RCATPart*>(this));
  delete m_document;
  m_document = nullptr;
  m_part = nullptr;
}

CK7RCATProductInside::~CK7RCATProductInside() {
  delete m_document;
  m_document = nullptr;
  m_product = nullptr;
}

CK7RCATCgrInside::CK7RCATCgrInside() { LiveHandles(true).insert(static_cast<CK7RCATCgr*>(this)); }

CK7RCATCgrInside::~CK7RCATCgrInside() {
  LiveHandles(true).erase(static_cast<CK7RCATCgr*>(this));
  delete m_document;
  m_document = nullptr;
  // A second pointer to the document just deleted, so it is cleared and not deleted.
  m_cgr = nullptr;
}

int CK7RCATProductInside::AddInstanceSpecAttribute(int componentId,
                                                   const MerolinExtension::SPECAttributeType* attribute) {
  // Tested before the product, so a null name gives -11001 even on a handle without a product.
  if (attribute == nullptr || attribute->name == nullptr || attribute->name[0] == '\0') return -11001;
  if (m_product == nullptr) return -5603;
  try {
    return m_product->AddInstanceSpecAttribute(componentId, attribute);
  } catch (...) {
    return -5603;
  }
}
