// The attribution of a face or edge to the feature that made it: the colour
// its B-rep map node takes from labels, operations, the B-rep graph, the
// producing feature or the body that holds it, with the source of that
// colour; and the cell ids and persistent identifier the node names. Made,
// asked once and deleted by an entity's slot.
#pragma once

#include <cstdint>
#include <string>

#include "catv5/reader/CC5Object.h"

class CC5Entity;
class CC5MfBrpBlock;
class CC5MfBrpNode;
class CC5MfBrpScope;
class CC5PartInside;
class CC5SpecBlock;
class CC5SpecObject;
class CC5TopoNameResolver;

// The working record of an attribution: colour, source, and the family and
// type code of the feature that gave it.
struct ColorAttribution {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t source = 0;
  std::int32_t family = 37;
  std::int32_t typeCode = 0;
};

class CC5EntSpecColor : public CC5Object {
public:
  CC5EntSpecColor() = default;
  // Copies the pointed-to scope and node (either pointer may be null).
  CC5EntSpecColor(CC5MfBrpScope* const* scope, CC5MfBrpNode* const* node, CC5Entity* entity);
  ~CC5EntSpecColor() override = default;
  void SetPart(CC5PartInside* part) { m_part = part; }

  // out = red, green, blue, source. 1 without the part container's block
  // (out 0, 0, 0, 0), else 0.
  int GetFaceColor(int out[4], const CC5MfBrpNode* const* node);
  // The colour from the feature side only: -1 without node, block or scope,
  // -2 when the scope's feature is missing, else 1 (out possibly untouched).
  int GetNodeColor(const CC5MfBrpNode* node, int out[4]);
  // The ids the node names: count and a new array (malloc, the caller frees)
  // only when at least one id resolved.
  void GetCellIds(const CC5MfBrpNode* node, int* count, std::int32_t** ids);
  // A new identifier in *id (the caller deletes it); -1 and null without a
  // node or when the node names nothing, else 1.
  int GetPersistentID(const CC5MfBrpNode* node, CC5Object** id);
  // The graph walk's colour with source 11; its result code (0 done).
  int FindGraphColor(int out[4], const CC5MfBrpNode* node);
  // A body's own mesh colour (source 3), else that of the last body listed
  // under it; out untouched for another object.
  void GetBodyColor(const CC5SpecObject* const* object, int out[4]);

  // Label names and their matching.
  // New texts (malloc, the caller frees), null for none.
  char* BuildNodeName(const CC5MfBrpNode* node);
  char* BuildLabelName(const CC5SpecObject* object);
  bool StrategyAccepts(const CC5SpecObject* label, const CC5MfBrpNode* node, const char* labelName);
  CC5TopoNameResolver* CreateLabelResolver(const CC5SpecObject* label, const char* labelName,
                                           const CC5MfBrpNode* node);
  bool AnyResolvedCellMatches(CC5TopoNameResolver* resolver, const CC5MfBrpNode* node);
  bool IsOrientedIncluded(CC5TopoNameResolver* resolver);

  // The attribution steps, public for the checks of their rules.
  void AttributeNode(ColorAttribution* record, const CC5MfBrpNode* node);
  void ApplyDefaultColors(ColorAttribution* record, const CC5MfBrpNode* node);
  // The body that holds the object, through the tools of boolean operations;
  // null when none.
  CC5SpecObject* FindOwningBody(CC5SpecObject* object) const;

private:
  CC5SpecBlock* Block() const;
  CC5SpecObject* ProducingFeature(const CC5MfBrpNode* node) const;
  void FindGraphColorOfNode(ColorAttribution* record, const CC5MfBrpNode* node);
  void AttributeToOperation(ColorAttribution* record, const CC5MfBrpNode* node);
  void AttributeToLabels(ColorAttribution* record, const CC5MfBrpNode* node);
  void FindLabelColor(const CC5MfBrpNode* node, const CC5SpecObject* feature, ColorAttribution* record);
  void CheckHoleTool(ColorAttribution* record, const CC5SpecObject* hole);
  void ColorFromPatternItems(ColorAttribution* record, const CC5SpecObject* pattern, const char* attribute);
  void MatchOperationFaces(ColorAttribution* record, const CC5MfBrpNode* node, const CC5SpecObject* operation,
                           const char* attribute);
  void SetDefaultBodyColor(ColorAttribution* record, const CC5MfBrpNode* node);
  static int GraphColorOfNode(int out[4], const CC5MfBrpNode* node, const CC5MfBrpBlock* brep);
  void AttributeWalk(ColorAttribution* record, const CC5MfBrpNode* node, int depth, bool defaults);
  void AppendETerm(const CC5SpecObject* object, std::string* text, int depth) const;
  void AppendSTerm(const CC5SpecObject* object, std::string* text, int depth) const;
  void AppendNested(const CC5SpecObject* object, std::string* text, int depth) const;
  // A label that designates the node: its "VPMesh" owner's colour is taken.
  bool LabelDesignates(const CC5SpecObject* label, const CC5MfBrpNode* node, bool testStrategy);

  CC5PartInside* m_part = nullptr;
  CC5MfBrpScope* m_scope = nullptr;
  CC5MfBrpNode* m_node = nullptr;
  CC5Entity* m_entity = nullptr;
};

// Red, green and blue from the 18 value bytes of a graph colour attribute:
// bytes 2, 6, 10 of a little-endian stream, 5, 9, 13 of a big-endian one.
void ReadGraphColorBytes(const unsigned char* value, bool littleEndian, std::int32_t rgb[3]);

// The B-rep map scope whose first cell is the top entity's record tag and the
// node of the entity's cell in it (either may stay null). The top entity is
// the last owner above the entity that is not the document itself.
void CC5FindEntityNode(const CC5Entity* top, const CC5Entity* entity, CC5MfBrpScope** scope, CC5MfBrpNode** node);
const CC5Entity* CC5TopOwner(const CC5Entity* entity);
