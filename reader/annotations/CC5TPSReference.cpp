/*
 * Decides which annotation kind a spec feature is and builds the matching reader object.
 * Classification yields a type code from the feature's name, its construction-geometry codes or
 * its early type; a switch turns that code into a maker function, and the maker passes the set's
 * context on to the constructor. Leaders take a separate path because they need an app object
 * instead of the context. Failures along the way come back as null pointers. Two helpers at the
 * end produce malloc-allocated text for the names the readers return.
 */
#include "reader/annotations/CC5TPSReference.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSConstructionGeometryInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSDatumTargetInside.h"
#include "reader/annotations/CC5TPSFlagNoteInside.h"
#include "reader/annotations/CC5TPSGeometricToleranceInside.h"
#include "reader/annotations/CC5TPSRoughnessInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReferenceFrameInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"
#include "reader/annotations/CC5TPSWeldInside.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Early types in the order they are compared, with their codes.
struct EarlyType {
  const char* name;
  int code;
};
// Matched by exact, case-sensitive comparison, so an early type that merely starts with one of
// these names is not recognised. Several names may share a code: the three tolerance entries all
// give kTPSGeometricTolerance, and later steps no longer see which of them it was.
constexpr EarlyType kEarlyTypes[] = {
    {"CATTPSSet", kTPSSet},
    {"CATTPSView", kTPSView},
    {"CATTPSText", kTPSText},
    {"CATTPSFlagNote", kTPSFlagNote},
    {"CATTPSNonSemanticGDT", kTPSGeometricTolerance},
    {"CATTPSToleranceWithDRF", kTPSGeometricTolerance},
    {"CATTPSToleranceWithoutDRF", kTPSGeometricTolerance},
    {"CATTPSRoughness", kTPSRoughness},
    {"CATTPSDatum", kTPSDatum},
    {"CATTPSNonSemanticDatum", kTPSDatum},
    {"CATTPSTarget", kTPSDatumTarget},
    {"CATTPSNonSemanticTarget", kTPSDatumTarget},
    {"CATTPSReferenceFrame", kTPSReferenceFrame},
    {"CATTPSDimension", kTPSDimension},
    {"CATTPSNonSemanticDimension", kTPSDimension},
    {"CATTPSBasicDim", kTPSDimension},
    {"CATTPSCoordDim", kTPSCoordDimension},
    {"CATTPSWeld", kTPSWeld},
    {"CATTPSCapture", kTPSCapture},
};

constexpr int kConstructionFamily = 34;

