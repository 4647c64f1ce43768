// The V4 annotation container's elements: every V4 element of the part's
// annotations, in creation order, each behind a 32-bit word of its own, right
// after the container's spec stream. An element's first word counts the
// element and that word in 8-byte units.
#include <cstdint>
#include <string>
#include <vector>

#include "core/output/HexText.h"
#include "part/CatV5Part.h"

int CCatV5Part::WriteV4AnnotationElements() {
  if (m_v4AnnotationElements.empty()) return 0;
  if (m_output == nullptr) return kSaveStepFailed;
  std::vector<std::uint8_t> bytes;
  std::size_t total = 0;
  for (const std::string& element : m_v4AnnotationElements) {
    // One element at a time: the word before it is zero.
    const std::size_t size = element.size() / 2;
    if (element.size() % 2 != 0 || (size + 4) % 8 != 0) return kSaveStepFailed;
    bytes.assign(4 + size, 0);
    if (HexToBytes(element, bytes.data() + 4, size) != size) return kSaveStepFailed;
    if (WriteBlock(bytes.data(), bytes.size()) != static_cast<int>(bytes.size())) return kSaveStepFailed;
    total += bytes.size();
  }
  StreamSize(kAnnotationStream2Size) += static_cast<int>(total);
  m_runningLength += static_cast<std::uint32_t>(total);
  return 0;
}
