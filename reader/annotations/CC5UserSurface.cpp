/*
 * Turns the tags stored in a TTRS object's data blocks into objects a caller can walk: nested
 * surfaces, connections, geometric components, products and linked entities. A surface scans its
 * "Components" block on first request, keeps the matching tags, and looks the object up again by
 * tag whenever an index is asked for. A geometric component instead settles its kind once, in its
 * constructor, and the later getters branch on that kind. Both classes split into a part case,
 * where tags resolve in the annotation container, and a product case, where they pass through the
 * product and drawing containers and the product tree. Failures come back as statuses, and objects
 * handed out are newly allocated on each call and not kept here.
 */
#include "reader/annotations/CC5UserSurfaceInside.h"

#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5ConnectionInside.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Type families and codes are compared in pairs: family 10 with code 2 or 13, and family 15 with
// code 123. Family 8 goes with the codes of IsBodyCode, while family 34 is tested without a code.
constexpr int kProductFamily = 10;
constexpr int kProductCode = 2;
constexpr int kConnectionCode = 13;
constexpr int kConnectorFamily = 15;
constexpr int kConnectorCode = 123;
constexpr int kMechanicalFamily = 8;
constexpr int kConstructionFamily = 34;
constexpr int kPartComponentKind = 3;

// A code means a body only within kMechanicalFamily, so the caller has to test the family as well.
bool IsBodyCode(int code) { return code == 106 || code == 62 || code == 77; }

// A data object of the container with that tag whose class name is exactly the text.
bool IsDataObjectOf(const CC5SpecBlock* container, std::int32_t tag, const char* earlyType) {
  // SameText is false when either text is null, so an object without a class name is simply not a
  // match.
  return tps::SameText(CC5SpecObject::GetEarlyType(CC5SpecBlock::GetDataObjectById(container, tag)), earlyType);
}

// Integers 0 and 1 of the named block into pair: 1, or 0 with fewer than two.
int ReadPair(const CC5SpecObject* ttrs, const char* name, std::int32_t pair[2]) {
  if (ttrs == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(ttrs, name);
  // The count is tested before either element is written, so a block with one integer leaves the
  // pair untouched rather than half filled. The callers' own defaults depend on that.
  if (CC5SpecDataBlock::GetIntCount(b) < 2) return kTPSAbsent;
  pair[0] = CC5SpecDataBlock::GetInt(b, 0);
  pair[1] = CC5SpecDataBlock::GetInt(b, 1);
  return kTPSAnswered;
}

// The target tag of link 0 of the feature's attribute, or 0.
std::int32_t FirstLinkTarget(const CC5SpecObject* feature, const char* attribute) {
  CC5SpecAttribute* a = CC5SpecObject::FindAttribute(feature, attribute);
  // 0 doubles as the "no link" answer, so callers must test for it before looking a feature up.
  if (CC5SpecAttribute::GetLinkCount(a) < 1) return 0;
  return CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(a, 0));
}

// A new product object for the part component of the tree with that tag.
int ProductOfComponent(CC5ProdAsm* node, std::int32_t tag, CC5Product** out) {
  CC5ProdAsm* c = node != nullptr ? node->FindComponentByTag(tag) : nullptr;
  // The component must be found in the tree, be of the part kind and have load status 0. A
  // component that fails one of these gives no product.
  if (c == nullptr || c->GetKind() != kPartComponentKind || c->GetLoadStatus() != 0) return kTPSAbsent;
  *out = new (std::nothrow) CC5ProductInside(c, c->GetOwningReader());
  // A failed allocation has its own status here, unlike the other factories of these classes,
  // which answer kTPSAbsent for it.
  return *out != nullptr ? kTPSAnswered : kTPSMissingObject;
}

}  // namespace

// The part flag is taken once from the annotation container's loaded state and does not follow
// later changes, whereas a geometric component asks the container each time.
CC5UserSurfaceInside::CC5UserSurfaceInside(CC5Object* document, CC5SpecObject* ttrs,
                                           CC5SpecBlock* annotationContainer, CC5SpecBlock* productContainer,
                                           CC5ProdAsm* productNode)
    : m_document(document),
      m_annotation(annotationContainer),
      m_productContainer(productContainer),
      m_ttrs(ttrs),
      m_part(static_cast<std::uint8_t>(CC5SpecBlock::IsLoaded(annotationContainer) != 0 ? 1 : 0)),
      m_node(productNode) {}

