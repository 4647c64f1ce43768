// Instance graphic overrides: the colour, placement, transparency,
// visibility, line type and thickness that a product gives to an instance
// deeper in its tree, collected from the visual records the product reader
// built and handed out as override objects.
#pragma once

#include <cstdint>
#include <map>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5OverrideManager.h"

class CC5ProdAsm;
struct CC5ProdAsmVisualRecord;
class CC5ObjectCollection;

// The state shared by the six implementations: the manager's node and the
// record that carries the assignment (neither owned).
class CC5OverridePropBase {
 public:
  CC5OverridePropBase(CC5ProdAsm* node, CC5ProdAsmVisualRecord* record) : m_node(node), m_record(record) {}
  int InstancePath(int& count, int*& ids) const;
  const CC5ProdAsmVisualRecord* Record() const { return m_record; }

 private:
  CC5ProdAsm* m_node;
  CC5ProdAsmVisualRecord* m_record;
};

#define CC5_OVERRIDE_INSIDE(Name, Kind)                                                         \
  class Name##Inside : public Name, private CC5OverridePropBase {                               \
   public:                                                                                      \
    Name##Inside(CC5ProdAsm* node, CC5ProdAsmVisualRecord* record)                              \
        : CC5OverridePropBase(node, record) {}                                                  \
    int GetKind(int& kind) const override {                                                     \
      kind = Kind;                                                                              \
      return 1;                                                                                 \
    }                                                                                           \
    int GetInstancePath(int& count, int*& ids) const override { return InstancePath(count, ids); } \
    int GetValue(VALUE_ARGS) const override;                                                    \
  };

#define VALUE_ARGS int& red, int& green, int& blue
CC5_OVERRIDE_INSIDE(CC5OverrideColor, 1)
#undef VALUE_ARGS
#define VALUE_ARGS double matrix[12]
CC5_OVERRIDE_INSIDE(CC5OverrideTransMatrix, 2)
#undef VALUE_ARGS
#define VALUE_ARGS int& value
CC5_OVERRIDE_INSIDE(CC5OverrideTransparency, 3)
#undef VALUE_ARGS
#define VALUE_ARGS unsigned char& shown
CC5_OVERRIDE_INSIDE(CC5OverrideVisibility, 4)
#undef VALUE_ARGS
#define VALUE_ARGS int& value
CC5_OVERRIDE_INSIDE(CC5OverrideLineType, 5)
CC5_OVERRIDE_INSIDE(CC5OverrideLineThickness, 6)
#undef VALUE_ARGS
#undef CC5_OVERRIDE_INSIDE

class CC5OverrideManagerInside : public CC5OverrideManager {
 public:
  // Builds the index from the node's root visual records at once.
  explicit CC5OverrideManagerInside(CC5ProdAsm* node);
  ~CC5OverrideManagerInside() override;
  CC5OverrideManagerInside(const CC5OverrideManagerInside&) = delete;
  CC5OverrideManagerInside& operator=(const CC5OverrideManagerInside&) = delete;

  int GetOverrides(int& kind, CC5ObjectCollection*& collection) const override;
  // The number of entries of the index.
  int GetEntryCount() const { return static_cast<int>(m_index.size()); }

 private:
  CC5ProdAsm* m_node;
  std::multimap<std::int32_t, CC5ProdAsmVisualRecord*> m_index;
};
