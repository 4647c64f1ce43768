// Datum features, datum targets and frames in feature models built object by
// object: the annotation data object (30) with its "AnnotBloc" link to the
// drawing annotation (1030) in a dress-up (101) of a drawing view (100), the
// drawing standard's parent name and the set feature's standard version.
#pragma once

#include <memory>

#include "reader/annotations/CC5TPSReference.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace annot_test {

struct DatumModel {
  // parent null: no "DrwStandard" feature; version < 0: no "StandardVersion".
  explicit DatumModel(const char* earlyType, const char* name = nullptr, const char* parent = "ISO",
                      int version = 3, bool annotBloc = true) {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1030, 15, 191, dressUp);
    if (parent != nullptr) {
      CC5SpecObject* standard = p.drawing.Feature(2, 15, 99, nullptr, "DrwStandard");
      SpecModel::Strings(standard, "ParentName", {parent});
    }
    set = p.features.DataObject(10, "CATTPSSet");
    if (version >= 0) SpecModel::Block(set, "StandardVersion", IntsOf({version}));
    feature = p.features.DataObject(30, earlyType, name);
    if (annotBloc) SpecModel::Block(feature, "AnnotBloc", LinkTags({1030}));
  }
  CC5TPSContext Context() { return p.Context(set); }
  template <class T>
  std::unique_ptr<T> Make() {
    return std::unique_ptr<T>(dynamic_cast<T*>(CC5TPSCreateAnnotation(feature, Context())));
  }
  // A subtext of the drawing annotation whose "TextString" literal holds the
  // string (no value for null).
  CC5SpecObject* Subtext(std::int32_t tag, const char* text) {
    CC5SpecObject* literal = p.drawing.Literal(tag + 1, 5, 0);
    if (text != nullptr) {
      auto* v = new CC5SpecValString(nullptr);
      CC5SpecValString::Append(v, text);
      CC5SpecObject::SetLiteralValue(literal, v);
    }
    CC5SpecObject* subtext = p.drawing.Feature(tag, 15, 40, drawing);
    SpecModel::Objects(subtext, "TextString", {literal});
    return subtext;
  }
  PartModel p;
  CC5SpecObject *view, *dressUp, *drawing, *set, *feature;
};

}  // namespace annot_test
