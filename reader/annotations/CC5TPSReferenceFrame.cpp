/*
 * Reads a datum reference frame from the data blocks of its feature, in three layers. The frame
 * object answers name and box texts and creates a semantics object; that one splits the frame into
 * up to three compartments when it is constructed, and hands out an elements object per
 * compartment. Each elements object carries a range of element positions, from which datums,
 * degrees of freedom and a flag are looked up. The standard family, taken once from the app
 * object, decides which blocks apply: collection codes are read for family 1, freedoms and flags
 * for family 2.
 */
#include "reader/annotations/CC5TPSReferenceFrameInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSDRFDatumInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/TPSAttributes.h"

namespace {

// GetName compares exactly 32 characters, the length of this id, and spells that number out in its
// test; the two must change together.
constexpr const char* kFrameClassId = "335352e6432a11d3a92d006094b99c4b";
constexpr std::int32_t kLastOldRelease = 52402;
// Counts and element positions are stored as std::int16_t, so values are checked against these
// limits before they are narrowed.
constexpr std::int32_t kMax16 = 32767;
constexpr std::int32_t kMin16 = -32768;

}  // namespace

CC5TPSReferenceFrameInside::CC5TPSReferenceFrameInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                                       CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                       CC5Object* document, CC5SpecBlock* productContainer,
                                                       CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // Without a feature no app object is made and m_app stays null.
  if (feature == nullptr) return;
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, setFeature);
}

CC5TPSReferenceFrameInside::~CC5TPSReferenceFrameInside() {
  // The frame owns its app object but not the feature. Copying is deleted in the class, which
  // keeps two frames from deleting the same app.
  delete m_app;
  m_app = nullptr;
}

int CC5TPSReferenceFrameInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSReferenceFrameInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_feature);
  if (name == nullptr) return kTPSMissingObject;
  // The length test keeps memcmp within the name. Only the first 32 characters have to match, so
  // an id followed by a suffix is still replaced, and any other name is returned as a copy.
  if (std::strlen(name) < 32 || std::memcmp(name, kFrameClassId, 32) != 0) {
    *out = CC5TPSCopyText(name);
    return kTPSAnswered;
  }
  CC5SpecDataBlock* release = CC5SpecObject::FindDataBlock(m_feature, "CATIARelease");
  const char* word = nullptr;
  // The limit is inclusive: release 52402 gets the old wording and 52403 the newer one. A block
  // without integers is treated like a newer release.
  if (CC5SpecDataBlock::GetIntCount(release) >= 1 && CC5SpecDataBlock::GetInt(release, 0) <= kLastOldRelease) {
    word = "Datum Reference Frame";
  } else {
    word = CC5TPSStandardFamily(m_app) == 1 ? "Datum system" : "Datum reference frame";
  }
  *out = CC5TPSClassIdName(name, kFrameClassId, word);
  return kTPSAnswered;
}

int CC5TPSReferenceFrameInside::GetAssocPos(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSReferenceFrameInside::GetAssocOri(CC5TPSShape** out) {
  *out = nullptr;
  return kTPSNotApplicable;
}

int CC5TPSReferenceFrameInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

// Leaves out untouched, as does GetApplicationMode, whereas GetAssocPos and GetAssocOri set it to
// null. Callers must look at the status before reading it.
int CC5TPSReferenceFrameInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSReferenceFrameInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) {
  return kTPSNotApplicable;
}

// Fills in one text for each of the first three references of "FrameBoxBloc". A null entry in an
// answered query means that box has no text; the others are malloc copies to be released with
// std::free.
int CC5TPSReferenceFrameInside::GetFrameBoxTexts(char* texts[3]) {
  texts[0] = texts[1] = texts[2] = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* box = CC5SpecObject::FindDataBlock(m_feature, "FrameBoxBloc");
  if (box == nullptr) return kTPSAnswered;
  for (int k = 0; k < 3; ++k) {
    CC5SpecObject* literal =
        CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(box, k));
    // An unresolved reference ends the reading without an error. If the second one fails, texts[0]
    // is kept and texts[2] stays null even if its literal exists.
    if (literal == nullptr) return kTPSAnswered;
    CC5SpecVal* v = CC5SpecObject::GetLiteralValue(literal);
    int status = kTPSAnswered;
    if (v == nullptr) {
      status = kTPSNoValue;
    } else if (CC5SpecVal::GetKind(v) != kCC5SpecValString) {
      // A value of another kind is tolerated as long as it is empty; with elements in it, the
      // whole query fails.
      if (v->GetCount() != 0) status = kTPSNotStringList;
    } else if (v->GetCount() > 0) {
      const char* s = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
      // An empty string is reported as null, the same as a box without a value in its list.
      if (s != nullptr && *s != 0) texts[k] = CC5TPSCopyText(s);
    }
    if (status != kTPSAnswered) {
      // A failed query hands out no texts.
      for (int j = 0; j < k; ++j) {
        std::free(texts[j]);
        texts[j] = nullptr;
      }
      return status;
    }
  }
  return kTPSAnswered;
}