int CC5UserSurfaceInside::GetTTRSCount(std::int32_t* count) {
  *count = -1;
  // An empty list means either not scanned yet or nothing found, so a surface without nested ones
  // is scanned again on each call. Tags are appended only while the list is empty, so a repeated
  // scan cannot duplicate them.
  if (!m_ttrsTags.empty()) {
    *count = static_cast<std::int32_t>(m_ttrsTags.size());
    return kTPSAnswered;
  }
  CC5SpecDataBlock* c = CC5SpecObject::FindDataBlock(m_ttrs, "Components");
  // The count stays -1 without the block, but becomes 0 with kTPSAnswered when the block exists
  // and holds no matching reference.
  if (c == nullptr) return kTPSAbsent;
  const int n = CC5SpecDataBlock::GetReferenceCount(c);
  for (int i = 0; i < n; ++i) {
    const std::int32_t tag = CC5SpecDataBlock::GetReferenceTag(c, i);
    // The block's references are mixed: those of class "CATMmrTTRS" are nested surfaces, and
    // GetComponentCount picks the "CATMmrRGE" ones from the same list. An index therefore counts
    // matches, not positions in the block.
    if (IsDataObjectOf(m_annotation, tag, "CATMmrTTRS")) m_ttrsTags.push_back(tag);
  }
  *count = static_cast<std::int32_t>(m_ttrsTags.size());
  return kTPSAnswered;
}

int CC5UserSurfaceInside::GetTTRS(int index, CC5UserSurface** out) {
  *out = nullptr;
  if (index < 0) return kTPSAbsent;
  // Fills the tag list for a caller that never asked for the count. The status can be ignored
  // because a missing block leaves n at -1, which the test below also catches.
  if (m_ttrsTags.empty()) {
    std::int32_t n = 0;
    GetTTRSCount(&n);
    if (n <= 0) return kTPSAbsent;
  }
  if (index >= static_cast<int>(m_ttrsTags.size())) return kTPSAbsent;
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, m_ttrsTags[static_cast<std::size_t>(index)]);
  if (o == nullptr) return kTPSAbsent;
  *out = new (std::nothrow) CC5UserSurfaceInside(m_document, o, m_annotation, IsPart() ? nullptr : m_productContainer,
                                                 IsPart() ? nullptr : m_node);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5UserSurfaceInside::GetComponentCount(std::int32_t* count) {
  *count = 0;
  // Both lists are filled in one pass and must be empty together before a scan, otherwise tags
  // would be added twice.
  if (m_connectionTags.empty() && m_componentTags.empty()) {
    CC5SpecDataBlock* c = CC5SpecObject::FindDataBlock(m_ttrs, "Components");
    if (c == nullptr) return kTPSAbsent;
    if (!IsPart() && m_productContainer != nullptr) {
      // Link tags and references are separate lists of the same block: link tags name features of
      // the product container, references name data objects of the annotation container.
      const int n = CC5SpecDataBlock::GetLinkTagCount(c);
      for (int i = 0; i < n; ++i) {
        const std::int32_t tag = CC5SpecDataBlock::GetLinkTag(c, i);
        if (CC5SpecObject::IsOfType(CC5SpecBlock::GetFeatureById(m_productContainer, tag), kProductFamily,
                                    kConnectionCode)) {
          m_connectionTags.push_back(tag);
        }
      }
    }
    if (m_annotation != nullptr) {
      const int n = CC5SpecDataBlock::GetReferenceCount(c);
      for (int i = 0; i < n; ++i) {
        const std::int32_t tag = CC5SpecDataBlock::GetReferenceTag(c, i);
        if (IsDataObjectOf(m_annotation, tag, "CATMmrRGE")) m_componentTags.push_back(tag);
      }
    }
    // Unlike GetTTRSCount, finding nothing is reported as kTPSAbsent, with the count at 0.
    if (m_connectionTags.empty() && m_componentTags.empty()) return kTPSAbsent;
  }
  *count = static_cast<std::int32_t>(m_connectionTags.size() + m_componentTags.size());
  return kTPSAnswered;
}

