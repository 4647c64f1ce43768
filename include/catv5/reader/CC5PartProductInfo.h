// The product properties of a document (part number, revision, definition,
// nomenclature, description, source and the bill-of-material literals), read
// from its product reference object: the object itself, or the "IsRoot"
// object of a feature block looked up on each call.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"

class CC5SpecBlock;
class CC5SpecObject;

// One bill-of-material literal. Name and type name point into the feature
// block; a string value is a new copy (malloc) the caller frees.
struct CC5BomRecord {
  const char* name = nullptr;
  const char* typeName = nullptr;
  std::int32_t valueKind = 0;  // 0 none, 1 integer, 2 double, 3 string
  std::int32_t word = 0;
  union {
    std::int32_t i;
    double d;
    char* s;
  } value{};
};

class CATV5_API CC5PartProductInfo : public CC5Object {
 public:
  CC5PartProductInfo() = default;
  // target: a CC5SpecBlock (targetIsObject 0) or the product object itself (1).
  CC5PartProductInfo(void* target, int targetIsObject)
      : m_target(target), m_targetIsObject(static_cast<unsigned char>(targetIsObject != 0)) {}
  ~CC5PartProductInfo() override = default;

  // New texts (malloc, the caller frees) of the attribute, or null.
  char* GetPartNumber() const { return Text("_PartNumber"); }
  char* GetRevision() const { return Text("_Revision"); }
  char* GetDefinition() const { return Text("_Definition"); }
  char* GetNomenclature() const { return Text("_Nomenclature"); }
  char* GetDescription() const { return Text("_DescriptionRef"); }
  // "UnKnown" when "_Source" cannot be read.
  char* GetSource() const;
  // The count of records; *records (new[] of the count, the caller deletes it
  // with CC5FreeBomRecords) is set only when a "_BOMRefLiterals" object exists.
  int GetBomLiterals(CC5BomRecord** records) const;

  // The product object the getters read, or null.
  CC5SpecObject* GetProductObject() const;

 private:
  char* Text(const char* attribute) const;
  void* m_target = nullptr;
  unsigned char m_targetIsObject = 0;
};

// Frees the string copies of the records and the array.
CATV5_API void CC5FreeBomRecords(CC5BomRecord* records, int count);