int CC5TPSReferenceFrameInside::GetSemantic(CC5TPSDRFSemantic** out) {
  const CC5TPSContext& c = m_context;
  *out = new (std::nothrow) CC5TPSDRFSemanticInside(m_feature, c.annotationContainer, c.drawingContainer, c.docProp,
                                                    c.document, c.productContainer, c.productNode, c.setFeature);
  return kTPSAnswered;
}

// ---- the frame's semantics ----

CC5TPSDRFSemanticInside::CC5TPSDRFSemanticInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                 CC5Object* document, CC5SpecBlock* productContainer,
                                                 CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  if (feature != nullptr) {
    m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                               productContainer, productNode, setFeature);
  }
  // Must come after m_app is set, since the layout step asks it for the standard family. The
  // status is not kept; after a bad layout the sizes counted so far remain in use.
  ReadFrameLayout();
}

CC5TPSDRFSemanticInside::~CC5TPSDRFSemanticInside() {
  delete m_app;
  m_app = nullptr;
}

// Integers 2, 1, 2 give the sizes 2, 2, 0: the first two fill compartment 0, the 1 moves on, and
// the last 2 plus the closing element fill compartment 1. A block with no integers gives 1, 0, 0,
// and a missing block leaves all three at 0.
int CC5TPSDRFSemanticInside::ReadFrameLayout() {
  m_family = static_cast<std::int16_t>(CC5TPSStandardFamily(m_app));
  m_sizes[0] = m_sizes[1] = m_sizes[2] = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* frame = CC5SpecObject::FindDataBlock(m_feature, "FrameBloc");
  if (frame == nullptr) return kTPSAnswered;
  int k = 0;
  const int n = CC5SpecDataBlock::GetIntCount(frame);
  for (int i = 0; i < n; ++i) {
    const std::int32_t v = CC5SpecDataBlock::GetInt(frame, i);
    if (v != 1 && v != 2) return kTPSAbsent;
    // A compartment of more elements than 16 bits count is refused.
    if (m_sizes[k] >= kMax16) return kTPSAbsent;
    ++m_sizes[k];
    // A third 1 would move to a fourth compartment. Returning at once keeps k from indexing past
    // m_sizes.
    if (v == 1 && ++k == 3) return kTPSAbsent;
  }
  if (m_sizes[k] >= kMax16) return kTPSAbsent;
  // The integers stand between elements, so n of them describe n + 1 elements and the last one is
  // added here.
  ++m_sizes[k];
  return kTPSAnswered;
}

// Walks the codes before the range to find its base, then copies the codes inside it. Negative
// codes open collections and positive ones close them, by their magnitude: with -1, 0, 1 ahead of
// the range, one is opened and one closed, so base is 1. With only -1, 0 ahead the range would
// start inside an open collection and is refused.
int CC5TPSDRFSemanticInside::ReadCollections(DRFDatumRange* range) const {
  range->base = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* collections = CC5SpecObject::FindDataBlock(m_feature, "DRFCollectionsBloc");
  // Other families, and frames without the block, keep base 0 and leave the codes as they were.
  if (collections == nullptr || m_family != 1) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(collections);
  std::int32_t open = 0, close = 0;
  for (int i = 0; i < range->first && i < n; ++i) {
    const std::int32_t v = CC5SpecDataBlock::GetInt(collections, i);
    if (v < kMin16 || v > kMax16) return kTPSAbsent;
    if (v < 0) open -= v;
    if (v > 0) close += v;
    // Checked at each step so that the sums stay small and close still fits the 16-bit base.
    if (open > kMax16 || close > kMax16) return kTPSAbsent;
  }
  if (open != close) return kTPSAbsent;
  range->base = static_cast<std::int16_t>(close);
  range->codes.clear();
  // The range includes its last element. A block shorter than the range yields fewer codes than
  // elements, so codes.size() may be smaller than the range.
  for (int i = range->first; i <= range->last && i < n; ++i) {
    const std::int32_t v = CC5SpecDataBlock::GetInt(collections, i);
    if (v < kMin16 || v > kMax16) return kTPSAbsent;
    range->codes.push_back(static_cast<std::int16_t>(v));
  }
  return kTPSAnswered;
}

