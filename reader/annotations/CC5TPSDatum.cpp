/*
 * Answers queries about datum annotations, datum targets and datum semantics by reading named data
 * blocks and attributes of spec objects. An annotation has two sides: the feature, which holds the
 * blocks, and the drawing object found through its "AnnotBloc" link, which holds text, leaders,
 * angle and frame. The shared base class resolves the drawing object and makes an app helper in
 * its constructor, and its methods then read the drawing object directly or delegate to the
 * helper. A semantic datum feature also hands out a separate semantic object, built on the same
 * feature and context, for the standard-dependent data. Results come back through out parameters,
 * while the returned code tells an answered query from a missing object, a missing value or a case
 * that does not apply.
 */
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSDatumTargetInside.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/V5FileValues.h"
#include "catv5/reader/CC5Group.h"
#include "reader/product/CC5ObjectCollection.h"

namespace {

// Names of unnamed datum features start with one of these two ids. GetName compares exactly 32
// characters, so both ids must keep that length.
constexpr const char* kDatumClassId = "7cecb0fca0ed11d3a94e006094b99c4b";
constexpr const char* kSimpleDatumClassId = "75a60f95400611d3a92c006094b99c4b";
// Compared with integer 0 of the "CATIARelease" block; the bound is inclusive, so 1100000 itself
// already counts as recent.
constexpr std::int32_t kDatumFeatureRelease = 1100000;
// The type family an object behind "LabelBloc" must have before GetLabelParameter wraps it as a
// parameter.
constexpr int kLiteralFamily = 5;

// The annotation of an object in this context (null when none is made).
CC5TPSShape* AnnotationOf(CC5SpecObject* object, const CC5TPSContext& context) {
  return CC5TPSCreateAnnotation(object, context);
}

}  // namespace

// Reduces the parent standard's name to a family: 1 for ISO and JIS, 2 for any other name, for no
// name and for a null app.
std::int32_t CC5TPSStandardFamily(CC5TPSAppInside* app) {
  if (app == nullptr) return 2;
  char* parent = nullptr;
  app->GetDrwStandardParentName(&parent);
  const bool iso = parent != nullptr && (V5FileCompareNames(parent, "ISO") == 0 || V5FileCompareNames(parent, "JIS") == 0);
  // The name is a malloc-style copy owned by this function, so it is released only after both
  // comparisons; free accepts null when no name was given.
  std::free(parent);
  return iso ? 1 : 2;
}

// Steps from the feature to its counterpart in the drawing container. Callers keep the result as
// m_drawing and test it for null before reading from it directly.
CC5SpecObject* CC5TPSResolveDrawingAnnotation(const CC5SpecObject* feature, const CC5SpecBlock* drawingContainer) {
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return nullptr;
  // The link is followed only when it is unique: with no tag, or with two or more, the lookup runs
  // with tag 0 instead of picking one of them.
  const std::int32_t tag = CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  return CC5SpecBlock::GetFeatureById(drawingContainer, tag);
}

