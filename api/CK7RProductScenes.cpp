// The product handle's section and scene operations: the handle's checks, each
// refusal journaled with its code, then the product's writers.
#include "api/CK7RDocumentsInside.h"
#include "api/CK7REntityFrame.h"
#include "catv5/K7RViews.h"
#include "journal/LogFile.h"
#include "product/CatV5Product.h"
#include "product/ProductScenes.h"

namespace {

// Code for an exception out of the checked writers; a handle without a product gets -6204 instead.
constexpr int kErrOperationFailed = -5603;
constexpr int kErrNotProduct = -6204;

}  // namespace

int CK7RCATProductInside::CreateSection(K7RSectionPlane* section) {
  CCatiaV5File* document = m_document;
  CCatV5Product* product = m_product;
  // Records the code and returns it, so each return statement can journal on its way out. It
  // captures copies of the pointers, not the handle.
  const auto journal = [document, section](int code) {
    if (catv5::handles::JournalsHostCall(document)) CLogFile::SectionPlane(section, code, document);
    return code;
  };
  try {
    // Must come before the next line, which dereferences the product.
    if (product == nullptr) return journal(kErrNotProduct);
    return journal(catv5::product::CreateCheckedSection(*product, section));
  } catch (...) {
    return journal(kErrOperationFailed);
  }
}

// Follows the same path as CreateSection, with the scene's own writer and journal record.
int CK7RCATProductInside::CreateScene(const K7RScene* scene) {
  CCatiaV5File* document = m_document;
  CCatV5Product* product = m_product;
  const auto journal = [document, scene](int code) {
    if (catv5::handles::JournalsHostCall(document)) CLogFile::Scenes(scene, code, document);
    return code;
  };
  try {
    if (product == nullptr) return journal(kErrNotProduct);
    // The writer's result, good or bad, is journalled and returned unchanged.
    return journal(catv5::product::CreateCheckedScene(*product, scene));
  } catch (...) {
    return journal(kErrOperationFailed);
  }
}
