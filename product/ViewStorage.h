// Storage blocks of the new-scene and section containers of a CATProduct: the
// storage-property block, the project-flags block and the stream directory,
// each a NUL-terminated hex text at a fixed place of the container's buffer.
// The property-block writers read them there and write them in the order
// storage block, project-flags block, stream directory.
#pragma once

#include <string>

#include "core/containers/ProductContainers.h"

class CCatV5Product;

enum : int {
  kProductSectionContainer = 11,
  kProductNewSceneContainer = 15,
};

// Buffer of 1051 characters: stream directory at 0, storage block at 381,
// project-flags block at 914. 266 + 68 + 190 = 524 bytes.
class CProductNewScene : public CProductContainer {
public:
  CProductNewScene();
  // Builds the three blocks and registers the object as container 15: 0, or -1
  // when nothing was registered.
  int BuildContent(CCatV5Product& product);
};

// Buffer of 1155 characters: storage block at 0, project-flags block at 637,
// stream directory at 774. 318 + 68 + 190 = 576 bytes.
class CProductSectionCont : public CProductContainer {
public:
  CProductSectionCont();
  // Builds the three blocks and registers the object as container 11: 0, or -1.
  int BuildContent(CCatV5Product& product);
};

namespace catv5::product {

// Stream numbers of the two containers' directories, from the presence flags.
int NewSceneStreamNumber(const CCatiaV5File& document);
int SectionStreamNumber(const CCatiaV5File& document);

// The 190-byte stream directory of a container whose stream number is b.
std::string ContainerStreamDirectory(int streamNumber, const char* containerName);

// The property block of a built container: its storage block, project-flags
// block and stream directory joined in that order, as hex text.
std::string PropertyBlockHex(const CProductContainer& container);

// Builds the container, writes its property block to the product's output and
// adds contentSize plus the block's bytes to the running length: the block's
// byte count, or -1 (nothing written) when it was not built or not written
// whole. Used for the camera (10), section (11) and new-scene (15) containers.
int WriteCameraContainerBlock(CCatV5Product& product, std::uint32_t contentSize);
int WriteSectionContainerBlock(CCatV5Product& product, std::uint32_t contentSize);
int WriteNewSceneContainerBlock(CCatV5Product& product, std::uint32_t contentSize);
// The same for the annotation (TTRS) container (16, 514 bytes).
int WriteTTRSContainerBlock(CCatV5Product& product, std::uint32_t contentSize);

}  // namespace catv5::product
