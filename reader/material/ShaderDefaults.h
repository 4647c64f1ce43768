// Default values of shader parameters by shader type and display name.
#pragma once

// 1 with the default number of the kind (integer or scalar) for the display
// name in the shader type; 0 when there is none.
int CC5ShaderDefaultNumber(int shaderType, const char* display, bool integer, double* value);
// 1 with the default colour and intensity; 0 when there is none.
int CC5ShaderDefaultColor(int shaderType, const char* display, int* rgb, double* intensity);
// The numbers of rows (a block shared by several types counted per type).
int CC5ShaderDefaultNumberRowCount();
int CC5ShaderDefaultColorRowCount();