// Swaps a leading class id for a readable word and keeps the instance suffix. A class id followed
// by ".3" with the word "Datum" gives "Datum.3"; without a dot the result is just "Datum". A name
// that does not start with the id is copied unchanged.
char* CC5TPSClassIdName(const char* name, const char* classId, const char* word) {
  if (name == nullptr) return nullptr;
  const std::size_t idLength = std::strlen(classId);
  if (std::strlen(name) < idLength || std::memcmp(name, classId, idLength) != 0) return CC5TPSCopyText(name);
  // The last dot starts the suffix, so in a name with several dots everything between the id and
  // the last one is dropped.
  const char* dot = std::strrchr(name, '.');
  const char* suffix = dot != nullptr ? dot : "";
  const std::size_t w = std::strlen(word);
  const std::size_t s = std::strlen(suffix);
  // For "Datum" and ".3" this is 5 + 2 + 1 = 8 bytes. The buffer comes from malloc, so whoever
  // receives it must release it with free and not delete.
  char* out = static_cast<char*>(std::malloc(w + s + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, word, w);
  // Copying s + 1 bytes brings the terminating zero along, also when the suffix is empty.
  std::memcpy(out + w, suffix, s + 1);
  return out;
}

// Reads the first string of a subtext. The caller chooses through `missing` which code stands for
// an absent "TextString" object, as that is an error for some callers only.
int CC5TPSSubtextString(CC5SpecObject* subtext, char** out, int missing) {
  *out = nullptr;
  CC5SpecObject* literal = CC5SpecObject::GetAttributeObject(subtext, "TextString", 0);
  if (literal == nullptr) return missing;
  CC5SpecVal* v = CC5SpecObject::GetLiteralValue(literal);
  if (v == nullptr) return kTPSNoValue;
  // An empty value counts as answered with no text whatever its kind; only a non-empty value of
  // another kind is reported as not being a string list.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString) return v->GetCount() == 0 ? kTPSAnswered : kTPSNotStringList;
  if (v->GetCount() == 0) return kTPSAnswered;
  const char* s = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
  // An empty string leaves *out null, so a caller cannot tell it from an empty list and must
  // accept null together with kTPSAnswered.
  if (s != nullptr && *s != 0) *out = CC5TPSCopyText(s);
  return kTPSAnswered;
}

CC5UserSurface* CC5TPSMakeUserSurface(CC5SpecObject* object, const CC5TPSContext& context) {
  if (object == nullptr) return nullptr;
  return new (std::nothrow) CC5UserSurfaceInside(context.document, object, context.annotationContainer,
                                                 context.productContainer, context.productNode);
}

// The owner of the parameter depends on the annotation container: when it is loaded, the parameter
// belongs to the part and gets the part document; otherwise it gets the product node.
CC5Parameter* CC5TPSMakeParameter(CC5SpecObject* literal, const CC5TPSContext& context) {
  if (literal == nullptr) return nullptr;
  const bool part = CC5SpecBlock::IsLoaded(context.annotationContainer) != 0;
  auto* p = new (std::nothrow) CC5ParameterInside(literal, part ? nullptr : context.productNode, part ? 1 : 0);
  if (p != nullptr && part) p->SetPartDocument(CC5TPSAsPart(context.document));
  return p;
}

// ---- the shared slots 8-22 ----

template <class Base>
CC5TPSDatumBase<Base>::CC5TPSDatumBase(std::int32_t type, int leaderWithoutValue, CC5SpecObject* feature,
                                       const CC5TPSContext& context)
    : m_type(type), m_leaderWithoutValue(leaderWithoutValue), m_feature(feature), m_context(context) {
  // Without a feature neither the helper nor the drawing object is looked up, which is why the
  // methods below test m_app or m_drawing before use.
  if (feature == nullptr) return;
  m_app = new (std::nothrow) CC5TPSAppInside(feature, context.document, context.annotationContainer,
                                             context.drawingContainer, context.docProp, context.productContainer,
                                             context.productNode, context.setFeature);
  m_drawing = CC5TPSResolveDrawingAnnotation(feature, context.drawingContainer);
}

// Only the app helper is owned here. The feature and the drawing object belong to their
// containers, so their pointers are cleared and not deleted.
template <class Base>
CC5TPSDatumBase<Base>::~CC5TPSDatumBase() {
  delete m_app;
  m_app = nullptr;
  m_feature = nullptr;
  m_drawing = nullptr;
}

template <class Base>
int CC5TPSDatumBase<Base>::IsShown(std::int32_t* out) {
  // *out is not written on this path, so the caller must look at the returned code first.
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_drawing);
  return kTPSAnswered;
}

template <class Base>
int CC5TPSDatumBase<Base>::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(m_drawing, out); }

template <class Base>
int CC5TPSDatumBase<Base>::GetTextStyle(CC5TPSTextStyle* out) {
  // The old strings are freed before anything else, so the caller must pass a style whose FontName
  // and Color are null or malloc-allocated; an uninitialised structure would free a wild pointer.
  // Nulling them afterwards lets the same style be reused for several annotations.
  std::free(out->FontName);
  out->FontName = nullptr;
  std::free(out->Color);
  out->Color = nullptr;
  if (m_app == nullptr) return kTPSMissingObject;
  return m_app->GetTextStyle(out, 1);
}