// A null on either side counts as different, so a feature without a name fails the test instead of
// reaching strcmp.
bool Same(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// The tests run from name to construction geometry to early type, and the first hit wins. A
// feature named "DrwLeader" is therefore a leader even if its early type is also in the table.
int Classify(const CC5SpecObject* f, bool constructionGeometry) {
  if (f == nullptr) return kTPSNone;
  if (Same(CC5SpecObject::GetName(f), "DrwLeader")) return kTPSLeader;
  // With the flag off, a construction plane or cylinder goes on to the early type lookup and ends
  // as kTPSNone unless that lookup finds it.
  if (constructionGeometry && CC5SpecObject::GetRecordKind(f) == 0 &&
      CC5SpecObject::GetTypeFamily(f) == kConstructionFamily) {
    // Codes other than 15 and 22 do not end the search; the early type may still classify the
    // feature.
    const int code = CC5SpecObject::GetTypeCode(f);
    if (code == 15) return kTPSConstructionPlane;
    if (code == 22) return kTPSConstructionCylinder;
  }
  const char* early = CC5SpecObject::GetEarlyType(f);
  if (early == nullptr) return kTPSNone;
  for (const EarlyType& e : kEarlyTypes) {
    if (std::strcmp(e.name, early) == 0) return e.code;
  }
  return kTPSNone;
}

// The makers share one signature so that CC5TPSFindKindMaker can return any of them. Allocation is
// nothrow, so running out of memory gives null rather than an exception.
CC5TPSShape* MakeView(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSProjectedViewInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                      c.document, c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeText(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSTextInside(f, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                                             c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeFlagNote(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSFlagNoteInside(f, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                                                 c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeDatum(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSSimpleDatumInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                    c.document, c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeDatumTarget(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSDatumTargetInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                    c.document, c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeReferenceFrame(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSReferenceFrameInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                       c.document, c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeCylinder(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSCGExtendedCylinderInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                           c.document, c.productContainer, c.productNode,
                                                           c.setFeature);
}
// The plane's constructor takes no set feature, so c.setFeature is dropped here, unlike in the
// other makers of this group.
CC5TPSShape* MakePlane(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSCGPlaneInside(f, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                                                c.productContainer, c.productNode);
}

// Serves every early type mapped to kTPSDimension, so a "CATTPSBasicDim" and a
// "CATTPSNonSemanticDimension" both become a linear dimension object. Only "CATTPSCoordDim" has a
// class of its own.
CC5TPSShape* MakeDimension(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSLinearDimensionInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                        c.document, c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeCoordDimension(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSCoordDimensionInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                       c.document, c.productContainer, c.productNode, c.setFeature);
}
CC5TPSShape* MakeTolerance(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSGeometricToleranceInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                           c.document, c.productContainer, c.productNode,
                                                           c.setFeature);
}
CC5TPSShape* MakeRoughness(CC5SpecObject* f, const CC5TPSContext& c) {
  return new (std::nothrow) CC5TPSRoughnessInside(f, c.annotationContainer, c.drawingContainer, c.docProp,
                                                  c.document, c.productContainer, c.productNode, c.setFeature);
}

}  // namespace

int CC5GetTPSTypeCode(const CC5SpecObject* feature) { return Classify(feature, true); }
int CC5GetTPSViewMemberTypeCode(const CC5SpecObject* feature) { return Classify(feature, false); }

// A new kind needs a way to be recognised in Classify, a case here, and a code inside the range
// that CreateAnnotation accepts. Sets and leaders have no case and yield null.
CC5TPSKindMaker CC5TPSFindKindMaker(int type) {
  switch (type) {
    case kTPSView:
      return MakeView;
    case kTPSText:
      return MakeText;
    case kTPSFlagNote:
      return MakeFlagNote;
    case kTPSDatum:
      return MakeDatum;
    case kTPSDatumTarget:
      return MakeDatumTarget;
    case kTPSReferenceFrame:
      return MakeReferenceFrame;
    case kTPSConstructionCylinder:
      return MakeCylinder;
    case kTPSConstructionPlane:
      return MakePlane;
    case kTPSDimension:
      return MakeDimension;
    case kTPSCoordDimension:
      return MakeCoordDimension;
    case kTPSGeometricTolerance:
      return MakeTolerance;
    case kTPSRoughness:
      return MakeRoughness;
    case kTPSWeld:
      return CC5TPSMakeWeld;
    case kTPSCapture:
      return CC5TPSMakeCapture;
    default:
      // Flag notes, datums, targets, frames, tolerances, roughness,
      // dimensions, welds and captures come with their own readers.
      return nullptr;
  }
}

CC5TPSShape* CC5TPSReference::CreateAnnotation(CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                                               CC5DocProp* docProp, CC5Object* document,
                                               CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                               CC5SpecObject* setFeature) {
  // These four are required. The product container, product node and set feature may be null and
  // are passed on as they are.
  if (annotationContainer == nullptr || drawingContainer == nullptr || docProp == nullptr || document == nullptr) {
    return nullptr;
  }
  // The maker receives this member by reference, and CC5TPSCreateAnnotation deletes the whole
  // reference right after the call. A maker must therefore copy the pointers it needs and not keep
  // the address of the context.
  m_context = {annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature};
  if (m_feature == nullptr) return nullptr;
  const int t = CC5GetTPSTypeCode(m_feature);
  // Relies on the numeric order of the type codes: a kind numbered above kTPSConstructionPlane is
  // refused here even if it has a maker.
  if (t <= kTPSSet || t == kTPSLeader || t > kTPSConstructionPlane) return nullptr;
  const CC5TPSKindMaker make = CC5TPSFindKindMaker(t);
  return make != nullptr ? make(m_feature, m_context) : nullptr;
}

// Does not read m_context, so it works without an earlier CreateAnnotation call. The app pointer
// goes to the leader unchecked.
CC5TPSLeaderInside* CC5TPSReference::CreateLeader(int /*ignored*/, CC5TPSAppInside* app) {
  if (m_feature == nullptr || CC5GetTPSTypeCode(m_feature) != kTPSLeader) return nullptr;
  return new (std::nothrow) CC5TPSLeaderInside(m_feature, app);
}

CC5TPSShape* CC5TPSCreateAnnotation(CC5SpecObject* feature, const CC5TPSContext& context) {
  CC5TPSReference* reference = new (std::nothrow) CC5TPSReference(feature);
  if (reference == nullptr) return nullptr;
  CC5TPSShape* shape = reference->CreateAnnotation(context);
  // Only the wrapper goes; the shape is a separate allocation that now belongs to the caller.
  delete reference;
  return shape;
}

// The copy comes from malloc and has to be released with std::free, not delete. An empty text
// gives a one-byte empty copy, while null means a null input or a failed allocation.
char* CC5TPSCopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

// Swaps a class id at the front of a name for a readable word and keeps the suffix. With class id
// "abc" and word "View", "abc.3" becomes "View.3" and "abc" becomes "View", while "abcd.3" is
// copied unchanged because its base has 4 characters, not 3.
char* CC5TPSDisplayName(const char* name, const char* classId, const char* word) {
  if (name == nullptr) return nullptr;
  // The last dot splits the name, so "abc.1.2" has the base "abc.1" and does not match the class
  // id "abc".
  const char* dot = std::strrchr(name, '.');
  const std::size_t base = dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  // Comparing lengths first keeps memcmp inside both strings and rules out a match on a mere
  // prefix.
  if (classId == nullptr || word == nullptr || base != std::strlen(classId) ||
      std::memcmp(name, classId, base) != 0) {
    return CC5TPSCopyText(name);
  }
  const char* suffix = dot != nullptr ? dot : "";
  const std::size_t w = std::strlen(word);
  const std::size_t s = std::strlen(suffix);
  char* out = static_cast<char*>(std::malloc(w + s + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, word, w);
  // Copying s + 1 bytes brings the terminator along, even when the suffix is empty.
  std::memcpy(out + w, suffix, s + 1);
  return out;
}
