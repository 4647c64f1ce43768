// Records the product document keeps per component: the component itself, the
// components found inside an existing CATProduct, and the scene writer's copy.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"

// One component of the product.
struct ComponentRecord {
  // The host's path; in a scene description the component's name instead.
  std::string path;
  // Copy of the host's placement (4 rows of 4), none when none was given.
  std::optional<std::array<double, 16>> placement;
  int parent = 0;  // parent component index, 0 = the root product
  int level = 0;   // 0 under the root, else the parent's level + 1
  int kind = -1;   // -1 CATPart, 0 CATProduct, 1 CGR, 2 IGES, 3 model, 4 STEP
  int objectNumber = 0;
  int descendantCount = 0;  // CATProduct: component objects inside it
  std::optional<std::string> partNumber;
};

// One component object found inside a CATProduct component. Copies copy every
// field and the children; a move takes the children over.
struct SubComponentRecord {
  std::string name;
  int depth = 0;  // 1 for a direct component of the CATProduct
  int objectNumber = 0;
  int number = 0;  // 1-based, depth-first; the host's sub-component id
  // -2 while not read.
  int transparency = -2;
  int shown = -2;
  int red = -2, green = -2, blue = -2;
  int lineType = -2;
  int lineThickness = -2;
  int parentNumber = -1;  // -1 for a direct component
  std::vector<int> children;
  int childCount = 0;
};

// A placement of a sub-component (identity for the children and peers of
// the sub-component whose matrix the host set).
struct SubComponentPlacement {
  std::array<double, 16> matrix{};  // 4 x 4, rows in order
  int subComponentNumber = -1;
  int objectNumber = -1;  // the record's object number + 1
  int depth = -1;
  int parentNumber = -1;
  std::uint8_t writeFlag = 0;  // the container writes it
  std::uint8_t hostFlag = 0;   // the matrix came from the host
};

// The scene writer's record of a component (element 0: the root product).
struct SceneComponentRecord {
  // Left for the creator to set.
  int firstObjectNumber = 0;
  int secondObjectNumber = 0;
  int thirdObjectNumber = 0;
  int reserved = 0;
  // Name, placement, parent, level and kind; its other fields stay default.
  ComponentRecord description;
  int componentIndex = -1;
  int red = -1, green = -1, blue = -1;
  int visibility = 1;
  std::unique_ptr<K7RMaterial> material;
  int transparency = -1;
  int lineType = -1;
  int lineThickness = -1;
  std::vector<int> children;                      // indexes of the child components
  std::vector<SubComponentRecord> subComponents;  // copies, object number + 1
  std::vector<int> firstLevelNumbers;             // numbers of the depth-1 copies
};

// The root product's record: object numbers 2, 3 and -1, named after the
// document, a CATProduct at level 0 without parent.
inline std::unique_ptr<SceneComponentRecord> MakeRootSceneComponent(const std::string& name) {
  auto record = std::make_unique<SceneComponentRecord>();
  record->firstObjectNumber = 2;
  record->secondObjectNumber = 3;
  record->thirdObjectNumber = -1;
  record->description.path = name;
  record->description.parent = -1;
  record->description.level = 0;
  record->description.kind = 0;
  record->componentIndex = 0;
  return record;
}
