/*
 * Answers queries on two kinds of construction geometry, an extended cylinder and a plane, from
 * the attributes of the feature each object wraps. Both go through one shared helper base: it
 * takes the first object an attribute lists and turns it into a surface or parameter, using the
 * context kept by m_app. The helpers preset their out value to null or -1 before the first check,
 * so a refused call still leaves a defined result. The cylinder alone also sorts basic dimensions,
 * which needs its own stored context to create annotation shapes.
 */
#include "reader/annotations/CC5TPSConstructionGeometryInside.h"

#include <new>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/TPSAttributes.h"

namespace {

constexpr int kLiteralFamily = 5;

}  // namespace

int CC5TPSConstructionBase::ShapeName(char** out) const {
  *out = nullptr;
  // m_app is null after default construction and when its allocation failed, so it is tested apart
  // from m_feature.
  if (m_feature == nullptr || m_app == nullptr) return kTPSAbsent;
  return m_app->GetConstructionName(out) == kTPSAnswered ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSConstructionBase::ShapeId(std::int32_t* out) const {
  *out = -1;
  if (m_feature == nullptr) return kTPSAbsent;
  *out = CC5SpecObject::GetTag(m_feature);
  return kTPSAnswered;
}

// Three results: -1 with absent when there is no feature, else 0 or 1; a non-zero flag is
// normalised to 1.
int CC5TPSConstructionBase::Shown(std::int32_t* out) const {
  *out = -1;
  if (m_feature == nullptr) return kTPSAbsent;
  *out = CC5SpecObject::IsShown(m_feature) != 0 ? 1 : 0;
  return kTPSAnswered;
}

// Does not test m_feature itself; the callers do so before they come here, and a new caller must
// keep to that.
CC5SpecObject* CC5TPSConstructionBase::First(const char* attribute) const {
  const CC5SpecValSpecObject* list = tps::Objects(m_feature, attribute);
  return list != nullptr ? CC5SpecValSpecObject::GetAt(list, 0) : nullptr;
}

int CC5TPSConstructionBase::Surface(const char* attribute, CC5UserSurface** out) const {
  *out = nullptr;
  CC5SpecObject* ttrs = m_feature != nullptr ? First(attribute) : nullptr;
  if (ttrs == nullptr) return kTPSAbsent;
  if (m_app == nullptr) return kTPSAbsent;
  *out = CC5TPSMakeUserSurface(ttrs, m_app->GetContext());
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSConstructionBase::Parameter(const char* attribute, CC5Parameter** out) const {
  *out = nullptr;
  CC5SpecObject* literal = m_feature != nullptr ? First(attribute) : nullptr;
  if (literal == nullptr || CC5SpecObject::GetTypeFamily(literal) != kLiteralFamily) return kTPSAbsent;
  if (m_app == nullptr) return kTPSAbsent;
  *out = CC5TPSMakeParameter(literal, m_app->GetContext());
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

CC5TPSCGExtendedCylinderInside::CC5TPSCGExtendedCylinderInside() = default;

// Pointers are stored, not taken over. The context wants the document fourth, CC5TPSAppInside
// wants it second, and the containers share one type, so a swapped pair of them would still
// compile.
CC5TPSCGExtendedCylinderInside::CC5TPSCGExtendedCylinderInside(CC5SpecObject* feature,
                                                               CC5SpecBlock* annotationContainer,
                                                               CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                               CC5Object* document, CC5SpecBlock* productContainer,
                                                               CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  m_feature = feature;
  // A failed allocation yields null here, not an exception, and the object stays usable for
  // GetType, GetId and IsShown.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, setFeature);
  m_type = kTPSConstructionCylinder;
}

CC5TPSCGExtendedCylinderInside::~CC5TPSCGExtendedCylinderInside() {
  // Only m_app is owned; the feature belongs elsewhere and is merely forgotten.
  delete m_app;
  m_app = nullptr;
  m_feature = nullptr;
}

int CC5TPSCGExtendedCylinderInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSCGExtendedCylinderInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSCGExtendedCylinderInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

// The parameter is left unnamed because the caller's value is not touched, unlike GetAssocPos,
// which nulls its out pointer.
int CC5TPSCGExtendedCylinderInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSCGExtendedCylinderInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) {
  return kTPSNotApplicable;
}

int CC5TPSCGExtendedCylinderInside::GetReferencePlane(CC5UserSurface** out) {
  return Surface("ReferencePlaneTTRS", out);
}

int CC5TPSCGExtendedCylinderInside::GetRepresentedSurface(CC5UserSurface** out) {
  return Surface("RepresentedTTRS", out);
}

int CC5TPSCGExtendedCylinderInside::GetOffset(CC5Parameter** out) { return Parameter("Offset", out); }

int CC5TPSCGExtendedCylinderInside::GetLength(CC5Parameter** out) { return Parameter("Length", out); }

// Sorts the feature's basic dimensions by the TTRS each refers to. With TTRS tag 40 and reference
// plane tag 52, a dimension whose TTRS has the CATMmrTTRS components 40 and 52 goes to plane; one
// whose TTRS is 40 itself, with no such component, goes to own. Components 40, 52 and 61 give k =
// 3, so that dimension is skipped.
int CC5TPSCGExtendedCylinderInside::GetBasicDimensions(CC5TPSShape** own, CC5TPSShape** plane) {
  *own = nullptr;
  *plane = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  const CC5SpecValSpecObject* basic = tps::Objects(m_feature, "BasicDim");
  // No list means no basic dimensions, which is an answer with two null shapes, not a failure.
  if (basic == nullptr) return kTPSAnswered;
  CC5SpecObject* rp = First("ReferencePlaneTTRS");
  CC5SpecObject* tt = First("TTRS");
  if (rp == nullptr || tt == nullptr) return kTPSAbsent;
  const std::int32_t rpTag = CC5SpecObject::GetTag(rp);
  const std::int32_t ttTag = CC5SpecObject::GetTag(tt);
  CC5SpecBlock* annotation = m_context.annotationContainer;
  const int n = basic->GetCount();
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* d = CC5SpecValSpecObject::GetAt(basic, i);
    CC5SpecDataBlock* ttrsBloc = CC5SpecObject::FindDataBlock(d, "TTRSBloc");
    // A dimension without a reference is skipped, whereas an unresolvable reference or a missing
    // Components block below ends the call.
    if (CC5SpecDataBlock::GetReferenceCount(ttrsBloc) < 1) continue;
    CC5SpecObject* t = CC5SpecBlock::GetObjectById(annotation, CC5SpecDataBlock::GetReferenceTag(ttrsBloc, 0));
    if (t == nullptr) return kTPSAbsent;
    CC5SpecDataBlock* components = CC5SpecObject::FindDataBlock(t, "Components");
    if (components == nullptr) return kTPSAbsent;
    int k = 0;
    bool hasTT = false, hasRP = false;
    const int refs = CC5SpecDataBlock::GetReferenceCount(components);
    for (int r = 0; r < refs; ++r) {
      const std::int32_t tag = CC5SpecDataBlock::GetReferenceTag(components, r);
      CC5SpecObject* c = CC5SpecBlock::GetDataObjectById(annotation, tag);
      // Components of other types are not counted, so they do not spoil the test for exactly two.
      if (!tps::SameText(CC5SpecObject::GetEarlyType(c), "CATMmrTTRS")) continue;
      ++k;
      hasTT = hasTT || tag == ttTag;
      hasRP = hasRP || tag == rpTag;
    }
    CC5TPSShape** target = nullptr;
    if (k == 2 && hasTT && hasRP) target = plane;
    if (k == 0 && CC5SpecObject::GetTag(t) == ttTag) target = own;
    if (target == nullptr) continue;
    CC5TPSShape* made = CC5TPSCreateAnnotation(d, m_context);
    if (made == nullptr) return kTPSAbsent;
    // A later match replaces the one before, which is released.
    delete *target;
    *target = made;
  }
  return kTPSAnswered;
}

CC5TPSCGPlaneInside::CC5TPSCGPlaneInside() = default;

CC5TPSCGPlaneInside::CC5TPSCGPlaneInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                         CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                         CC5SpecBlock* productContainer, CC5ProdAsm* productNode)
    : m_annotation(annotationContainer),
      m_productContainer(productContainer),
      m_docProp(docProp),
      m_document(document),
      m_node(productNode) {
  m_feature = feature;
  // The drawing container is handed on here without a member of its own, and the last argument is
  // null because a plane takes no set feature.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, nullptr);
  m_type = kTPSConstructionPlane;
}

CC5TPSCGPlaneInside::~CC5TPSCGPlaneInside() {
  delete m_app;
  m_app = nullptr;
  m_feature = nullptr;
}

int CC5TPSCGPlaneInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSCGPlaneInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSCGPlaneInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSCGPlaneInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSCGPlaneInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

int CC5TPSCGPlaneInside::GetAngle(CC5Parameter** out) { return Parameter("Angle", out); }
