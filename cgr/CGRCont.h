// The CGR container of a CATPart: the storage-property block and the storage
// block that follow the part's CGR data ("CATCGRCont" in the container directory).
#pragma once

#include "core/document/ContainerObject.h"

class CCatiaV5File;

class CCGRCont : public CContainerObject {
public:
  // Content stays empty until built.
  CCGRCont() = default;
  ~CCGRCont() override = default;

  // Builds the hex text for the part document's release index: the storage-
  // property block (in the release's form, 246 bytes) and the 142-byte storage
  // block, and registers the container under number 7.
  // 0, or -1 (nothing built or registered) for a release index outside 0..18.
  int BuildContent(CCatiaV5File& part);
};
