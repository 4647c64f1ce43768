/*
 * Decides once, at construction, whether an annotation runs in mode 1 or mode 2, using an integer
 * of the feature's "DefAnnotBloc" data block. Mode 1 opens the value and parameter queries, which
 * read that block again on each call. Mode 2 opens the user surface queries, which are handed to
 * the shared attribute reader. Each query returns a kTPS status and delivers its result through an
 * out pointer, so the status has to be looked at first.
 */
#include "reader/annotations/CC5TPSApplicationModeInside.h"

#include <new>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/TPSAttributes.h"

CC5TPSAnnotApplicationModeInside::CC5TPSAnnotApplicationModeInside(CC5SpecObject* feature, CC5TPSAppInside* app,
                                                                   CC5SpecBlock* annotationContainer,
                                                                   CC5Object* document,
                                                                   CC5SpecBlock* productContainer,
                                                                   CC5ProdAsm* productNode)
    : m_loaded(static_cast<std::uint8_t>(CC5SpecBlock::IsLoaded(annotationContainer))),
      m_annotation(annotationContainer),
      m_productContainer(productContainer),
      m_app(app),
      m_feature(feature),
      m_document(document),
      m_node(productNode) {
  CC5SpecDataBlock* def = CC5SpecObject::FindDataBlock(feature, "DefAnnotBloc");
  // Integer 1 of the block chooses the mode: zero gives 1, any other number gives 2. With fewer
  // than two integers m_mode keeps its initial -1; GetMode then answers kTPSAbsent and the other
  // queries kTPSNotApplicable.
  if (feature != nullptr && CC5SpecDataBlock::GetIntCount(def) >= 2) m_mode = CC5SpecDataBlock::GetInt(def, 1) != 0 ? 2 : 1;
}

// Clears pointers only and deletes nothing, since the feature, the containers and the app belong
// to others.
CC5TPSAnnotApplicationModeInside::~CC5TPSAnnotApplicationModeInside() {
  m_annotation = nullptr;
  m_productContainer = nullptr;
  m_app = nullptr;
  m_feature = nullptr;
  m_document = nullptr;
  m_node = nullptr;
  m_mode = -1;
}

int CC5TPSAnnotApplicationModeInside::GetMode(std::int32_t* out) {
  // *out keeps the caller's value on kTPSAbsent.
  if (m_mode == -1) return kTPSAbsent;
  *out = m_mode;
  return kTPSAnswered;
}

int CC5TPSAnnotApplicationModeInside::GetModeValue(std::int32_t* out) {
  *out = -1;
  if (m_mode != 1) return kTPSNotApplicable;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* def = CC5SpecObject::FindDataBlock(m_feature, "DefAnnotBloc");
  if (CC5SpecDataBlock::GetIntCount(def) < 1) return kTPSAbsent;
  const auto value = static_cast<std::uint32_t>(CC5SpecDataBlock::GetInt(def, 0));
  // The unsigned type lets one test cover both ends: 0 to 8 pass, while 9 or -1 (seen as
  // 4294967295) leave *out at -1 with the status still kTPSAnswered.
  if (value < 9) *out = static_cast<std::int32_t>(value);
  return kTPSAnswered;
}

int CC5TPSAnnotApplicationModeInside::GetParameter(CC5Parameter** out) {
  // This test comes before *out is cleared, so its kTPSNotApplicable leaves the caller's pointer
  // as it was.
  if (m_mode != 1) return kTPSNotApplicable;
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* def = CC5SpecObject::FindDataBlock(m_feature, "DefAnnotBloc");
  if (CC5SpecDataBlock::GetIntCount(def) < 1) return kTPSAbsent;
  // Only the value 8 has a parameter; the block's first reference tag then names its literal in
  // the annotation container.
  if (CC5SpecDataBlock::GetInt(def, 0) != 8) return kTPSNotApplicable;
  CC5SpecObject* literal = CC5SpecDataBlock::GetReferenceCount(def) < 1
                               ? nullptr
                               : CC5SpecBlock::GetLiteralById(m_annotation, CC5SpecDataBlock::GetReferenceTag(def, 0));
  if (literal == nullptr) return kTPSAbsent;
  CC5TPSContext context;
  context.annotationContainer = m_annotation;
  context.document = m_document;
  context.productNode = m_node;
  *out = CC5TPSMakeParameter(literal, context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSAnnotApplicationModeInside::GetUserSurfaceCount(std::int32_t* out) {
  *out = 0;
  if (m_mode != 2) return kTPSNotApplicable;
  if (m_app == nullptr) return kTPSMissingObject;
  const int n = m_app->CollectUserSurfaces(1);
  // -1 is reported as absent, whereas 0 is an answered, empty list.
  if (n == -1) return kTPSAbsent;
  *out = n;
  return kTPSAnswered;
}

int CC5TPSAnnotApplicationModeInside::GetUserSurface(int index, CC5UserSurface** out) {
  *out = nullptr;
  if (m_mode != 2) return kTPSNotApplicable;
  if (m_app == nullptr) return kTPSMissingObject;
  return m_app->GetUserSurface(index, out, 1);
}
