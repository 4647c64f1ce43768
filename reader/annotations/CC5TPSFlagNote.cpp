/*
 * Answers queries about a flag note from its feature's data blocks and from the drawing object
 * linked to that feature. The constructor finds the drawing and builds m_app, the reader of the
 * common attributes; the later queries start from these two or from the feature. Name, text,
 * leader, view and layer queries go straight to shared helpers, while the hyperlinks and the text
 * string are decoded here. The list of hyperlink ids is rebuilt by each count, and the lookup by
 * index runs that count itself, so no call order is asked of the caller there.
 */
#include "reader/annotations/CC5TPSFlagNoteInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "catv5/reader/CC5Group.h"

namespace {

constexpr const char* kFlagNoteClassId = "75a60f98400611d3a92c006094b99c4b";
// A hyperlink entry holding 254 names no literal and is passed over when the links are gathered.
constexpr std::int32_t kNoLink = 254;

}  // namespace

CC5TPSFlagNoteInside::CC5TPSFlagNoteInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                           CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                           CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                           CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // Without a feature, m_app and m_drawing stay null, and the queries below have to cope with
  // that.
  if (m_feature == nullptr) return;
  // Unlike the text, the common attributes see the set feature.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, setFeature);
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot != nullptr) {
    // Only a single link tag is taken as the drawing's id. A block with no link or with several
    // looks up tag 0 instead.
    const std::int32_t tag =
        CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
    m_drawing = CC5SpecBlock::GetFeatureById(drawingContainer, tag);
  }
}

CC5TPSFlagNoteInside::~CC5TPSFlagNoteInside() {
  // The attribute reader is the one object this class allocates. The feature and the drawing are
  // borrowed, so they are only cleared.
  delete m_app;
  m_app = nullptr;
  m_feature = nullptr;
  m_drawing = nullptr;
}

int CC5TPSFlagNoteInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSFlagNoteInside::GetName(char** out) {
  return CC5TPSNameFromClassId(m_feature, kFlagNoteClassId, "Flag Note", out);
}

int CC5TPSFlagNoteInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSFlagNoteInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSFlagNoteInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

int CC5TPSFlagNoteInside::GetLeaderStd(std::uint8_t* out) { return CC5TPSDrawingLeaderStd(m_drawing, out); }

int CC5TPSFlagNoteInside::GetApplicationMode(CC5TPSAnnotApplicationMode** out) { return CC5TPSApplicationModeOf(m_app, out); }

// A note without a drawing object reads as shown: *out is 1 next to the missing-object status.
int CC5TPSFlagNoteInside::IsShown(std::int32_t* out) {
  *out = 1;
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_drawing);
  return kTPSAnswered;
}

int CC5TPSFlagNoteInside::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(m_drawing, out); }

int CC5TPSFlagNoteInside::GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) {
  return CC5TPSReadText(m_feature, m_drawing, m_app, info, style, true);
}

int CC5TPSFlagNoteInside::GetTextFrame(CC5TPSTextFrame* out) { return CC5TPSReadTextFrame(m_drawing, out, true); }