int CC5UserSurfaceInside::GetComponent(int index, CC5GeometricComponent** out) {
  *out = nullptr;
  if (index < 0) return kTPSAbsent;
  if (m_connectionTags.empty() && m_componentTags.empty()) {
    std::int32_t n = 0;
    GetComponentCount(&n);
    if (n == 0) return kTPSAbsent;
  }
  const auto i = static_cast<std::size_t>(index);
  // Connections come first in the index range, then components. With 2 connections and 3
  // components, index 1 is the second connection, index 3 is m_componentTags[1], and index 5 is
  // out of range.
  const std::size_t nc = m_connectionTags.size();
  if (i >= nc + m_componentTags.size()) return kTPSAbsent;
  if (i < nc) {
    // Connection tags are collected only when the product container is present, so it cannot be
    // null here.
    CC5SpecObject* connection = CC5SpecBlock::GetFeatureById(m_productContainer, m_connectionTags[i]);
    if (connection == nullptr) return kTPSAbsent;
    *out = new (std::nothrow) CC5ConnectionInside(connection, m_node);
    return *out != nullptr ? kTPSAnswered : kTPSAbsent;
  }
  if (m_annotation == nullptr) return kTPSAbsent;
  CC5SpecObject* o = CC5SpecBlock::GetDataObjectById(m_annotation, m_componentTags[i - nc]);
  if (o == nullptr) return kTPSAbsent;
  *out = new (std::nothrow) CC5GeometricComponentInside(o, m_document, m_annotation, IsPart() ? nullptr : m_node,
                                                        IsPart() ? nullptr : m_productContainer);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5UserSurfaceInside::GetSurfCan(std::int32_t* code) {
  *code = 0;
  if (m_ttrs == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_ttrs, "SurfCan");
  // The code is 0 on failure too, so only the status tells a stored 0 from a missing value.
  if (CC5SpecDataBlock::GetIntCount(b) < 1) return kTPSAbsent;
  *code = CC5SpecDataBlock::GetInt(b, 0);
  return kTPSAnswered;
}

int CC5UserSurfaceInside::GetTTRSClass(std::int32_t pair[2]) const { return ReadPair(m_ttrs, "TTRSClass", pair); }

int CC5UserSurfaceInside::GetAdmisType(std::int32_t pair[2]) const {
  // ReadPair writes nothing on failure, so the -1 values set here are what the caller then sees.
  pair[0] = pair[1] = -1;
  return ReadPair(m_ttrs, "AdmisType", pair);
}

int CC5UserSurfaceInside::GetNature(std::int32_t pair[2]) const {
  pair[0] = pair[1] = -1;
  return ReadPair(m_ttrs, "Nature", pair);
}

CC5GeometricComponentInside::CC5GeometricComponentInside(CC5SpecObject* component, CC5Object* document,
                                                         CC5SpecBlock* annotationContainer, CC5ProdAsm* productNode,
                                                         CC5SpecBlock* productContainer)
    : m_document(document),
      m_component(component),
      m_productContainer(productContainer),
      m_annotation(annotationContainer),
      m_node(productNode) {
  // The drawing container is reached through the node's reader and stays null without a node, as
  // in a part. It has to be set before Classify, which looks connectors up in it.
  CC5ProdApp* reader = productNode != nullptr ? productNode->GetOwningReader() : nullptr;
  if (reader != nullptr) m_productDrawing = reader->GetBlock(kCC5ProdDrawing);
  Classify();
}

bool CC5GeometricComponentInside::IsPart() const { return CC5SpecBlock::IsLoaded(m_annotation) != 0; }

void CC5GeometricComponentInside::Classify() {
  if (m_component == nullptr) return;
  CC5SpecDataBlock* referenced = CC5SpecObject::FindDataBlock(m_component, "ReferencedGeom");
  if (IsPart()) {
    // Aggregated geometry decides first: one reference is enough, and the referenced feature is
    // then not examined.
    if (CC5SpecDataBlock::GetReferenceCount(CC5SpecObject::FindDataBlock(m_component, "AgregatedGeom")) >= 1) {
      m_kind = kCC5ComponentGeometry;
      return;
    }
    // Leaving early, here and below, keeps the kind at kCC5ComponentUnclassified, which GetType
    // reports as kTPSAbsent.
    if (CC5SpecDataBlock::GetReferenceCount(referenced) < 1) return;
    CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_annotation, CC5SpecDataBlock::GetReferenceTag(referenced, 0));
    if (f == nullptr) return;
    const bool body = CC5SpecObject::GetTypeFamily(f) == kMechanicalFamily && IsBodyCode(CC5SpecObject::GetTypeCode(f));
    m_kind = body ? kCC5ComponentBody : kCC5ComponentGeometry;
    return;
  }
  // The product case needs the tree node and both containers, since the same tag is tried first as
  // a connector of the drawing and then as a product of the product container.
  if (m_node == nullptr || m_productDrawing == nullptr || m_productContainer == nullptr) return;
  if (CC5SpecDataBlock::GetLinkTagCount(referenced) < 1) return;
  const std::int32_t t = CC5SpecDataBlock::GetLinkTag(referenced, 0);
  if (CC5SpecObject::IsOfType(CC5SpecBlock::GetFeatureById(m_productDrawing, t), kConnectorFamily, kConnectorCode)) {
    CC5SpecDataBlock* ids = CC5SpecObject::FindDataBlock(m_component, "TTRSCGMId");
    if (ids == nullptr) return;
    const int n = CC5SpecDataBlock::GetIntCount(ids);
    // Two or more ids mean geometry without reading the class, so m_ttrsClass stays -1 and
    // GetProduct later finds no product. With a single id the class decides: 5 gives a body, 2
    // gives geometry, and another value such as 3 is stored but leaves the component unclassified.
    if (n >= 2) {
      m_kind = kCC5ComponentGeometry;
    } else if (n == 1) {
      CC5SpecDataBlock* cls = CC5SpecObject::FindDataBlock(m_component, "TTRSClass");
      if (CC5SpecDataBlock::GetIntCount(cls) < 1) return;
      m_ttrsClass = CC5SpecDataBlock::GetInt(cls, 0);
      if (m_ttrsClass == 5) m_kind = kCC5ComponentBody;
      if (m_ttrsClass == 2) m_kind = kCC5ComponentGeometry;
    }
    // Once the tag is a connector the product test is skipped, even if no kind was found.
    return;
  }
  if (CC5SpecObject::IsOfType(CC5SpecBlock::GetFeatureById(m_productContainer, t), kProductFamily, kProductCode)) {
    m_kind = kCC5ComponentProduct;
  }
}

