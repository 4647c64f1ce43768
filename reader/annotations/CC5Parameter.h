// Knowledge parameters annotations refer to: literal objects of a feature
// container, answering their display name, value type (with the unit
// magnitude), value, allowed values, range, comment and user links.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"

class CC5DocProp;
class CC5PartInside;
class FeatureInterpretationContext;
class CC5ProdAsm;
class CC5SpecObject;

class CC5Parameter : public CC5Object {
 public:
  ~CC5Parameter() override = default;
  // Texts and arrays handed out are malloc'd and freed by the caller.
  virtual int GetName(char** out) = 0;
  virtual int GetType(std::int32_t* out) = 0;
  // An int32 array for integers and Booleans, a double array for reals, a text for strings.
  virtual int GetValue(void** out) = 0;
  virtual int GetListOfValues(std::int32_t* count, void** out) = 0;
  virtual int GetLiteralFlagA(std::uint8_t* out) = 0;
  virtual int HasNameAttribute(std::uint8_t* out) = 0;
  virtual int GetUserInfo(char** comment, std::int32_t* count, char*** linkNames, char*** linkTexts) = 0;
  virtual int GetRange(std::uint8_t* hasRange, double bounds[2], std::uint8_t flags[2]) = 0;

 protected:
  CC5Parameter() = default;
};

class CC5ParameterInside : public CC5Parameter {
 public:
  CC5ParameterInside(CC5SpecObject* parameter, CC5ProdAsm* owner, std::uint8_t partFlag);
  ~CC5ParameterInside() override = default;
  CC5ParameterInside(const CC5ParameterInside&) = delete;
  CC5ParameterInside& operator=(const CC5ParameterInside&) = delete;

  // Stored by the creator right after construction (null for a product).
  void SetPartDocument(CC5PartInside* part) { m_part = part; }

  int GetName(char** out) override;
  int GetType(std::int32_t* out) override;
  int GetValue(void** out) override;
  int GetListOfValues(std::int32_t* count, void** out) override;
  int GetLiteralFlagA(std::uint8_t* out) override;
  int GetLiteralFlagB(std::uint8_t* out);
  int HasNameAttribute(std::uint8_t* out) override;
  int GetUserInfo(char** comment, std::int32_t* count, char*** linkNames, char*** linkTexts) override;
  int GetRange(std::uint8_t* hasRange, double bounds[2], std::uint8_t flags[2]) override;

  CC5SpecObject* GetParameterObject() const { return m_parameter; }

 private:
  FeatureInterpretationContext* Context() const;
  CC5DocProp* DocProp() const;

  CC5SpecObject* m_parameter = nullptr;
  CC5ProdAsm* m_owner = nullptr;
  std::uint8_t m_partFlag = 0;
  CC5PartInside* m_part = nullptr;
};
