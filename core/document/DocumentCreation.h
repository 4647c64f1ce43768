// Helpers of the document-creating operations.
#pragma once

#include <optional>
#include <string>

// 0 ".CATPART", 1 ".CATPRODUCT", 2 ".MODEL", 3 ".CGR" (case-insensitive), -1 otherwise.
int GetFileTypeFromExtension(const char* path);
// 0 when no byte of the text is above 127, -1 otherwise.
int CheckAsciiText(const char* text);
// The document identifier of an existing CATPart or CATProduct: the 16 bytes 32
// bytes after "CATProdCont\0CATFeatCont", as 32 upper-case hex digits.
std::optional<std::string> ReadExistingDocumentId(const char* path);