// Refills m_hyperlinks from scratch, so the list never mixes two reads. Ids 12, 254 and 40, where
// the text of 40 is "CATUnloadable", leave one link.
int CC5TPSFlagNoteInside::GetHyperlinkCount(std::int32_t* out) {
  *out = 0;
  m_hyperlinks.clear();
  if (m_feature == nullptr || m_context.docProp == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* block = CC5SpecObject::FindDataBlock(m_feature, "FlagNoteBloc");
  // A feature without the block simply has no links, which is an answer and not a failure.
  if (block == nullptr) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(block);
  for (int i = 0; i < n; ++i) {
    const std::int32_t id = CC5SpecDataBlock::GetInt(block, i);
    if (id == kNoLink) continue;
    // An id the document properties have no entry for is dropped before its text is asked for.
    if (m_context.docProp->FindEntry(id) == nullptr) continue;
    const char* text = m_context.docProp->GetLiteral(id, nullptr, nullptr);
    if (text == nullptr || std::strcmp(text, "CATUnloadable") == 0) continue;
    m_hyperlinks.push_back(id);
  }
  *out = static_cast<std::int32_t>(m_hyperlinks.size());
  return kTPSAnswered;
}

// The index counts the links that were kept, not the places in the block: with stored ids 254, 12
// and 30, both good, index 1 gives the text of 30. The block is read again on each call, so a loop
// over the links costs a full count per step.
int CC5TPSFlagNoteInside::GetHyperlink(const char** out, int index) {
  *out = nullptr;
  std::int32_t count = 0;
  GetHyperlinkCount(&count);
  // A count that fails leaves 0, which puts every index out of range.
  if (index < 0 || index >= count) return kTPSOutOfRange;
  if (m_feature == nullptr || m_context.docProp == nullptr) return kTPSMissingObject;
  *out = m_context.docProp->GetLiteral(m_hyperlinks[static_cast<std::size_t>(index)], nullptr, nullptr);
  return kTPSAnswered;
}

int CC5TPSFlagNoteInside::GetLeaderCount(std::int32_t* out) { return CC5TPSDrawingLeaderCount(m_drawing, out); }

int CC5TPSFlagNoteInside::GetLeader(CC5TPSLeader** out, int index) {
  return CC5TPSDrawingLeader(m_drawing, m_app, index, out);
}

int CC5TPSFlagNoteInside::GetView(CC5TPSShape** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  return CC5TPSDrawingView(m_drawing, m_app, m_context, out);
}

int CC5TPSFlagNoteInside::GetViewAxis(double out[9]) { return CC5TPSDrawingViewAxis(m_drawing, out); }

int CC5TPSFlagNoteInside::GetSurfaceCount(std::int32_t* out, int components) {
  *out = 0;
  if (m_app == nullptr) return kTPSMissingObject;
  // Only the value 1 selects the components; any other value counts the user surfaces.
  const int n = components == 1 ? m_app->CollectComponents() : m_app->CollectUserSurfaces(0);
  *out = n;
  // A result of -1 has also been written to *out, so the status must be checked before the number
  // is used as a count.
  return n == -1 ? kTPSAbsent : kTPSAnswered;
}

int CC5TPSFlagNoteInside::GetSurface(int index, CC5UserSurface** out) {
  if (m_app == nullptr) {
    *out = nullptr;
    return kTPSAbsent;
  }
  return m_app->GetUserSurface(index, out, 0);
}

// Goes from the component index to a cell tag, then through the part's feature context to the
// group kept under that tag. A document that is not a part has no such context and gives a missing
// object.
int CC5TPSFlagNoteInside::GetGeometry(int index, CC5Entity** out) {
  *out = nullptr;
  if (m_app == nullptr) return kTPSMissingObject;
  std::int32_t cell = 0;
  const int status = m_app->GetComponentCellTag(index, &cell);
  // This is the one status passed on from the lookup; after any other the group search decides the
  // result.
  if (status == kTPSConstructionGeometry) return status;
  CC5PartInside* part = CC5TPSAsPart(m_context.document);
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  if (context == nullptr) return kTPSMissingObject;
  // The cast turns both an unknown cell and an object of another type into null, so one test
  // covers the two.
  auto* group = dynamic_cast<CC5Group*>(context->FindGroup(cell));
  // A group with several children has no single entity to return, so it is refused instead of
  // being cut to its first child.
  if (group == nullptr || group->GetChildCount() != 1) return kTPSMissingObject;
  *out = group->GetChild(0);
  return *out != nullptr ? kTPSAnswered : kTPSMissingObject;
}

int CC5TPSFlagNoteInside::GetTextBlocString(char** out) {
  if (m_feature == nullptr) return kTPSMissingObject;
  *out = nullptr;
  CC5SpecDataBlock* block = CC5SpecObject::FindDataBlock(m_feature, "TextBloc");
  if (CC5SpecDataBlock::GetStringCount(block) < 1) return kTPSAnswered;
  const char* s = CC5SpecDataBlock::GetString(block, 0);
  // An empty text is reported like an absent one: answered, with a null string.
  if (s == nullptr || *s == 0) return kTPSAnswered;
  *out = CC5TPSCopyText(s);
  return kTPSAnswered;
}
