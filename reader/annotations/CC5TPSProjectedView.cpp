/*
 * Works out which annotations belong to one drawing view and hands them out by index or by type.
 * The constructor does the selection: it gathers candidate tags from the annotation container,
 * then keeps those whose drawing annotation sits under this view. The kept tags go into m_byIndex
 * and m_byType together, and the count and access queries read just these two. Shapes are made on
 * request from a tag and the stored context, so the context's containers must stay alive as long
 * as the view is queried.
 */
#include "reader/annotations/CC5TPSProjectedViewInside.h"

#include <new>
#include <unordered_set>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"

namespace {

constexpr int kDrawingFamily = 15;
constexpr int kDressUpCode = 13;
constexpr int kDrawingViewCode = 16;

// base is not terminated at n, so the lengths are compared first and then the bytes. A name that
// merely begins with a listed class does not match.
bool IsViewClass(const char* base, std::size_t n) {
  static const char* const kClasses[] = {"83ac740f150011d4949b0004ac96129fSectView",
                                         "83ac740f150011d4949b0004ac96129fSCutView",
                                         "83ac740f150011d4949b0004ac96129fProjView"};
  for (const char* c : kClasses) {
    if (std::strlen(c) == n && std::memcmp(c, base, n) == 0) return true;
  }
  return false;
}

const char* ViewWord(std::int32_t type) {
  switch (type) {
    case 1:
      return "Front View";
    case 9:
      return "Section View";
    case 10:
      return "Section Cut View";
    default:
      return "View";
  }
}

// A shown-dimension reference of a datum or tolerance: the single reference
// of its "DimsVisuBloc" (else "DimVisuBloc") when above 0, else 0.
std::int32_t ShownDimension(const CC5SpecObject* o) {
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(o, "DimsVisuBloc");
  if (b == nullptr) b = CC5SpecObject::FindDataBlock(o, "DimVisuBloc");
  // Exactly one reference counts. None, or two and more, give 0, which the caller takes as no
  // dimension.
  if (CC5SpecDataBlock::GetReferenceCount(b) != 1) return 0;
  const std::int32_t r = CC5SpecDataBlock::GetReferenceTag(b, 0);
  return r > 0 ? r : 0;
}

}  // namespace

CC5TPSProjectedViewInside::CC5TPSProjectedViewInside(CC5SpecObject* viewFeature, CC5SpecBlock* annotationContainer,
                                                     CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                     CC5Object* document, CC5SpecBlock* productContainer,
                                                     CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(viewFeature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // Runs after the initialisers because the collection reads m_context. A null feature leaves both
  // lists empty.
  if (m_feature != nullptr) CollectMembers();
}

void CC5TPSProjectedViewInside::CollectCandidates() {
  CC5SpecBlock* a = m_context.annotationContainer;
  const int n = CC5SpecBlock::GetDataObjectCount(a);
  // The dimensions shown by a datum or tolerance are gathered in a pass of their own, since a
  // dimension can come earlier in the container than its datum. If a datum at position 5 refers to
  // dimension 12 at position 0, a single pass would already have taken 12.
  std::unordered_set<std::int32_t> shown;
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* d = CC5SpecBlock::GetDataObject(a, i);
    if (CC5SpecObject::IsDataObject(d) != 1) continue;
    const int t = CC5GetTPSViewMemberTypeCode(d);
    if (t == kTPSGeometricTolerance || t == kTPSDatum) {
      if (const std::int32_t r = ShownDimension(d)) shown.insert(r);
    }
  }
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* d = CC5SpecBlock::GetDataObject(a, i);
    if (CC5SpecObject::IsDataObject(d) != 1) continue;
    switch (CC5GetTPSViewMemberTypeCode(d)) {
      case kTPSText:
      case kTPSFlagNote:
      case kTPSDatum:
      case kTPSDatumTarget:
      case kTPSGeometricTolerance:
      case kTPSRoughness:
      case kTPSWeld:
      case kTPSCapture:
        m_candidates.push_back(CC5SpecObject::GetTag(d));
        break;
      case kTPSDimension:
      case kTPSCoordDimension:
        // A dimension that a datum or tolerance refers to is left out. The others are candidates
        // like the rest.
        if (shown.count(CC5SpecObject::GetTag(d)) == 0) m_candidates.push_back(CC5SpecObject::GetTag(d));
        break;
      default:
        break;
    }
  }
}

void CC5TPSProjectedViewInside::CollectMembers() {
  CollectCandidates();
  CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_feature, "ViewBloc");
  // The first link tag names the drawing view, and 0 stands for no link.
  const std::int32_t v = CC5SpecDataBlock::GetLinkTagCount(bloc) > 0 ? CC5SpecDataBlock::GetLinkTag(bloc, 0) : 0;
  m_drawingView = CC5SpecBlock::GetFeatureById(m_context.drawingContainer, v);
  // Without a drawing view there is nothing to match against, so the lists stay empty. GetName and
  // GetAbsoluteAxis test the same pointer later.
  if (m_drawingView == nullptr) return;
  for (const std::int32_t tag : m_candidates) {
    CC5SpecObject* d = CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, tag);
    if (CC5SpecObject::FindDataBlock(d, "AnnotBloc") == nullptr) continue;
    CC5SpecObject* drawing = tps::DrawingAnnotationOf(d, m_context.drawingContainer);
    if (drawing == nullptr) continue;
    // Membership follows the ownership chain: the drawing annotation's owner must be a dress-up,
    // and the dress-up's owner must be a view with tag v. An annotation that breaks the chain at
    // any step is skipped.
    CC5SpecObject* dressUp = CC5SpecObject::GetOwner(drawing);
    if (!tps::IsOf(dressUp, kDrawingFamily, kDressUpCode)) continue;
    CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
    if (!tps::IsOf(view, kDrawingFamily, kDrawingViewCode) || CC5SpecObject::GetTag(view) != v) continue;
    // The key comes from CC5GetTPSTypeCode, not from the member code used to pick candidates, so
    // callers of the by-type queries must pass codes of this kind. Both lists keep the container's
    // order.
    m_byType[CC5GetTPSTypeCode(d)].push_back(tag);
    m_byIndex.push_back(tag);
  }
}