// The defaults are anchor 1, the origin and kind -1, and they are what the caller sees when there
// is no app helper.
template <class Base>
int CC5TPSDatumBase<Base>::GetPositionAndAnchorKind(std::int32_t* anchor, double* x, double* y, std::int32_t* kind) {
  *anchor = 1;
  *x = 0.0;
  *y = 0.0;
  *kind = -1;
  if (m_app == nullptr) return kTPSMissingObject;
  return m_app->GetPositionAndAnchorKind(anchor, x, y, kind);
}

// Unlike GetPositionAndAnchorKind, this sets no default for *anchor; without an app helper the
// caller's value stays as it was.
template <class Base>
int CC5TPSDatumBase<Base>::GetPosition(std::int32_t* anchor, double* x, double* y) {
  *x = 0.0;
  *y = 0.0;
  if (m_app == nullptr) return kTPSMissingObject;
  return m_app->GetPosition(anchor, x, y);
}

template <class Base>
int CC5TPSDatumBase<Base>::GetViewNormal(double* sum, double normal[3]) {
  *sum = 0.0;
  normal[0] = normal[1] = normal[2] = 0.0;
  if (m_app == nullptr) return kTPSMissingObject;
  return m_app->GetViewAxis(sum, normal);
}

template <class Base>
int CC5TPSDatumBase<Base>::GetAngle(double* out) {
  *out = 0.0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  CC5SpecAttribute* angle = CC5SpecObject::FindAttribute(m_drawing, "AnnAngle");
  // No "AnnAngle" attribute means an unrotated annotation, answered as 0.0, whereas an attribute
  // that is present but holds no value is reported as kTPSNoValue.
  if (angle == nullptr) return kTPSAnswered;
  if (CC5SpecAttribute::GetValue(angle) == nullptr) return kTPSNoValue;
  tps::FirstReal(m_drawing, "AnnAngle", out);
  return kTPSAnswered;
}

template <class Base>
int CC5TPSDatumBase<Base>::GetLeaderCount(std::int32_t* out) { return CC5TPSDrawingLeaderCount(m_drawing, out); }

template <class Base>
int CC5TPSDatumBase<Base>::GetLeader(CC5TPSLeader** out, int index) {
  *out = nullptr;
  std::int32_t count = 0;
  // The returned code is ignored on purpose of the range test: if no count is delivered, count
  // keeps its initial 0.
  GetLeaderCount(&count);
  // The index equal to the count passes this test and finds no object (4).
  if (index < 0 || index > count) return kTPSOutOfRange;
  if (m_drawing == nullptr) return kTPSMissingObject;
  CC5SpecAttribute* list = CC5SpecObject::FindAttribute(m_drawing, "LeaderList");
  if (list == nullptr) return kTPSMissingAttribute;
  CC5SpecVal* v = CC5SpecAttribute::GetValue(list);
  // The code for a leader list without a value differs between the annotation types, so each
  // derived class passes its own to the constructor; the simple datum passes kTPSNoValue.
  if (v == nullptr) return m_leaderWithoutValue;
  // The value's kind must be tested before the static_cast below, which does no checking of its
  // own.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || index >= v->GetCount()) return kTPSMissingObject;
  CC5SpecObject* leader = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), index);
  if (leader == nullptr) return kTPSMissingObject;
  CC5TPSReference reference(leader);
  *out = reference.CreateLeader(1, m_app);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

