/*
 * Builds the container's hex text in two steps, the storage-property block and then the storage
 * block appended to it, and registers the object with the part last, so a refused release index
 * registers nothing.
 */
#include "cgr/CGRCont.h"

#include "core/containers/PartContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"

namespace {

constexpr const char* kCgrContainerName = "CATCGRCont";
// The container's identifier, whose text names its data stream.
constexpr const char* kCgrContainerIdentifier = "F04075B5 0000052C 4163D93E 000003B0";
// The identifier's four words in lower case without leading zeros: 0000052C gives 52c, 000003B0
// gives 3b0. Change both together.
constexpr const char* kCgrStreamName = "Cont_f04075b5_52c_4163d93e_3b0";
// Entry numbers of the storage block and its two children.
constexpr int kOwnEntry = 35;
constexpr int kStoragePropertyEntry = 37;
constexpr int kStreamEntry = 36;

}  // namespace

int CCGRCont::BuildContent(CCatiaV5File& part) {
  const int release = part.m_releaseIndex;
  if (release < 0 || release > 18) return -1;
  m_content = StoragePropertyStream(kCgrContainerName, kCgrContainerName, IdentifierBytes(kCgrContainerIdentifier),
                                    StoragePropertyFormsAt(release).cgr, release);
  m_content += StorageBlock(kOwnEntry, {{kStoragePropertyEntry, "CATStorageProperty"}, {kStreamEntry, kCgrStreamName}});
  part.RegisterContainer(kCgrContainer, this);
  return 0;
}
