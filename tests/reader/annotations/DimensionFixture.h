// A dimension put together from feature models: the annotation feature (40) with
// its "AnnotBloc" link to the drawing annotation (1040, in dress-up 101 of
// drawing view 100), whose "DimensionEarly" names the dimension object (2000)
// whose "DimInst" references the lines (2001) and value (2002) objects.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace annot_test {

// Adds the raw tags (one 4-byte word per entry, byte 0 first) to a block.
inline void AddRawTags(CC5SpecDataBlock* b, std::initializer_list<std::uint32_t> words) {
  for (std::uint32_t w : words) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                    static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
    CC5SpecDataBlock::AddRawTag(b, bytes);
  }
}

inline std::vector<std::int32_t> Zeros(int n) { return std::vector<std::int32_t>(static_cast<std::size_t>(n), 0); }
inline std::vector<double> ZeroReals(int n) { return std::vector<double>(static_cast<std::size_t>(n), 0.0); }

struct DimModel {
  // type and sub: integers 0 and 3 of "DimInst".
  explicit DimModel(std::int32_t type = 0, const char* early = "CATTPSDimension", const char* name = nullptr,
                    bool withObjects = true, std::int32_t sub = 0) {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1040, 15, 191, dressUp);
    feature = p.features.DataObject(40, early, name);
    SpecModel::Block(feature, "AnnotBloc", LinkTags({1040}));
    if (!withObjects) return;
    dimension = p.drawing.DataObject(2000, "CATDrwDimensionEarly");
    lines = p.drawing.DataObject(2001, "CATDrwDimLinesEarly");
    value = p.drawing.DataObject(2002, "CATDrwDimValueEarly");
    SpecModel::Objects(drawing, "DimensionEarly", {dimension});
    BlockData inst = Refs({2001, 2002});
    inst.ints = {type, 0, 0, sub};
    dimInst = SpecModel::Block(dimension, "DimInst", inst);
  }
  // The drawing standard "StandardName".
  void Standard(const char* name) {
    CC5SpecObject* s = p.drawing.Feature(90, 15, 200, nullptr, "DrwStandard");
    SpecModel::Strings(s, "StandardName", {name});
  }
  // An annotation view on drawing view 100 with its display ratio.
  void View(double ratio) {
    CC5SpecObject* v = p.features.DataObject(20, "CATTPSView");
    SpecModel::Block(v, "ViewBloc", LinkTags({100}));
    SpecModel::Block(v, "DisplayRatioBloc", RealsOf({ratio}));
  }
  std::unique_ptr<CC5TPSShape> MakeShape() {
    return std::unique_ptr<CC5TPSShape>(CC5TPSCreateAnnotation(feature, p.Context()));
  }
  std::unique_ptr<CC5TPSLinearDimensionInside> Make() {
    return std::unique_ptr<CC5TPSLinearDimensionInside>(
        dynamic_cast<CC5TPSLinearDimensionInside*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  PartModel p;
  CC5SpecObject *view = nullptr, *dressUp = nullptr, *drawing = nullptr, *feature = nullptr;
  CC5SpecObject *dimension = nullptr, *lines = nullptr, *value = nullptr;
  CC5SpecDataBlock* dimInst = nullptr;
};

}  // namespace annot_test