template <class Base>
int CC5TPSDatumBase<Base>::GetView(CC5TPSShape** out) {
  *out = nullptr;
  if (m_app == nullptr) return kTPSMissingObject;
  // The tag is found from the drawing object, but the view itself is looked up in the annotation
  // container, not in the drawing container.
  const std::int32_t tag = m_app->FindViewTag(m_drawing);
  CC5SpecObject* view = CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, tag);
  if (view == nullptr) return kTPSMissingObject;
  *out = AnnotationOf(view, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

template <class Base>
int CC5TPSDatumBase<Base>::GetViewAxis(double out[9]) { return CC5TPSDrawingViewAxis(m_drawing, out); }

template <class Base>
int CC5TPSDatumBase<Base>::GetSurfaceCount(std::int32_t* out, int components) {
  *out = 0;
  if (m_app == nullptr) return kTPSMissingObject;
  // Only the value 1 asks for components; any other value counts user surfaces. A result of -1 is
  // stored in *out as well and turned into kTPSAbsent, so the code must be checked before the
  // count is used.
  const int n = components == 1 ? m_app->CollectComponents() : m_app->CollectUserSurfaces(0);
  *out = n;
  return n == -1 ? kTPSAbsent : kTPSAnswered;
}

template <class Base>
int CC5TPSDatumBase<Base>::GetSurface(int index, CC5UserSurface** out) {
  if (m_app == nullptr) return kTPSMissingObject;
  return m_app->GetUserSurface(index, out, 0);
}

// Goes from the component index to a cell tag, from the tag to a group in the part's feature
// context, and from the group to its child. A document that is not a part has no such context and
// ends with kTPSAbsent.
template <class Base>
int CC5TPSDatumBase<Base>::GetGeometry(int index, CC5Entity** out) {
  *out = nullptr;
  if (m_app == nullptr) return kTPSMissingObject;
  std::int32_t cell = 0;
  // Only construction geometry ends the search here; with any other answer the group lookup goes
  // on with the value in cell.
  if (m_app->GetComponentCellTag(index, &cell) == kTPSConstructionGeometry) return kTPSConstructionGeometry;
  CC5PartInside* part = CC5TPSAsPart(m_context.document);
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  if (context == nullptr) return kTPSAbsent;
  auto* group = dynamic_cast<CC5Group*>(context->FindGroup(cell));
  if (group == nullptr) return kTPSAbsent;
  // The entity is given only when it is unambiguous: a group with no child or with two or more is
  // answered as absent.
  if (group->GetChildCount() == 1) *out = group->GetChild(0);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

template <class Base>
int CC5TPSDatumBase<Base>::GetTextFrameMode(std::int32_t* out) {
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = 0;
  std::int32_t box = 0;
  // Mode 3 becomes 1 and mode 4 becomes 2; every other mode, or no attribute, leaves 0.
  if (tps::FirstInt(m_drawing, "DisplayModeTextBox", &box)) {
    if (box == 3) *out = 1;
    if (box == 4) *out = 2;
  }
  return kTPSAnswered;
}

// The member definitions of the template are in this source file, so each base class needs an
// explicit instantiation here; a new one without it would fail to link.
template class CC5TPSDatumBase<CC5TPSSimpleDatum>;
template class CC5TPSDatumBase<CC5TPSDatumTarget>;

// ---- datum features ----

CC5TPSSimpleDatumInside::CC5TPSSimpleDatumInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                 CC5Object* document, CC5SpecBlock* productContainer,
                                                 CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : CC5TPSDatumBase(kTPSDatum, kTPSNoValue, feature,
                        {annotationContainer, drawingContainer, docProp, document, productContainer, productNode,
                         setFeature}) {}

int CC5TPSSimpleDatumInside::GetType(std::int32_t* out) {
  *out = kTPSDatum;
  return kTPSAnswered;
}

// Builds the display name. A name starting with the first class id and ending in ".2" becomes
// "Datum Feature.2" from release 1100000 on and "Datum.2" before it or without a release; any
// other name is copied as it is.
int CC5TPSSimpleDatumInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_feature);
  if (name == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* release = CC5SpecObject::FindDataBlock(m_feature, "CATIARelease");
  const bool recent =
      CC5SpecDataBlock::GetIntCount(release) >= 1 && CC5SpecDataBlock::GetInt(release, 0) >= kDatumFeatureRelease;
  const std::size_t n = std::strlen(name);
  // The length test must come first, because memcmp reads 32 bytes and a shorter name would be
  // overrun.
  if (n >= 32 && std::memcmp(name, kDatumClassId, 32) == 0) {
    *out = CC5TPSClassIdName(name, kDatumClassId, recent ? "Datum Feature" : "Datum");
  } else if (n >= 32 && std::memcmp(name, kSimpleDatumClassId, 32) == 0) {
    *out = CC5TPSClassIdName(name, kSimpleDatumClassId, recent ? "Datum Feature" : "Simple Datum");
  } else {
    *out = CC5TPSCopyText(name);
  }
  return kTPSAnswered;
}

int CC5TPSSimpleDatumInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSSimpleDatumInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSSimpleDatumInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

int CC5TPSSimpleDatumInside::GetLeaderStd(std::uint8_t* out) { return CC5TPSDrawingLeaderStd(m_drawing, out); }

// Simple datums have no application mode; the out parameter is left unwritten.
int CC5TPSSimpleDatumInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

int CC5TPSSimpleDatumInside::GetLabel(char** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  CC5SpecObject* subtext = CC5SpecObject::GetAttributeObject(m_drawing, "SubtextList", 0);
  // The label is taken from the first subtext only. Here a missing "TextString" is an error, so
  // kTPSMissingObject is passed on as the `missing` code.
  if (subtext == nullptr) return kTPSMissingObject;
  return CC5TPSSubtextString(subtext, out, kTPSMissingObject);
}

int CC5TPSSimpleDatumInside::GetTargetCount(std::int32_t* out) {
  *out = 0;
  CC5SpecDataBlock* targets = CC5SpecObject::FindDataBlock(m_feature, "TargetsBloc");
  if (m_feature == nullptr || targets == nullptr) return kTPSMissingObject;
  *out = CC5SpecDataBlock::GetReferenceCount(targets);
  return kTPSAnswered;
}

int CC5TPSSimpleDatumInside::GetTarget(int index, CC5TPSShape** out) {
  *out = nullptr;
  CC5SpecDataBlock* targets = CC5SpecObject::FindDataBlock(m_feature, "TargetsBloc");
  if (m_feature == nullptr || targets == nullptr) return kTPSMissingObject;
  if (index < 0 || index > CC5SpecDataBlock::GetReferenceCount(targets)) return kTPSOutOfRange;
  CC5SpecObject* target =
      CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(targets, index));
  // A dangling reference is told apart from a target that was found but gave no annotation, which
  // ends with kTPSAbsent below.
  if (target == nullptr) return kTPSMissingObject;
  *out = AnnotationOf(target, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSSimpleDatumInside::GetDimension(CC5TPSShape** out) {
  if (m_context.annotationContainer == nullptr || m_feature == nullptr) return kTPSMissingObject;
  *out = nullptr;
  CC5SpecDataBlock* block = CC5SpecObject::FindDataBlock(m_feature, "DimsVisuBloc");
  // Two block names are accepted; "DimVisuBloc" is read only when "DimsVisuBloc" does not exist,
  // not when that block is merely empty.
  if (block == nullptr) block = CC5SpecObject::FindDataBlock(m_feature, "DimVisuBloc");
  // Having no dimension is a normal answer with a null result. Two references are treated the same
  // way, since neither could be preferred.
  if (block == nullptr || CC5SpecDataBlock::GetReferenceCount(block) != 1) return kTPSAnswered;
  const std::int32_t tag = CC5SpecDataBlock::GetReferenceTag(block, 0);
  if (tag < 1) return kTPSAnswered;
  CC5SpecObject* dimension = CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, tag);
  if (dimension == nullptr) return kTPSMissingObject;
  *out = AnnotationOf(dimension, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

// Decided by the early type of the feature alone; GetSemantic relies on this to choose whether
// there is a semantic object to make.
int CC5TPSSimpleDatumInside::IsSemantic(std::int32_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  *out = tps::SameText(CC5SpecObject::GetEarlyType(m_feature), "CATTPSDatum") ? 1 : 0;
  return kTPSAnswered;
}

int CC5TPSSimpleDatumInside::GetSemantic(CC5TPSSimpleDatumSemantic** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  std::int32_t semantic = 0;
  IsSemantic(&semantic);
  // A non-semantic datum is answered with a null object and not with an error, so callers must
  // test the pointer as well as the code.
  if (semantic == 0) return kTPSAnswered;
  const CC5TPSContext& c = m_context;
  *out = new (std::nothrow) CC5TPSSimpleDatumSemanticInside(m_feature, c.annotationContainer, c.drawingContainer,
                                                            c.docProp, c.document, c.productContainer, c.productNode,
                                                            c.setFeature);
  return kTPSAnswered;
}

// ---- datum semantics ----

CC5TPSSimpleDatumSemanticInside::CC5TPSSimpleDatumSemanticInside(CC5SpecObject* feature,
                                                                 CC5SpecBlock* annotationContainer,
                                                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                                 CC5Object* document, CC5SpecBlock* productContainer,
                                                                 CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  if (feature != nullptr) {
    m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                               productContainer, productNode, setFeature);
    m_drawing = CC5TPSResolveDrawingAnnotation(feature, drawingContainer);
  }
  // This has to follow the creation of m_app, since the family is read through it; with no app the
  // family is 2.
  m_family = CC5TPSStandardFamily(m_app);
  if (m_app != nullptr) m_app->GetStandardVersion(&m_version);
}

CC5TPSSimpleDatumSemanticInside::~CC5TPSSimpleDatumSemanticInside() {
  delete m_app;
  m_app = nullptr;
}

// Checks the surface class of the first "TTRSBloc" reference. A datum without a reference passes.
// If the class found is 4, a test for 4 passes and a test for 12 gives kTPSNotApplicable; without
// a "SurfCan" block the class is 0, so both tests fail.
int CC5TPSSimpleDatumSemanticInside::TTRSClassTest(std::int32_t surfaceClass) const {
  CC5SpecDataBlock* ttrs = CC5SpecObject::FindDataBlock(m_feature, "TTRSBloc");
  if (CC5SpecDataBlock::GetReferenceCount(ttrs) < 1) return kTPSAnswered;
  CC5SpecObject* object =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(ttrs, 0));
  if (object == nullptr) return kTPSAbsent;
  // The surface class a user surface over the object answers: integer 0 of
  // its "SurfCan" block, 0 without one.
  CC5SpecDataBlock* can = CC5SpecObject::FindDataBlock(object, "SurfCan");
  const std::int32_t found = CC5SpecDataBlock::GetIntCount(can) >= 1 ? CC5SpecDataBlock::GetInt(can, 0) : 0;
  return found == surfaceClass ? kTPSAnswered : kTPSNotApplicable;
}

int CC5TPSSimpleDatumSemanticInside::GetLabelParameter(CC5Parameter** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* label = CC5SpecObject::FindDataBlock(m_feature, "LabelBloc");
  if (CC5SpecDataBlock::GetReferenceCount(label) < 1) return kTPSAbsent;
  CC5SpecObject* literal =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(label, 0));
  // The type family is checked before the object is wrapped, so a reference to something other
  // than a literal is answered as absent.
  if (literal == nullptr || CC5SpecObject::GetTypeFamily(literal) != kLiteralFamily) return kTPSAbsent;
  *out = CC5TPSMakeParameter(literal, m_context);
  return kTPSAnswered;
}

