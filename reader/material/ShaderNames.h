// The display names of shader parameters by shader type.
#pragma once

// 1 with the display text of the internal name for the shader type (the name
// itself for type 500 and for kept rows; not a copy), 0 with null when the
// type has no row for the name or is not a known type.
int CC5ShaderDisplayName(int shaderType, const char* name, const char** display);
// The number of rows over all shader types (a shared block counted per type).
int CC5ShaderDisplayNameRowCount();