// Turns a compartment into positions counted over the whole frame. With sizes 2, 1, 0, compartment
// 1 covers first 2 to last 2, and compartment 2 is answered with null.
int CC5TPSDRFSemanticInside::Elements(int compartment, CC5TPSDRFElements** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  if (m_sizes[compartment] < 1) return kTPSAnswered;
  std::int32_t first = 0;
  for (int k = 0; k < compartment; ++k) first += m_sizes[k];
  const std::int32_t last = first + m_sizes[compartment] - 1;
  // Each size fits 16 bits but their sum may not. Since first is never above last here, this one
  // test covers both casts below.
  if (last > kMax16) return kTPSAbsent;
  DRFDatumRange range;
  range.index = static_cast<std::int16_t>(compartment);
  range.first = static_cast<std::int16_t>(first);
  range.last = static_cast<std::int16_t>(last);
  range.family = m_family;
  if (ReadCollections(&range) != kTPSAnswered) return kTPSAbsent;
  const CC5TPSContext& c = m_context;
  *out = new (std::nothrow) CC5TPSDRFElementsInside(m_feature, range, c.annotationContainer, c.drawingContainer,
                                                    c.docProp, c.document, c.productContainer, c.productNode,
                                                    c.setFeature);
  return kTPSAnswered;
}

int CC5TPSDRFSemanticInside::GetPrimaryElements(CC5TPSDRFElements** out) { return Elements(0, out); }
int CC5TPSDRFSemanticInside::GetSecondaryElements(CC5TPSDRFElements** out) { return Elements(1, out); }
int CC5TPSDRFSemanticInside::GetTertiaryElements(CC5TPSDRFElements** out) { return Elements(2, out); }

int CC5TPSDRFSemanticInside::GetSurface(CC5UserSurface** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* drf = CC5SpecObject::FindDataBlock(m_feature, "DRFBloc");
  // A frame with no reference, or with one that does not resolve, is answered with a null surface
  // rather than an error.
  if (CC5SpecDataBlock::GetReferenceCount(drf) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(drf, 0));
  if (o == nullptr) return kTPSAnswered;
  *out = CC5TPSMakeUserSurface(o, m_context);
  return kTPSAnswered;
}

// ---- a compartment ----

CC5TPSDRFElementsInside::CC5TPSDRFElementsInside(CC5SpecObject* feature, const DRFDatumRange& range,
                                                 CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                                                 CC5DocProp* docProp, CC5Object* document,
                                                 CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                                 CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature},
      m_range(range) {}

int CC5TPSDRFElementsInside::GetDatums(CC5ObjectCollection** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  const CC5TPSContext& c = m_context;
  return CC5BuildDRFDatums(m_feature, m_range, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                           c.productContainer, c.productNode, c.setFeature, out);
}

int CC5TPSDRFElementsInside::GetDegreesOfFreedom(std::uint8_t out[6]) {
  // Cleared before any return, so the caller gets six defined values even when the status is not
  // kTPSAnswered.
  for (int k = 0; k < 6; ++k) out[k] = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  if (m_range.family != 2) return kTPSNotApplicable;
  CC5SpecDataBlock* dof = CC5SpecObject::FindDataBlock(m_feature, "DRFDOFBloc");
  if (dof == nullptr) return kTPSAnswered;
  // A block with too few integers for this compartment leaves all six at 0 and still counts as
  // answered.
  if (m_range.index >= 0 && CC5SpecDataBlock::GetIntCount(dof) > m_range.index) {
    const auto bits = static_cast<std::uint32_t>(CC5SpecDataBlock::GetInt(dof, m_range.index));
    // Bit k goes to out[k]: a stored 5, binary 101, sets out[0] and out[2].
    for (int k = 0; k < 6; ++k) out[k] = (bits >> k) & 1u;
  }
  return kTPSAnswered;
}

// The flag is taken from the last three integers of "DRFBloc", one per compartment, so the range's
// index must be 0 to 2. With 7 integers, compartment 1 reads the one at position 5.
int CC5TPSDRFElementsInside::GetCompartmentFlag(std::uint8_t* out) {
  *out = 0;
  if (m_feature == nullptr) return kTPSAbsent;
  if (m_range.family != 2) return kTPSNotApplicable;
  CC5SpecDataBlock* drf = CC5SpecObject::FindDataBlock(m_feature, "DRFBloc");
  if (drf == nullptr) return kTPSAnswered;
  CC5SpecDataBlock* frame = CC5SpecObject::FindDataBlock(m_feature, "FrameBloc");
  // Needed for its reference count below. Its absence is reported as kTPSAbsent, while a missing
  // "DRFBloc" is answered with 0.
  if (frame == nullptr) return kTPSAbsent;
  const int m = CC5SpecDataBlock::GetReferenceCount(frame);
  const int n = CC5SpecDataBlock::GetIntCount(drf);
  // The three flags count as present only if the block has at least 3 integers more than the frame
  // has references. With 4 references, 6 integers give 0 and 7 are enough.
  if (n < m + 3) return kTPSAnswered;
  *out = CC5SpecDataBlock::GetInt(drf, n - 3 + m_range.index) != 0 ? 1 : 0;
  return kTPSAnswered;
}
