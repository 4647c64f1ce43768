// The product handle's named-view operation: the product's checks and writer,
// on the handle's own document.
#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RViews.h"
#include "product/CatV5Product.h"

// -6201, -6202 (journalled), -5603, or the writer's result.
int CK7RCATProductInside::CreateNamedView(K7RProductNamedView* view) {
  if (m_product == nullptr) return -6204;
  return m_product->CreateProductNamedView(view);
}
