// The container directory ("Data"): one entry per container of the document
// with its name, type name and 16-byte identifier, in file order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/document/ContainerObject.h"

class CCatiaV5File;

// Fixed-container number of the directory, and file-container number of a
// CATProduct's directory.
inline constexpr int kDataFixedContainer = 3;
inline constexpr int kDataFileContainer = 6;
// Length in 8-byte units of the standard-settings record, its leading number included.
inline constexpr int kStandardSettingsUnits = 1084;

class CData : public CContainerObject {
public:
  // Fixed registry: layout A of a CATPart without annotations, or a CATProduct's
  // head record. 0, or -1 (nothing registered) for another kind, a part with
  // annotations or an identifier that is not 32 hex digits.
  int BuildContent(CCatiaV5File& document);
  // File registry: a CATProduct's directory (layout C); any other kind registers
  // an empty container. 0, or -1 for a malformed identifier.
  int BuildProductDirectory(CCatiaV5File& document);
};

// One directory entry as hex text: leading number, size, ordinal, value a, the
// names block and the identifier (32 hex digits, stored in text order).
std::string DirectoryEntryHex(int leading, int ordinal, int valueA, std::string_view name, std::string_view type,
                              std::string_view identifierHex);

// The whole layout B of a CATPart with annotations, as hex text; empty when an
// identifier is malformed.
std::string PartDirectoryLayoutB(const CCatiaV5File& document);

// The names of the directory's records of type "CATContainer" in the order of
// their leading numbers (the containers the document property sets list as
// links not updated); empty when the directory cannot be built.
std::vector<std::string> DirectoryContainerNames(const CCatiaV5File& document);

// True for a text of exactly 32 hex digits.
bool IsIdentifierHex(std::string_view text);
