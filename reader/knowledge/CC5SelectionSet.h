// Selection sets of a part: the factory lists the "CATEarlySelSetSpec" data
// objects of the selection-set container that carry a "Set" block, a set names
// itself and lists its elements, an element designates a feature or body by
// tag, or B-rep cells by a persistent name. Objects handed out are new and
// belong to the caller; the factory and sets hold tags only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/reader/CC5SelectionSet.h"
#include "reader/knowledge/CC5KnowledgeValues.h"

class CC5Entity;
class CC5MfBrpBlock;
class CC5PartInside;
class CC5SpecBlock;
class CC5TopoNameResolver;

class CC5SelectionSetElementInside;
class CC5SelectionSetInside;

class CC5SelectionSetFactoryInside : public CC5SelectionSetFactory {
public:
  CC5SelectionSetFactoryInside(const CC5SpecBlock* sets, CC5MfBrpBlock* brep, CC5PartInside* part);
  // 1 with the count when there is a set, else 0 with 0.
  int GetSelectionSetCount(int* count) const override;
  // A new set: 1; 0 for an index outside 0..count-1.
  int GetSelectionSet(int index, CC5SelectionSet** out) const override;
  int GetSelectionSet(int index, CC5SelectionSetInside** out) const;

private:
  const CC5SpecBlock* m_sets;
  CC5MfBrpBlock* m_brep;
  CC5PartInside* m_part;
  std::vector<std::int32_t> m_tags;
};

class CC5SelectionSetInside : public CC5SelectionSet {
public:
  CC5SelectionSetInside(std::int32_t tag, const CC5SpecBlock* sets, CC5MfBrpBlock* brep, CC5PartInside* part);
  // A new copy of the set object's name: 1 (null when the object is gone);
  // 0 for a tag below 1.
  int GetName(char** name) const override;
  int GetElementCount(int* count) const override;
  // A new element: 1; 0 for an index outside the list, a missing object or
  // no memory.
  int GetElement(int index, CC5SelectionSetElement** out) const override;
  int GetElement(int index, CC5SelectionSetElementInside** out) const;

private:
  // Step `step` of fetching element index's path ahead: its slot in the tag
  // map, its object and data-block list, the blocks, their names and byte
  // arrays, and the path's bytes.
  void FetchElementStep(int index, int step) const;
  static constexpr int kElementFetchSteps = 7;
  // Data blocks and byte arrays fetched per element at most.
  static constexpr int kFetchedBlocks = 4;

  std::int32_t m_tag;
  const CC5SpecBlock* m_sets;
  CC5MfBrpBlock* m_brep;
  CC5PartInside* m_part;
  std::vector<std::int32_t> m_elements;
  mutable CC5KnowOrderedFetch m_fetch;
};

class CC5SelectionSetElementInside : public CC5SelectionSetElement {
public:
  // Takes the name text (malloc) over when it is not null; else keeps the
  // tag when it is above 0. The text holds nameLength bytes before its
  // terminating zero (its tag bytes may be zeros); -1 counts up to the first zero.
  CC5SelectionSetElementInside(std::int32_t tag, char* nameText, CC5PartInside* part, int nameLength = -1);
  ~CC5SelectionSetElementInside() override;
  CC5SelectionSetElementInside(const CC5SelectionSetElementInside&) = delete;
  CC5SelectionSetElementInside& operator=(const CC5SelectionSetElementInside&) = delete;

  // Always 1: the number of entities the element resolves to.
  int GetEntityCount(int* count) override;
  // 0 for a negative index; else 1 with the entity and its record tag (both
  // 0 when none).
  int GetEntity(int index, std::int32_t* recordTag, CC5Entity** entity) override;

  std::int32_t GetTag() const { return m_tag; }
  const char* GetNameText() const { return m_nameText; }

private:
  void ReleaseEntities();
  CC5PartInside* m_part;
  std::int32_t m_tag = 0;
  char* m_nameText = nullptr;
  std::size_t m_nameLength = 0;
  CC5TopoNameResolver* m_resolver = nullptr;
  CC5Entity* m_entity = nullptr;
  int m_count = 0;
  CC5Entity** m_entities = nullptr;
  // Points made for resolved vertices, handed out by GetEntity.
  std::vector<std::unique_ptr<CC5Entity>> m_points;
};

// The element a "SetPath" block of byte arrays designates: a name text (new,
// malloc) from offset A[0] + 7 of a single array, or, of the last of several,
// the link tag of a 51-byte record, nothing below 51 bytes and the text from
// A[0] + 14 from 52 bytes on. An offset at or past the array's end gives
// nothing. False when the copy cannot be allocated. textLength, when given,
// receives the text's byte count (0 without a text).
bool CC5ReadSetPath(const unsigned char* const* arrays, const int* lengths, int count, std::int32_t* tag,
                    char** text, int* textLength = nullptr);
