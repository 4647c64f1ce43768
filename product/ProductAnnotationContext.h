// The state of a product's annotation containers during one close: the four
// object lists the annotation writer fills (their streams are written from
// them), its counters and lists, and the layers, filters and fixed blocks of
// the annotation standard container.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "part/FilterRecord.h"
#include "part/SpecObjectRecords.h"

// A host annotation kept by a product until its close: the intake's copy and
// its kind (1 text, 2 flag note, 3 geometrical tolerance, 4 roughness,
// 5 datum element, 6 datum target).
struct ProductAnnotationEntry {
  enum Kind : int {
    kText = 1,
    kFlagNote = 2,
    kGeometricalTolerance = 3,
    kRoughness = 4,
    kDatumElement = 5,
    kDatumTarget = 6,
  };
  int kind = 0;
  std::variant<std::unique_ptr<K7RDrwText>, std::unique_ptr<K7RDrwFlagNote>,
               std::unique_ptr<K7RDrwGeometricalTolerance>, std::unique_ptr<K7RDrwRoughness>,
               std::unique_ptr<K7RDrwDatumElement>, std::unique_ptr<K7RDrwDatumTarget>>
      copy;
  // The copy's view set (every kind has one).
  const K7RViewSet* ViewSet() const {
    return std::visit([](const auto& annotation) -> const K7RViewSet* {
      return annotation != nullptr ? &annotation->viewSet : nullptr;
    }, copy);
  }
};

struct ProductAnnotationContext {
  // Object numbers are positions + 1 in each list.
  SpecObjectList specObjects;      // TPS objects: set-up objects, "CATTPSSet", views, annotation features
  SpecObjectList draftingObjects;  // drafting objects: catalog manager, standard, view objects, bodies
  SpecObjectList drawingObjects;   // drawing resources
  SpecObjectList catalogObjects;   // the drafting catalog manager
  // The second to the eighth are the byte counts of the seven annotation
  // container streams that carry data.
  std::array<std::int32_t, 15> counters{};

  // The annotation set's object number in specObjects (0 before it exists).
  int annotationSetObject = 0;
  // Per-kind running numbers, indexed by catv5::annotations::AnnotationCounter.
  int annotationCounters[8] = {};
  // Views written, and the "CATTPSView" numbers in creation order.
  int viewCounter = 0;
  std::vector<std::uint32_t> views;
  // The TPS annotation features in creation order.
  std::vector<std::uint32_t> annotationObjects;

  // The texts of the written annotations (the V4 elements of datum elements
  // and datum targets, hex, each beginning with its size word; the compound
  // directory carries them as its further records) and the font list; their
  // lengths and the font count size the fixed streams.
  std::vector<std::string> texts;
  catv5::annotations::AnnotationFontTable fontTable;
  std::vector<catv5::annotations::AnnotationFontUse> fonts;
  std::vector<std::string> v4FontDescriptors;
  std::uint32_t v4ElementCounter = 3;

  // The annotation standard container: its counter (written less one into the
  // compound directory), its four fixed blocks, its layers and filters.
  int standardContainerCounter = 3;
  std::vector<std::uint8_t> standardBlocks[4];
  std::vector<std::unique_ptr<FilterRecord>> layers;
  std::vector<std::unique_ptr<FilterRecord>> filters;
};
