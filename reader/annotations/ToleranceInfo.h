// The tolerance display information of a document: one object per entry of
// its data block's tolerance table, simple or combined, reading the entry's
// numbers from the data block at each call.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"

class CC5DataBlock;
struct CC5DataBlockEntry;

struct CC5SimpleTolValues {
  std::int32_t modeByte1 = 0, modeByte2 = 0, flagByte1 = 0, flagByte2 = 0;
  double d2 = 0, d3 = 0, d0 = 0, d1 = 0, d5 = 0;
  std::int32_t index1 = 0, index2 = 0;
  double d4 = 0;
  std::int32_t index3 = 0, index4 = 0, index5 = 0;
  double d7 = 0, d6 = 0;
  std::int32_t field18 = 0, field19 = 0, field20 = 0, field21 = 0;
};

struct CC5ComboTolValues {
  std::int32_t flagByte2 = 0, flagByte1 = 0, combined1 = 0, combined2 = 0;
  double d0 = 0, d1 = 0;
  std::int32_t index1 = 0;
  double d4 = 0;
};

class CC5TolDisplayInfo : public CC5Object {
 public:
  ~CC5TolDisplayInfo() override = default;
  virtual int GetKind(std::int32_t* out) = 0;
  // A new text (malloc), freed by the caller.
  virtual int GetName(char** out) = 0;
};

class CC5SimpleTolInfo : public CC5TolDisplayInfo {
 public:
  virtual int GetValues(CC5SimpleTolValues* out) = 0;
};

class CC5ComboTolInfo : public CC5TolDisplayInfo {
 public:
  virtual int GetValues(CC5ComboTolValues* out) = 0;
};

// What both implementations hold.
struct CC5TolInfoFields {
  CC5TolInfoFields(int kind, int index, CC5Object* document, int sourceFlag);
  ~CC5TolInfoFields();
  CC5TolInfoFields(const CC5TolInfoFields&) = delete;
  CC5TolInfoFields& operator=(const CC5TolInfoFields&) = delete;
  const CC5DataBlockEntry* Entry() const;

  std::int32_t kind;
  char* name = nullptr;
  std::int32_t index;
  CC5DataBlock* dataBlock = nullptr;
};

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
