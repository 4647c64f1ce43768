// The shader objects and shader types that rendering materials read.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5RmaShader.h"

class CC5SpecObject;

// The shader type of a late type name, exact and with case; 500 for others.
int CC5ShaderTypeOfName(const char* lateType);

// The first object of a "Shader" or "Node" list when it is named "Shader":
// 1 with it, 0 otherwise named, 4/5/13/16 as the lookup fails.
int CC5FindShaderObject(const CC5SpecObject* owner, const char* attribute, const CC5SpecObject** shader);
