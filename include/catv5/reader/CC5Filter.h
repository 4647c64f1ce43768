// The layer filters of a part as its standards container gives them: their
// count, names and filter texts (as stored; nothing evaluates them), and
// which one is current. An entity without record (type 8). The texts stay
// the part's and live as long as the part.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Entity.h"

class CC5StdBlock;

class CATV5_API CC5Filter : public CC5Entity {
public:
  static constexpr int kType = 8;

  // Over the part's standards block (not owned).
  explicit CC5Filter(CC5StdBlock* block) : m_block(block) {}
  ~CC5Filter() override;

  int GetType() const override { return kType; }
  // -1 when no filter is current.
  int GetCurrentFilterIndex() const;
  int GetFilterCount() const;
  // Null outside the count or when the filter has no such text.
  const char* GetFilterName(int i) const;
  const char* GetFilterValue(int i) const;
  // The filter text, as GetFilterValue.
  const char* GetFilterDefinition(int i) const;

private:
  CC5StdBlock* m_block;
};