// Gives up to two flags with their dimensions, for surface class 4 only. The flags come from
// "DatumTheoExactBloc" and the annotations from "BasicDimBloc"; a flag can be set while its
// dimension is null because no reference exists for it.
int CC5TPSSimpleDatumSemanticInside::GetExactDimensions(std::uint8_t* flag1, CC5TPSShape** dimension1,
                                                        std::uint8_t* flag2, CC5TPSShape** dimension2) {
  *flag1 = 0;
  *dimension1 = nullptr;
  *flag2 = 0;
  *dimension2 = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (!IsIsoFrom3()) return kTPSNotApplicable;
  const int test = TTRSClassTest(4);
  if (test != kTPSAnswered) return test;
  CC5SpecDataBlock* exact = CC5SpecObject::FindDataBlock(m_feature, "DatumTheoExactBloc");
  if (exact == nullptr) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(exact);
  *flag1 = n >= 1 && CC5SpecDataBlock::GetInt(exact, 0) != 0 ? 1 : 0;
  *flag2 = n >= 2 && CC5SpecDataBlock::GetInt(exact, 1) != 0 ? 1 : 0;
  CC5SpecDataBlock* basic = CC5SpecObject::FindDataBlock(m_feature, "BasicDimBloc");
  if (basic == nullptr) return kTPSAnswered;
  const int references = CC5SpecDataBlock::GetReferenceCount(basic);
  if (*flag1 != 0 && references >= 1) {
    CC5SpecObject* o =
        CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(basic, 0));
    if (o == nullptr) return kTPSAbsent;
    *dimension1 = AnnotationOf(o, m_context);
    if (*dimension1 == nullptr) return kTPSAbsent;
  }
  if (*flag2 != 0) {
    // The references are packed, with no slot for a cleared flag. With both flags set the second
    // dimension is reference 1; with only the second flag set it is reference 0.
    const int at = *flag1 != 0 ? 1 : 0;
    if (references <= at) return kTPSAnswered;
    CC5SpecObject* o =
        CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(basic, at));
    if (o == nullptr) return kTPSAbsent;
    *dimension2 = AnnotationOf(o, m_context);
    return *dimension2 != nullptr ? kTPSAnswered : kTPSAbsent;
  }
  return kTPSAnswered;
}

