// The layers of a part as its standards container gives them: their count,
// names and numbers, and which one is current. The texts stay the part's and
// live as long as the part.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5StdBlock;

class CATV5_API CC5Layer : public CC5Object {
public:
  // Over the part's standards block (not owned).
  explicit CC5Layer(CC5StdBlock* block) : m_block(block) {}
  ~CC5Layer() override;
  CC5Layer(const CC5Layer&) = delete;
  CC5Layer& operator=(const CC5Layer&) = delete;

  int GetLayerCount() const;
  // Null outside the count or for a layer without name.
  const char* GetLayerName(int i) const;
  // -1 outside the count.
  int GetLayerNumber(int i) const;
  // -1 when no layer is current.
  int GetCurrentLayerIndex() const;

private:
  CC5StdBlock* m_block;
};
