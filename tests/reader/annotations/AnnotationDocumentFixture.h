// A part document put together from spec models: the feature container that
// holds the annotation data objects (slot 1) and the drawing container (slot
// 2), with document properties, as the annotation set reads a part.
#pragma once

#include <cstdlib>

#include "catv5/reader/CC5Manager.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace annot_test {

struct PartModel {
  explicit PartModel(bool loaded = true, int docPropStatus = 0)
      : features(loaded, kCC5PartContainer), drawing(false, kCC5DrawingContainer) {
    CC5SetLastError(0);
    CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
    table[1] = features.Release();
    table[2] = drawing.Release();
    auto* docProp = new CC5DocProp(0);
    docProp->SetStatus(docPropStatus);
    part.SetDocProp(docProp);
  }
  CC5TPSContext Context(CC5SpecObject* setFeature = nullptr) {
    return {features.block, drawing.block, part.GetDocProp(), &part, nullptr, nullptr, setFeature};
  }
  // The models first: the part releases their containers before they go.
  SpecModel features;
  SpecModel drawing;
  CC5PartInside part;
};

// Frees a malloc'd text on scope exit.
struct Text {
  ~Text() { std::free(p); }
  char* p = nullptr;
};

}  // namespace annot_test
