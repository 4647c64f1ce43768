// The user parameters of parts and product nodes and the helpers they share.
#pragma once

#include "catv5/reader/CC5UserParameter.h"

class CC5DocProp;
class CC5PartInside;
class CC5ProdAsm;
class CC5SpecBlock;
class CC5SpecObject;
class CC5TypeNameDictionary;

class CC5UserParameterInside : public CC5UserParameter {
public:
  // Over the parameter object of a part (not owned).
  CC5UserParameterInside(const CC5SpecObject* parameter, CC5PartInside* part);
  // Over a parameter of a product node's block (part flag 0): the node's
  // part number heads the full name.
  CC5UserParameterInside(const CC5SpecObject* parameter, CC5ProdAsm* node);
  ~CC5UserParameterInside() override = default;
  CC5UserParameterInside(const CC5UserParameterInside&) = delete;
  CC5UserParameterInside& operator=(const CC5UserParameterInside&) = delete;

  int GetDefaultName(char** text) const override;
  int GetValueType(int* type) const override;
  // A found string answers 0, as the value type's other kinds answer 1.
  int GetValue(void** value) const override;
  int GetListOfValues(int* count, void** values) const override;
  int HasFlags28(unsigned char* flag) const override;
  int HasName(unsigned char* flag) const override;
  int GetUserInfo(char** comment, int* count, char*** linkNames, char*** links) const override;
  int GetRange(unsigned char* hasRange, double* minimum, double* maximum, unsigned char* minimumIncluded,
               unsigned char* maximumIncluded) const override;
  int GetFullName(char** text) const override;
  int GetRelativeName(char** text) const override;
  int GetValueAndList(int* count, void** values) const override;
  int HasFlags50(unsigned char* flag) const override;

  const CC5SpecObject* GetParameterObject() const { return m_parameter; }

  unsigned char GetPartFlag() const { return m_partFlag; }

private:
  int Level() const;
  bool HasDocument() const;
  const CC5SpecBlock* Block() const;
  CC5TypeNameDictionary* Dictionary() const;
  const char* PartNumber() const;
  CC5DocProp* DocProp() const;
  const CC5SpecObject* m_parameter;
  CC5PartInside* m_part;
  CC5ProdAsm* m_node = nullptr;
  unsigned char m_partFlag = 1;
};

// Booleans as the reader gives them: a stored 1 is 0, any other
// non-negative value 1, a negative one -1.
int CC5MapBooleanValue(int stored);

int CC5ParameterMagnitudeType(const CC5SpecObject* p, CC5TypeNameDictionary* dictionary);

// The "_PartNumber" of the part: the root product object of block slot 0,
// else the first object of block slot 1 with an "IsRoot" property; null.
const char* CC5PartNumberOf(const CC5PartInside* part);
