// The administrative streams of a CATPart or CATProduct: the two storage-property
// streams (document kind and stored name), the property sets (summary
// information) and the root directory "CATIA1". Each builds hex text and
// registers as a file container; another document kind registers nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/document/ContainerObject.h"

class CCatiaV5File;

enum : int {
  kStorageProperty1Container = 0,
  kPropertySetsContainer = 2,
  kStorageProperty2Container = 3,
  kCatia1Container = 5,
};

// Each BuildContent returns 0, or -1 when nothing was registered.
class CCatStorageProperty1 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};

// m_content holds the head; m_tail the text after the file name (empty from
// release index 10, where the head is the whole stream).
class CCatStorageProperty2 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
  std::string m_tail;
};

class CCatPropertySets : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
  // The save time written as "OMBDocument_0001".
  std::uint32_t m_saveTime = 0;
};

// Byte length of the document's property sets (the stream CCatPropertySets
// builds); 0 for another kind or release index.
std::uint32_t PropertySetsByteCount(const CCatiaV5File& document);

class CCATIA1 : public CContainerObject {
public:
  int BuildContent(CCatiaV5File& document);
};
