// The tool tree of a part container: one mechanical tool per body or set the
// walk meets, with the feature-list records of its members, and the block-side
// state the walk fills (tool tags in walk order, tool paths, operand and
// consumer maps). Getters take their object as a pointer and answer a fixed
// empty value for null.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "reader/spec/CC5SpecArray.h"
#include "reader/spec/CC5SpecIntMap.h"

class CC5SpecBlock;
class CC5SpecObject;
class CC5SpecAttribLimits;

// The record of one member feature of a body or set.
class CC5SpecFtrList : public CC5Object {
public:
  explicit CC5SpecFtrList(CC5SpecObject* object);
  ~CC5SpecFtrList() override = default;
  CC5SpecFtrList(const CC5SpecFtrList&) = delete;
  CC5SpecFtrList& operator=(const CC5SpecFtrList&) = delete;

  static CC5SpecObject* GetGivenObject(const CC5SpecFtrList* l) { return l != nullptr ? l->m_given : nullptr; }
  static CC5SpecObject* GetTool(const CC5SpecFtrList* l) { return l != nullptr ? l->m_tool : nullptr; }
  static std::int32_t GetToolTag(const CC5SpecFtrList* l);
  static std::int32_t GetToolBodyTag(const CC5SpecFtrList* l);
  static std::int32_t GetGivenObjectTag(const CC5SpecFtrList* l);
  static CC5SpecObject* GetResultOut(const CC5SpecFtrList* l) { return l != nullptr ? l->m_resultOut : nullptr; }
  static std::int32_t GetResultOutTag(const CC5SpecFtrList* l);
  static CC5SpecObject* GetResultIn(const CC5SpecFtrList* l) { return l != nullptr ? l->m_resultIn : nullptr; }
  static std::int32_t GetResultInTag(const CC5SpecFtrList* l);
  static CC5SpecObject* GetSecondOperand(const CC5SpecFtrList* l);
  static bool IsBooleanOperation(const CC5SpecFtrList* l) { return l != nullptr && l->m_boolean != 0; }
  static bool IsInactive(const CC5SpecFtrList* l) { return l != nullptr && l->m_inactive != 0; }
  // Element i of the (here always empty) limits; null outside them.
  static CC5SpecAttribLimits* GetAttribLimits(const CC5SpecFtrList* l, int i) {
    return l != nullptr ? l->m_limits.GetAt(i, nullptr) : nullptr;
  }

private:
  CC5SpecObject* m_given = nullptr;
  CC5SpecObject* m_tool = nullptr;
  CC5SpecObject* m_resultOut = nullptr;
  CC5SpecObject* m_resultIn = nullptr;
  CC5SpecArray<CC5SpecAttribLimits*> m_limits;
  std::uint8_t m_inactive = 0;
  std::uint8_t m_boolean = 0;
};

// A body or geometrical set of the tree.
class CC5SpecMechanicalTool : public CC5Object {
public:
  explicit CC5SpecMechanicalTool(CC5SpecObject* object) : m_object(object) {}
  ~CC5SpecMechanicalTool() override = default;
  CC5SpecMechanicalTool(const CC5SpecMechanicalTool&) = delete;
  CC5SpecMechanicalTool& operator=(const CC5SpecMechanicalTool&) = delete;

  static CC5SpecObject* GetObject(const CC5SpecMechanicalTool* t) { return t != nullptr ? t->m_object : nullptr; }
  // The feature-list map in ascending tag order.
  static int GetFeatureListCount(const CC5SpecMechanicalTool* t);
  static CC5SpecFtrList* GetFeatureListAt(const CC5SpecMechanicalTool* t, int i);
  // The tool's own list of the tag, else the first one found through the
  // operand tools (depth first, each tool searched once); null when none.
  static CC5SpecFtrList* FindFeatureList(const CC5SpecMechanicalTool* t, std::int32_t tag);
  // The lists in the order added.
  static int GetFeatureListArrayCount(const CC5SpecMechanicalTool* t) { return t != nullptr ? t->m_lists.Count() : 0; }
  static CC5SpecFtrList* GetFeatureListArrayAt(const CC5SpecMechanicalTool* t, int i) {
    return t != nullptr ? t->m_lists.GetAt(i, nullptr) : nullptr;
  }
  // Appends the list and maps its given object's tag to it.
  static void AddFeatureList(CC5SpecMechanicalTool* t, CC5SpecFtrList* list);
  // A new record for a member the B-rep mapping meets (see the source).
  static void AddFeature(CC5SpecMechanicalTool* t, CC5SpecObject* object);
  // The records of the members of the body's "_FtrList" not recorded yet.
  static void CollectFeatureLists(CC5SpecMechanicalTool* t);
  static bool HasOperandTool(const CC5SpecMechanicalTool* t, std::int32_t tag);
  static void AddOperandTool(CC5SpecMechanicalTool* t, CC5SpecMechanicalTool* operand);
  static int GetOperandToolCount(const CC5SpecMechanicalTool* t) { return t != nullptr ? t->m_operands.Count() : 0; }
  static CC5SpecMechanicalTool* GetOperandTool(const CC5SpecMechanicalTool* t, int i) {
    return t != nullptr ? t->m_operands.GetAt(i, nullptr) : nullptr;
  }
  static bool IsVisited(const CC5SpecMechanicalTool* t) { return t != nullptr && t->m_visited != 0; }
  static void SetVisited(CC5SpecMechanicalTool* t) {
    if (t != nullptr) t->m_visited = 1;
  }

private:
  // Entered under a key given by the caller (the record's tool tag or its given object's).
  void MapList(std::int32_t tag, CC5SpecFtrList* list);
  void SortMap() const;

  CC5SpecObject* m_object = nullptr;
  CC5SpecArray<CC5SpecFtrList*> m_lists;
  CC5SpecArray<CC5SpecMechanicalTool*> m_operands;
  std::uint8_t m_visited = 0;
  // tag -> list, kept as pairs and sorted (a tag set again keeps its last list)
  // on the first ordered read after a change.
  mutable std::vector<std::pair<std::int32_t, CC5SpecFtrList*>> m_map;
  mutable std::size_t m_mapSorted = 0;
};

// What the tool walk leaves in its block (the block owns it).
struct CC5SpecToolTree {
  ~CC5SpecToolTree();
  // Tools in creation order (owned) and the first tool of each object tag.
  CC5SpecArray<CC5SpecMechanicalTool*> tools;
  std::unordered_map<std::int32_t, int> toolIndex;
  // Tags of the bodies and sets in walk order.
  CC5SpecArray<std::int32_t> toolTags;
  // tag -> (start, length) of its path in the pool, outermost tool first.
  std::unordered_map<std::int32_t, std::pair<std::uint32_t, std::uint32_t>> paths;
  std::vector<std::int32_t> pathPool;
  // Receives path copies on lookups.
  CC5SpecArray<std::int32_t> scratch;
  CC5SpecIntMap operands;
  CC5SpecIntMap consumers;
  // Feature lists in creation order (owned) and by given object's tag.
  CC5SpecArray<CC5SpecFtrList*> featureLists;
  std::unordered_map<std::int32_t, CC5SpecFtrList*> featureListMap;
  // Operand tag -> first tool (array order) that has it among its operand
  // tools; rebuilt after an operand tool is added.
  std::unordered_map<std::int32_t, int> operandOwners;
  bool operandOwnersValid = false;
};

// Builds the tree of a parsed part container and collects each tool's lists.
void CC5BuildToolTree(CC5SpecBlock* block, CC5SpecToolTree* tree);
