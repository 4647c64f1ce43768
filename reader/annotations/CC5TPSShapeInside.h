// The context every annotation object is created in and the text helpers
// the annotation classes share.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSShape.h"

class CC5DocProp;
class CC5ProdAsm;
class CC5SpecBlock;
class CC5SpecObject;

// The seven values every annotation object is created with.
struct CC5TPSContext {
  CC5SpecBlock* annotationContainer = nullptr;
  CC5SpecBlock* drawingContainer = nullptr;
  CC5DocProp* docProp = nullptr;
  // The part document (CC5PartInside) or product document (CC5ProductInside).
  CC5Object* document = nullptr;
  CC5SpecBlock* productContainer = nullptr;
  CC5ProdAsm* productNode = nullptr;
  CC5SpecObject* setFeature = nullptr;
};

// A malloc copy of the text (null for null or without memory).
char* CC5TPSCopyText(const char* text);

// The display name of a feature name: when the part before the last "." is the
// class id, the word followed by the "." and the rest; otherwise a copy of the
// whole name. Null for a null name.
char* CC5TPSDisplayName(const char* name, const char* classId, const char* word);
