// A rendering material's shader ("Shader" object whose late type names the
// shader program) and its parameters (objects named by the parameter, late
// type naming the value type). Handles that read the objects afresh.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5DocProp;
class CC5PartInside;
class CC5SpecBlock;
class CC5SpecObject;

class CATV5_API CC5RmaParameter : public CC5Object {
public:
  CC5RmaParameter(std::int32_t tag, int shaderType, CC5SpecBlock* block, CC5DocProp* properties, CC5PartInside* part)
      : m_tag(tag), m_shaderType(shaderType), m_block(block), m_properties(properties), m_part(part) {}
  CC5RmaParameter() = default;
  std::int32_t GetTag() const { return m_tag; }
  int GetShaderType() const { return m_shaderType; }
  // The object's late type name (owned by the object): 1, or 4 when missing.
  int GetParameterType(const char** type) const;
  // 1 with a new copy (malloc, freed by the caller) of the parameter's display
  // name, or null when the shader type has none; 4 when the object is missing.
  int GetDisplayName(char** name) const;
  // The value as a new malloc'd buffer the caller frees: a double
  // ("CATRmaScalar"), an int ("CATRmaInteger", "CATRmaBoolean"), a text
  // ("CATRmaTexture": file name, "CATRmaString") or three doubles
  // ("CATRmaVector"). Pre-set to the default of the shader type and display
  // name ("chessboard.jpg", "A", zeros for the last three), which is handed
  // out also with 5 (no "Value"), 13 (no value) or 16 (wrong kind). 0 for
  // colour, void and matrix parameters, 4 when the object is missing.
  int GetValue(void** value) const;
  // A "CATRmaColor" value: components 0..255 (rounded at .5) and intensity,
  // -1 first, the default colour before "Value" is read (kept on 5).
  int GetColorValue(int* rgb, double* intensity) const;

private:
  std::int32_t m_tag = 0;
  int m_shaderType = -1;
  CC5SpecBlock* m_block = nullptr;
  CC5DocProp* m_properties = nullptr;
  CC5PartInside* m_part = nullptr;
};

class CATV5_API CC5RmaShader : public CC5Object {
public:
  // Counts the "Parameters" objects once.
  CC5RmaShader(std::int32_t tag, CC5SpecBlock* block, CC5DocProp* properties, CC5PartInside* part);
  CC5RmaShader() = default;
  std::int32_t GetTag() const { return m_tag; }
  int GetParameterCount() const { return m_parameterCount; }
  // 1 with a new parameter the caller deletes; 0 for an index outside the
  // count, 4/5/13/16 as the "Parameters" lookup fails.
  int GetParameter(int index, CC5RmaParameter** parameter) const;
  // The next shader of "Node": 1 with a new shader, 0 when the object found
  // is not named "Shader", 4/5/13/16 as the lookup fails.
  int GetNode(CC5RmaShader** node) const;
  // 500 first; 4 no object, 13 no late type name.
  int GetShaderType(int* type) const;

private:
  const CC5SpecObject* Object() const;
  std::int32_t m_tag = 0;
  int m_parameterCount = 0;
  CC5SpecBlock* m_block = nullptr;
  CC5DocProp* m_properties = nullptr;
  CC5PartInside* m_part = nullptr;
};
