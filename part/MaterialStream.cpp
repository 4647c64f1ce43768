// The material container's stream: the part's material objects serialised with
// the material string table at close.
#include <cstdint>
#include <vector>

#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/ContainerSpecStream.h"

namespace {

// Serves both release ranges; the callers have already checked that release lies in 0..6 or 7..18.
// The stream is built whole in memory, so a failed build reaches the output with none of it.
int WriteMaterial(CCatV5Part& part, int release) {
  if (part.m_output == nullptr) return CCatV5Part::kSaveStepFailed;
  part.m_swap = 0;
  std::vector<std::uint8_t> stream;
  const int size = BuildContainerSpecStream(part, part.m_materialSpecObjects, MaterialStreamSettings(release), stream);
  // Both fields are set before size is examined, so a failed build leaves them in the same state
  // as a good one.
  part.m_swap = 1;
  part.m_swapSuspended = 0;
  if (size < 0) {
    TraceLine("WriteMaterialStream: stream not built (%d)\n", size);
    return CCatV5Part::kSaveStepFailed;
  }
  // The size is recorded only after a complete write.
  if (part.WriteBlock(stream.data(), stream.size()) != size) return CCatV5Part::kSaveStepFailed;
  part.StreamSize(CCatV5Part::kMaterialStreamSize) = size;
  return 0;
}

}  // namespace

int CCatV5Part::WriteMaterialStream() {
  if (m_releaseIndex < 0 || m_releaseIndex > 6) return kSaveStepFailed;
  return WriteMaterial(*this, m_releaseIndex);
}

int CCatV5Part::WriteMaterialStreamR17(int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18 || releaseIndex != m_releaseIndex) return kSaveStepFailed;
  return WriteMaterial(*this, releaseIndex);
}
