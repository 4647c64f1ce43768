// The implementation classes and helpers behind catv5/reader/CC5TolDisplayInfo.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TolDisplayInfo.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5DataBlock;
struct CC5DataBlockEntry;

// What both implementations hold.
struct CC5TolInfoFields {
  CC5TolInfoFields(int kind, int index, CC5Object* document, int sourceFlag);
  ~CC5TolInfoFields();
  // The destructor frees the name, so a copied object would free the same text twice.
  CC5TolInfoFields(const CC5TolInfoFields&) = delete;
  CC5TolInfoFields& operator=(const CC5TolInfoFields&) = delete;
  // Null when there is no data block; callers must test the result before reading an entry.
  const CC5DataBlockEntry* Entry() const;

  std::int32_t kind;
  char* name = nullptr;
  std::int32_t index;
  // Not released by the destructor, which frees only the name, so the block must stay alive while
  // entries are read through it.
  CC5DataBlock* dataBlock = nullptr;
};

// Differs from the combined class in the kind it passes to the shared fields, 1 against 2, and in
// the set of values it copies.
class CC5SimpleTolInfoInside : public CC5SimpleTolInfo {
 public:
  // The data block is the product document reader's with source flag 1, else the part's.
  CC5SimpleTolInfoInside(int index, CC5Object* document, int sourceFlag) : m_fields(1, index, document, sourceFlag) {}
  int GetKind(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetValues(CC5SimpleTolValues* out) override;

 private:
  CC5TolInfoFields m_fields;
};

class CC5ComboTolInfoInside : public CC5ComboTolInfo {
 public:
  CC5ComboTolInfoInside(int index, CC5Object* document, int sourceFlag) : m_fields(2, index, document, sourceFlag) {}
  int GetKind(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetValues(CC5ComboTolValues* out) override;

 private:
  CC5TolInfoFields m_fields;
};