int CC5GeometricComponentInside::GetType(std::int32_t* kind) {
  // The output is left unwritten on failure, unlike in the other getters of this class.
  if (m_kind == kCC5ComponentUnclassified) return kTPSAbsent;
  *kind = m_kind;
  return kTPSAnswered;
}

// Takes two steps across containers: the tag finds the connector in the drawing, and the
// connector's first link gives the tag to find in the product container.
CC5SpecObject* CC5GeometricComponentInside::ConnectorProduct(std::int32_t t) const {
  CC5SpecObject* connector = CC5SpecBlock::GetFeatureById(m_productDrawing, t);
  if (connector == nullptr) return nullptr;
  const std::int32_t u = FirstLinkTarget(connector, "_ConnectorToProduct");
  if (u == 0) return nullptr;
  return CC5SpecBlock::GetFeatureById(m_productContainer, u);
}

int CC5GeometricComponentInside::GetProduct(CC5Product** out) {
  *out = nullptr;
  if (IsPart() || m_component == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* referenced = CC5SpecObject::FindDataBlock(m_component, "ReferencedGeom");
  if (CC5SpecDataBlock::GetLinkTagCount(referenced) < 1) return kTPSAbsent;
  const std::int32_t t = CC5SpecDataBlock::GetLinkTag(referenced, 0);
  CC5SpecObject* product = nullptr;
  // For a product component the tag names the product itself. For a body, or geometry of class 2,
  // it names a connector that must be followed to its product; other geometry has no answer here.
  if (m_kind == kCC5ComponentProduct) {
    product = CC5SpecBlock::GetFeatureById(m_productContainer, t);
  } else if (m_kind == kCC5ComponentBody || (m_kind == kCC5ComponentGeometry && m_ttrsClass == 2)) {
    product = ConnectorProduct(t);
  }
  if (product == nullptr || m_node == nullptr) return kTPSAbsent;
  // The product feature and the tree component are matched by having the same tag.
  return ProductOfComponent(m_node, CC5SpecObject::GetTag(product), out);
}

int CC5GeometricComponentInside::GetFeatureTag(std::int32_t* tag) {
  *tag = -1;
  // Only bodies have a feature tag to give; other kinds leave -1 and kTPSAbsent.
  if (m_kind != kCC5ComponentBody || m_component == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* referenced = CC5SpecObject::FindDataBlock(m_component, "ReferencedGeom");
  if (referenced == nullptr) return kTPSAbsent;
  if (IsPart()) {
    if (CC5SpecDataBlock::GetReferenceCount(referenced) < 1) return kTPSAbsent;
    // In a part the feature must exist before its tag is reported.
    CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_annotation, CC5SpecDataBlock::GetReferenceTag(referenced, 0));
    if (f == nullptr) return kTPSAbsent;
    *tag = CC5SpecObject::GetTag(f);
    return kTPSAnswered;
  }
  if (CC5SpecDataBlock::GetLinkTagCount(referenced) < 1) return kTPSAbsent;
  CC5SpecObject* connector = CC5SpecBlock::GetFeatureById(m_productDrawing, CC5SpecDataBlock::GetLinkTag(referenced, 0));
  if (connector == nullptr) return kTPSAbsent;
  // In a product the tag is read straight from the connector's link and is not looked up, so an
  // answer does not prove that the feature can be found.
  CC5SpecAttribute* a = CC5SpecObject::FindAttribute(connector, "_ConnectorToGeometry");
  if (CC5SpecAttribute::GetLinkCount(a) < 1) return kTPSAbsent;
  *tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(a, 0));
  return kTPSAnswered;
}