int CC5TPSProjectedViewInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSProjectedViewInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_feature);
  if (name == nullptr) return kTPSMissingObject;
  const char* dot = std::strrchr(name, '.');
  // The base ends at the last dot. What follows, dot included, is kept as the suffix.
  const std::size_t base = dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  if (!IsViewClass(name, base)) {
    *out = CC5TPSCopyText(name);
    return kTPSAnswered;
  }
  // A listed class name is replaced by a readable word for the drawing view's type. With suffix
  // ".3" and type 9 the result is "Section View.3".
  if (m_drawingView == nullptr) return kTPSMissingObject;
  std::int32_t type = 0;
  // Without a type the query still counts as answered, and *out stays null.
  if (!tps::FirstInt(m_drawingView, "Type", &type)) return kTPSAnswered;
  const char* word = ViewWord(type);
  const char* suffix = dot != nullptr ? dot : "";
  const std::size_t w = std::strlen(word), s = std::strlen(suffix);
  char* text = static_cast<char*>(std::malloc(w + s + 1));
  if (text != nullptr) {
    std::memcpy(text, word, w);
    // One byte more than the suffix length is copied, which brings the terminating zero along. The
    // block comes from malloc, and *out is null if that failed.
    std::memcpy(text + w, suffix, s + 1);
  }
  *out = text;
  return kTPSAnswered;
}

int CC5TPSProjectedViewInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSProjectedViewInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSProjectedViewInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

int CC5TPSProjectedViewInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSProjectedViewInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

int CC5TPSProjectedViewInside::GetAbsoluteAxis(double out[9]) {
  if (m_drawingView == nullptr) return kTPSNotMade;
  CC5SpecObject* axis = CC5SpecObject::GetAttributeObject(m_drawingView, "AbsoluteAxis", 0);
  CC5SpecVal* v = tps::Value(axis, "DataBloc");
  // Kind and count are tested before anything is written, so out receives all nine values or none.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || v->GetCount() != 9) return kTPSAbsent;
  for (int i = 0; i < 9; ++i) out[i] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), i);
  return kTPSAnswered;
}

int CC5TPSProjectedViewInside::IsShown(std::int32_t* out) {
  if (m_feature == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_feature) != 0 ? 1 : 0;
  return kTPSAnswered;
}

int CC5TPSProjectedViewInside::GetAnnotationCount(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSMissingObject;
  *out = static_cast<std::int32_t>(m_byIndex.size());
  return kTPSAnswered;
}

CC5TPSShape* CC5TPSProjectedViewInside::Build(std::int32_t tag, int* status) {
  // The tag is resolved again at each call, and tag 0 is not looked up at all. A tag without an
  // object gives kTPSMissingObject, while an object that yields no shape gives kTPSNotMade.
  CC5SpecObject* d = tag != 0 ? CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, tag) : nullptr;
  if (d == nullptr) {
    *status = kTPSMissingObject;
    return nullptr;
  }
  CC5TPSShape* shape = CC5TPSCreateAnnotation(d, m_context);
  *status = shape != nullptr ? kTPSAnswered : kTPSNotMade;
  return shape;
}

int CC5TPSProjectedViewInside::GetAnnotation(int index, CC5TPSShape** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  const int n = static_cast<int>(m_byIndex.size());
  if (index < 0 || index > n) return kTPSOutOfRange;
  // The index just past the end has its own status. With three members, 3 answers kTPSNoMember,
  // while 4 and -1 answer kTPSOutOfRange.
  if (index == n) return kTPSNoMember;
  int status = kTPSNotMade;
  *out = Build(m_byIndex[static_cast<std::size_t>(index)], &status);
  return status;
}

int CC5TPSProjectedViewInside::GetAnnotationCountOfType(int type, std::int32_t* out) {
  // An unknown type is a normal answer of 0. The feature needs no test here, because a null one
  // leaves the map empty.
  const auto it = m_byType.find(type);
  *out = it != m_byType.end() ? static_cast<std::int32_t>(it->second.size()) : 0;
  return kTPSAnswered;
}

int CC5TPSProjectedViewInside::GetAnnotationOfType(int type, int index, CC5TPSShape** out) {
  *out = nullptr;
  const auto it = m_byType.find(type);
  const int n = it != m_byType.end() ? static_cast<int>(it->second.size()) : 0;
  if (index < 0 || index > n) return kTPSOutOfRange;
  // Here the index just past the end answers kTPSMissingObject. For an unknown type n is 0, so
  // index 0 stops at this line and the end iterator is not dereferenced below.
  if (index == n) return kTPSMissingObject;
  int status = kTPSNotMade;
  *out = Build(it->second[static_cast<std::size_t>(index)], &status);
  return status;
}

int CC5TPSProjectedViewInside::GetDisplayRatio(double* out) {
  *out = 1.0;
  // A null feature answers kTPSAbsent here, where the other queries use kTPSMissingObject. A
  // feature whose block holds no real value answers 1.0.
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* b = CC5SpecObject::FindDataBlock(m_feature, "DisplayRatioBloc");
  if (CC5SpecDataBlock::GetRealCount(b) >= 1) *out = CC5SpecDataBlock::GetReal(b, 0);
  return kTPSAnswered;
}
