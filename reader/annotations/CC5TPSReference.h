// Classification of annotation features by type code, and the factory that
// builds one annotation object for a feature in the context of its set.
#pragma once

#include <cstdint>

#include "reader/annotations/CC5TPSShapeInside.h"

class CC5TPSAppInside;
class CC5TPSLeaderInside;

// The type code of a spec object; -1 for null or no annotation kind.
int CC5GetTPSTypeCode(const CC5SpecObject* feature);
// As CC5GetTPSTypeCode without the construction-geometry test (-1 for it).
int CC5GetTPSViewMemberTypeCode(const CC5SpecObject* feature);

// A short-lived wrapper around one feature carrying the factory's arguments.
class CC5TPSReference : public CC5Object {
 public:
  explicit CC5TPSReference(CC5SpecObject* feature) : m_feature(feature) {}
  ~CC5TPSReference() override = default;
  CC5TPSReference(const CC5TPSReference&) = delete;
  CC5TPSReference& operator=(const CC5TPSReference&) = delete;

  // A new annotation object (the caller deletes it) or null.
  CC5TPSShape* CreateAnnotation(CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                CC5Object* document, CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                CC5SpecObject* setFeature);
  CC5TPSShape* CreateAnnotation(const CC5TPSContext& c) {
    return CreateAnnotation(c.annotationContainer, c.drawingContainer, c.docProp, c.document, c.productContainer,
                            c.productNode, c.setFeature);
  }
  // A new leader on a "DrwLeader" feature, or null.
  CC5TPSLeaderInside* CreateLeader(int ignored, CC5TPSAppInside* app);

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5TPSContext m_context;
};

// Wraps the feature in a reference, calls the factory and drops the reference.
CC5TPSShape* CC5TPSCreateAnnotation(CC5SpecObject* feature, const CC5TPSContext& context);

// The factory entry of the kinds whose classes come with their own readers;
// null until a kind's reader is built (the caller answers 7).
using CC5TPSKindMaker = CC5TPSShape* (*)(CC5SpecObject* feature, const CC5TPSContext& context);
CC5TPSKindMaker CC5TPSFindKindMaker(int type);