int CC5GeometricComponentInside::GetLinkedEntity(CC5LinkedEntity** out) {
  *out = nullptr;
  if (m_component == nullptr) return kTPSAbsent;
  if (IsPart()) {
    std::int32_t g = 0;
    CC5SpecDataBlock* aggregated = CC5SpecObject::FindDataBlock(m_component, "AgregatedGeom");
    // The aggregated geometry is used only when it is a single reference with a nonzero tag. With
    // two aggregated references, or one whose tag is 0, the first referenced geometry is taken
    // instead. The component's kind plays no role in this branch.
    if (CC5SpecDataBlock::GetReferenceCount(aggregated) == 1 && CC5SpecDataBlock::GetReferenceTag(aggregated, 0) != 0) {
      g = CC5SpecDataBlock::GetReferenceTag(aggregated, 0);
    } else {
      CC5SpecDataBlock* referenced = CC5SpecObject::FindDataBlock(m_component, "ReferencedGeom");
      if (CC5SpecDataBlock::GetReferenceCount(referenced) < 1) return kTPSAbsent;
      g = CC5SpecDataBlock::GetReferenceTag(referenced, 0);
      if (g == 0) return kTPSAbsent;
    }
    CC5PartInside* part = CC5TPSAsPart(m_document);
    CC5MfBrpBlock* brep = part != nullptr ? part->GetBrepBlock() : nullptr;
    // The B-rep scope found by tag g is only a test that the feature has geometry there; the
    // entity itself is built from the feature and the part.
    CC5MfBrpScope* scope = brep != nullptr ? CC5MfBrpBlock::GetScopeByFeatureTag(brep, g, 0, false) : nullptr;
    CC5SpecObject* f = CC5SpecBlock::GetFeatureById(m_annotation, g);
    if (scope == nullptr) {
      // Without a scope, a construction feature gets its own status so that callers can tell it
      // from geometry that is simply absent.
      return CC5SpecObject::GetTypeFamily(f) == kConstructionFamily ? kTPSConstructionGeometry : kTPSAbsent;
    }
    if (f == nullptr) return kTPSAbsent;
    *out = new (std::nothrow) CC5LinkedEntityInside(f, part, m_annotation, nullptr, nullptr, nullptr, nullptr);
    return *out != nullptr ? kTPSAnswered : kTPSAbsent;
  }
  if (m_kind != kCC5ComponentGeometry) return kTPSAbsent;
  CC5SpecDataBlock* referenced = CC5SpecObject::FindDataBlock(m_component, "ReferencedGeom");
  if (CC5SpecDataBlock::GetLinkTagCount(referenced) < 1) return kTPSAbsent;
  CC5SpecObject* product = ConnectorProduct(CC5SpecDataBlock::GetLinkTag(referenced, 0));
  if (product == nullptr || m_node == nullptr) return kTPSAbsent;
  // This uses the tree component directly, without the kind and load status tests that GetProduct
  // applies, so an entity can be returned where GetProduct has no answer.
  CC5ProdAsm* c = m_node->FindComponentByTag(CC5SpecObject::GetTag(product));
  if (c == nullptr) return kTPSAbsent;
  *out = new (std::nothrow) CC5LinkedEntityInside(nullptr, nullptr, nullptr, m_node, c, nullptr, m_component);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}
