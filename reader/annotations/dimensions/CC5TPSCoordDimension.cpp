/*
 * Implements the coordinate dimension on top of the shared CC5TPSDimensionCommon member. The
 * constructor passes the feature and its context to that member, then resolves the drawing
 * annotation through the feature's "AnnotBloc". Texts, angle and leaders are read from that
 * drawing annotation, while position and text style go through the application object. Either of
 * the two can be null, so the queries test what they need and answer with a status.
 */
#include <cstdlib>
#include <cstring>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"

namespace {

// CC5DimDisplayName compares 32 characters of the id, so a row added here needs an id of that full
// length.
const CC5DimDisplayNameRow kCoordNames[] = {{"ea0e21c47f38456da94cb0c32cd3cead", "Coordinate Dimension"}};

}  // namespace

CC5TPSCoordDimensionInside::CC5TPSCoordDimensionInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                                       CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                       CC5Object* document, CC5SpecBlock* productContainer,
                                                       CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_common(feature, {annotationContainer, drawingContainer, docProp, document, productContainer, productNode,
                         setFeature}) {
  // On each early return of the constructor the drawing annotation is not set, and the queries
  // that need it answer kTPSMissingObject.
  if (feature == nullptr) return;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return;
  // The link is used only when it is the single one; otherwise tag 0 is looked up.
  const std::int32_t tag =
      CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  m_common.drawing = CC5SpecBlock::GetFeatureById(drawingContainer, tag);
}

int CC5TPSCoordDimensionInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSCoordDimensionInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_common.feature);
  if (name == nullptr) return kTPSMissingObject;
  *out = CC5DimDisplayName(name, kCoordNames, 1);
  return kTPSAnswered;
}

// Leaves the output untouched, so callers must go by the status; GetApplicationMode does the same.
int CC5TPSCoordDimensionInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSCoordDimensionInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) {
  return kTPSNotApplicable;
}

int CC5TPSCoordDimensionInside::GetDimensionKind(std::int32_t* out) {
  *out = 0;
  const char* early = CC5SpecObject::GetEarlyType(m_common.feature);
  if (early == nullptr) return kTPSMissingObject;
  // The early type must match exactly. Another type gives kTPSAbsent with a kind of 0.
  if (std::strcmp(early, "CATTPSCoordDim") != 0) return kTPSAbsent;
  *out = 3;
  return kTPSAnswered;
}

int CC5TPSCoordDimensionInside::GetDimensionBlocFlag(std::uint8_t* out) {
  *out = 0;
  return kTPSAnswered;
}

// Follows "TextString" of the subtext to its literal and takes a copy of the first string. The
// caller of GetTexts owns that copy and releases it with free.
void CC5TPSCoordDimensionInside::ReadSubtext(const CC5SpecObject* subtext, char** out) {
  CC5SpecObject* literal = CC5SpecObject::GetAttributeObject(subtext, "TextString", 0);
  CC5SpecVal* value = CC5SpecObject::GetLiteralValue(literal);
  if (CC5SpecVal::GetKind(value) != kCC5SpecValString || value->GetCount() == 0) return;
  char* copy = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(value), 0);
  if (copy == nullptr) return;
  // The old text is freed only once the new copy exists, so a failed read keeps what *out held.
  std::free(*out);
  *out = copy;
}

int CC5TPSCoordDimensionInside::GetTexts(char** first, char** second, char** third) {
  *first = *second = *third = nullptr;
  CC5SpecObject* drawing = m_common.drawing;
  if (drawing == nullptr) return kTPSMissingObject;
  char** outs[3] = {first, second, third};
  // Position i of "SubtextList" fills output i. A missing subtext leaves its own output null and
  // does not stop the others, so kTPSAnswered does not mean that all three texts are set.
  for (int i = 0; i < 3; ++i) {
    CC5SpecObject* subtext = CC5SpecObject::GetAttributeObject(drawing, "SubtextList", i);
    if (subtext != nullptr) ReadSubtext(subtext, outs[i]);
  }
  return kTPSAnswered;
}

int CC5TPSCoordDimensionInside::GetAnchorPosition(std::int32_t* anchor, double position[2]) {
  *anchor = 1;
  position[0] = position[1] = 0.0;
  if (m_common.app == nullptr) return kTPSMissingObject;
  return m_common.app->GetPosition(anchor, &position[0], &position[1]);
}

int CC5TPSCoordDimensionInside::GetAngle(double* out) {
  *out = 0.0;
  if (m_common.drawing == nullptr) return kTPSMissingObject;
  // The result of the read is not tested: a drawing annotation without "AnnAngle" is answered too.
  tps::FirstReal(m_common.drawing, "AnnAngle", out);
  return kTPSAnswered;
}

int CC5TPSCoordDimensionInside::GetTextStyle(CC5TPSTextStyle* out) {
  // The font name is released before anything else, so on entry it must be null or a malloc text.
  // This lets a caller reuse one style object for several calls, but the previous font name is
  // lost even when the query fails.
  std::free(out->FontName);
  out->FontName = nullptr;
  if (m_common.drawing == nullptr || m_common.app == nullptr) return kTPSMissingObject;
  return m_common.app->GetTextStyle(out, 0);
}

int CC5TPSCoordDimensionInside::GetLeaderCount(std::int32_t* out) {
  *out = 0;
  if (m_common.drawing == nullptr) return kTPSMissingObject;
  CC5SpecVal* v = tps::Value(m_common.drawing, "LeaderList");
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return kTPSAnswered;
  *out = v->GetCount();
  return kTPSAnswered;
}

// The index is checked against GetLeaderCount first. That count is 0 without a drawing annotation
// or when "LeaderList" is not an object list, so the cast further down is reached only for a value
// of the right kind.
int CC5TPSCoordDimensionInside::GetLeader(CC5TPSLeader** out, int index) {
  *out = nullptr;
  std::int32_t count = 0;
  GetLeaderCount(&count);
  if (index < 0 || index >= count) return kTPSOutOfRange;
  if (m_common.drawing == nullptr) return kTPSMissingObject;
  CC5SpecVal* v = tps::Value(m_common.drawing, "LeaderList");
  if (v == nullptr) return kTPSMissingAttribute;
  CC5SpecObject* leader = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), index);
  if (leader == nullptr) return kTPSMissingObject;
  CC5TPSReference reference(leader);
  *out = reference.CreateLeader(1, m_common.app);
  // The status tells a leader that could not be built from a list position without an object,
  // which gives kTPSMissingObject.
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}