int CC5TPSSimpleDatumSemanticInside::GetExactDimension(std::uint8_t* flag, CC5TPSShape** dimension) {
  *flag = 0;
  *dimension = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (!IsIsoFrom3()) return kTPSNotApplicable;
  CC5SpecDataBlock* exact = CC5SpecObject::FindDataBlock(m_feature, "DatumTheoExactBloc");
  if (exact == nullptr) return kTPSAnswered;
  // Only a positive integer counts here, while GetExactDimensions accepts any non-zero one: -1
  // sets the flag there but not here. There is also no surface class test on this path.
  if (CC5SpecDataBlock::GetIntCount(exact) < 1 || CC5SpecDataBlock::GetInt(exact, 0) <= 0) return kTPSAnswered;
  *flag = 1;
  CC5SpecDataBlock* basic = CC5SpecObject::FindDataBlock(m_feature, "BasicDimBloc");
  if (CC5SpecDataBlock::GetReferenceCount(basic) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(basic, 0));
  if (o == nullptr) return kTPSAbsent;
  *dimension = AnnotationOf(o, m_context);
  return *dimension != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSSimpleDatumSemanticInside::GetCFSurface(CC5UserSurface** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (!IsIsoFrom3()) return kTPSNotApplicable;
  CC5SpecDataBlock* cf = CC5SpecObject::FindDataBlock(m_feature, "DatumCFBloc");
  if (cf == nullptr) return kTPSAnswered;
  // An explicit 0 switches the surface off even if a reference exists. A block without integers is
  // not switched off and goes on to its reference.
  if (CC5SpecDataBlock::GetIntCount(cf) >= 1 && CC5SpecDataBlock::GetInt(cf, 0) == 0) return kTPSAnswered;
  if (CC5SpecDataBlock::GetReferenceCount(cf) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(cf, 0));
  if (o == nullptr) return kTPSAbsent;
  *out = CC5TPSMakeUserSurface(o, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSSimpleDatumSemanticInside::GetProjectedExtension(std::uint8_t* flag1, std::uint8_t* flag2,
                                                           CC5ObjectCollection** out) {
  *flag1 = 0;
  *flag2 = 0;
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (!IsIsoFrom3()) return kTPSNotApplicable;
  CC5SpecDataBlock* ext = CC5SpecObject::FindDataBlock(m_feature, "DatumProjExtBloc");
  if (ext == nullptr) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(ext);
  *flag1 = n >= 1 && CC5SpecDataBlock::GetInt(ext, 0) != 0 ? 1 : 0;
  *flag2 = n >= 2 && CC5SpecDataBlock::GetInt(ext, 1) != 0 ? 1 : 0;
  const int references = CC5SpecDataBlock::GetReferenceCount(ext);
  // The annotations depend on the first flag alone; the second is reported but does not lead to a
  // collection.
  if (*flag1 == 0 || references < 1) return kTPSAnswered;
  // Every reference must give an annotation; one that does not ends with 0
  // and releases what was made.
  std::vector<CC5TPSShape*> made;
  made.reserve(static_cast<std::size_t>(references));
  // Until a collection exists, the shapes in `made` are owned here, so each early exit after this
  // point has to call this.
  auto release = [&made]() {
    for (CC5TPSShape* s : made) delete s;
  };
  for (int i = 0; i < references; ++i) {
    CC5SpecObject* o =
        CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(ext, i));
    CC5TPSShape* shape = o != nullptr ? AnnotationOf(o, m_context) : nullptr;
    if (shape == nullptr) {
      release();
      return kTPSAbsent;
    }
    made.push_back(shape);
  }
  auto** array = new (std::nothrow) CC5Object*[made.size()];
  if (array == nullptr) {
    release();
    return kTPSAnswered;
  }
  // The pointers are converted one by one because the array holds CC5Object pointers; a raw memory
  // copy would skip any base class adjustment.
  for (std::size_t i = 0; i < made.size(); ++i) array[i] = made[i];
  *out = new (std::nothrow) CC5ObjectCollectionInside(static_cast<int>(made.size()), array);
  // When the allocation fails the collection's constructor never runs, so the shapes and the array
  // are still owned here and both are released. The answer is then kTPSAnswered with a null
  // collection.
  if (*out == nullptr) {
    release();
    delete[] array;
  }
  return kTPSAnswered;
}

// The surface is made over the referenced TTRS object itself; its "RepresentedTTRS" block only
// decides whether there is one to give. Anything missing on the way is a normal answer with null.
int CC5TPSSimpleDatumSemanticInside::GetRepresentedSurface(CC5UserSurface** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* ttrs = CC5SpecObject::FindDataBlock(m_feature, "TTRSBloc");
  if (CC5SpecDataBlock::GetReferenceCount(ttrs) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(ttrs, 0));
  if (o == nullptr) return kTPSAnswered;
  if (CC5SpecDataBlock::GetReferenceCount(CC5SpecObject::FindDataBlock(o, "RepresentedTTRS")) < 1) {
    return kTPSAnswered;
  }
  *out = CC5TPSMakeUserSurface(o, m_context);
  return kTPSAnswered;
}

int CC5TPSSimpleDatumSemanticInside::GetTextVisu(std::int32_t* mode, CC5TPSShape** out) {
  // The outputs are reset only after this test, so with a null feature they keep the caller's
  // values.
  if (m_feature == nullptr) return kTPSAbsent;
  *mode = 0;
  *out = nullptr;
  if (!IsIsoFrom3()) return kTPSNotApplicable;
  // Applies to surface class 12 only; the code of a failed test is passed on unchanged.
  const int test = TTRSClassTest(12);
  if (test != kTPSAnswered) return test;
  CC5SpecDataBlock* visu = CC5SpecObject::FindDataBlock(m_feature, "TextVisuBloc");
  if (visu == nullptr) return kTPSAnswered;
  // The mode is 2 for "MD", 3 for "LD", 1 for any other string and 0 when the block holds no
  // string.
  if (CC5SpecDataBlock::GetStringCount(visu) >= 1) {
    const char* s = CC5SpecDataBlock::GetString(visu, 0);
    *mode = tps::SameText(s, "MD") ? 2 : tps::SameText(s, "LD") ? 3 : 1;
  }
  if (CC5SpecDataBlock::GetReferenceCount(visu) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(visu, 0));
  if (o == nullptr) return kTPSAbsent;
  *out = AnnotationOf(o, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSSimpleDatumSemanticInside::GetDatumType(std::int32_t* out) {
  if (m_feature == nullptr) return kTPSAbsent;
  *out = 0;
  CC5SpecDataBlock* type = CC5SpecObject::FindDataBlock(m_feature, "DatumType");
  if (CC5SpecDataBlock::GetIntCount(type) < 1) return kTPSAnswered;
  // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295 and fails v <=
  // 3, as does 4, so both give 0, while 0 to 3 pass through.
  const auto v = static_cast<std::uint32_t>(CC5SpecDataBlock::GetInt(type, 0));
  if (v <= 3) *out = static_cast<std::int32_t>(v);
  return kTPSAnswered;
}

// Unlike GetTextVisu, this tests neither the standard nor the surface class; a datum without the
// reference is answered with null.
int CC5TPSSimpleDatumSemanticInside::GetTargetTextVisu(CC5TPSShape** out) {
  if (m_feature == nullptr) return kTPSAbsent;
  *out = nullptr;
  CC5SpecDataBlock* visu = CC5SpecObject::FindDataBlock(m_feature, "TextVisuDatumTargetBloc");
  if (CC5SpecDataBlock::GetReferenceCount(visu) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(visu, 0));
  if (o == nullptr) return kTPSAbsent;
  *out = AnnotationOf(o, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}
