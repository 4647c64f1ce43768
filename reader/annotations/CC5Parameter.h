// Knowledge parameters annotations refer to: literal objects of a feature
// container, answering their display name, value type (with the unit
// magnitude), value, allowed values, range, comment and user links.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Parameter.h"

class CC5DocProp;
class CC5PartInside;
class FeatureInterpretationContext;
class CC5ProdAsm;
class CC5SpecObject;

class CC5ParameterInside : public CC5Parameter {
 public:
  CC5ParameterInside(CC5SpecObject* parameter, CC5ProdAsm* owner, std::uint8_t partFlag);
  ~CC5ParameterInside() override = default;
  CC5ParameterInside(const CC5ParameterInside&) = delete;
  CC5ParameterInside& operator=(const CC5ParameterInside&) = delete;

  // Stored by the creator right after construction (null for a product).
  void SetPartDocument(CC5PartInside* part) { m_part = part; }

  int GetDefaultName(char** out) const override;
  int GetValueType(int* out) const override;
  int GetValue(void** out) const override;
  int GetListOfValues(int* count, void** out) const override;
  int HasFlags28(unsigned char* out) const override;
  int GetLiteralFlagB(std::uint8_t* out) const;
  int HasName(unsigned char* out) const override;
  int GetUserInfo(char** comment, int* count, char*** linkNames, char*** linkTexts) const override;
  int GetRange(unsigned char* hasRange, double* minimum, double* maximum, unsigned char* minimumIncluded,
               unsigned char* maximumIncluded) const override;
  // The range as two bounds and their two inclusive flags.
  int GetRange(std::uint8_t* hasRange, double bounds[2], std::uint8_t flags[2]) const;

  CC5SpecObject* GetParameterObject() const { return m_parameter; }

 private:
  FeatureInterpretationContext* Context() const;
  CC5DocProp* DocProp() const;

  CC5SpecObject* m_parameter = nullptr;
  CC5ProdAsm* m_owner = nullptr;
  std::uint8_t m_partFlag = 0;
  CC5PartInside* m_part = nullptr;
};
