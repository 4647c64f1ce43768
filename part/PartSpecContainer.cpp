// The part spec container's stream: the part's feature objects completed at
// close and serialised in the spec stream grammar for the release.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/SpecStream.h"

namespace {

// List positions of the three default planes.
constexpr std::size_t kPlanePositions[] = {2, 4, 6};
// The digit that marks a plane hidden, at this place of its property value.
constexpr std::size_t kHiddenDigitPlace = 7;

// With the default planes off, each plane's visibility property (the fifth up to
// release index 6, the second from 7) gets the digit "9" at its eighth place;
// false when a plane or its property is missing.
bool MarkDefaultPlanesHidden(CCatV5Part& part, int release) {
  const std::size_t property = release <= 6 ? 4 : 1;
  for (std::size_t position : kPlanePositions) {
    if (position >= part.m_partSpecObjects.size() || part.m_partSpecObjects[position] == nullptr) return false;
    std::vector<SpecPropertyRecord>& properties = part.m_partSpecObjects[position]->Properties;
    if (property >= properties.size() || properties[property].Value.size() <= kHiddenDigitPlace) return false;
  }
  for (std::size_t position : kPlanePositions) {
    part.m_partSpecObjects[position]->Properties[property].Value[kHiddenDigitPlace] = '9';
  }
  return true;
}

}  // namespace

namespace {

int WritePartSpec(CCatV5Part& part, int release) {
  if (part.m_output == nullptr) return CCatV5Part::kSaveStepFailed;
  // The record's copy keeps the parameters alive until the stream is written.
  const std::shared_ptr<class K7RParameter[]> parameters = part.m_parameterStorage;
  if (part.m_defaultPlanesOff != 0 && !MarkDefaultPlanesHidden(part, release)) return CCatV5Part::kSaveStepFailed;
  // The completion steps report what they could not complete; the stream is written still.
  if (const int status = part.RunSaveTimeSteps(); status < 0) {
    TraceLine("WritePartSpecStream: completion step result %d\n", status);
  }
  part.m_swap = 0;
  SpecStreamOptions options;
  options.releaseIndex = release;
  options.kind = SpecStreamKind::PartSpec;
  options.names = &kPartSpecStreamNames;
  options.parameterDetails = part.m_hasParameters != 0;
  options.parameterLinkNames = [&part](std::uint32_t objectNumber) { return part.ParameterListNames(objectNumber); };
  std::vector<std::uint8_t> stream;
  const int size = BuildSpecStream(part, part.m_partSpecObjects, options, stream);
  part.m_swap = 1;
  part.m_swapSuspended = 0;
  if (size < 0) return CCatV5Part::kSaveStepFailed;
  if (part.WriteBlock(stream.data(), stream.size()) != size) return CCatV5Part::kSaveStepFailed;
  part.StreamSize(CCatV5Part::kPartSpecStreamSize) = size;
  // Nothing reads the parameters after the stream: the document lets them go.
  part.m_parameterRecord = {};
  part.m_parameterStorage.reset();
  return 0;
}

}  // namespace

int CCatV5Part::WritePartSpecStream() {
  if (m_releaseIndex < 0 || m_releaseIndex > 6) return kSaveStepFailed;
  return WritePartSpec(*this, m_releaseIndex);
}

int CCatV5Part::WritePartSpecStreamR17(int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18 || releaseIndex != m_releaseIndex) return kSaveStepFailed;
  return WritePartSpec(*this, releaseIndex);
}
