// File helpers of the document operations: the kind of a file by its extension,
// the ASCII test of a name and the identifier of an existing document.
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
