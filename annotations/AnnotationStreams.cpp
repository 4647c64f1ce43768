// The three annotation container streams of a part, each a list of the part
// serialised with one string table of the document by the container stream
// procedure: the drafting objects (annotation strings), the drawing
// resources (drawing strings) and the annotation catalog (catalog strings).
#include <cstdint>
#include <vector>

#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/ContainerSpecStream.h"

namespace {

// What the three streams differ in: list, table, the catalog step (and the
// property numbering it gives) and the 0x84 mark of release indexes 1 and 2.
struct AnnotationStream {
  SpecObjectList CCatV5Part::*list;
  const ContainerStringTable* table;
  bool catalogStep;
  bool propertyMark;
  CCatV5Part::StreamSizeSlot size;
  const char* name;
};
constexpr AnnotationStream kStreams[3] = {
    {&CCatV5Part::m_annotationSpecObjects1, &kAnnotationStringTable, true, true, CCatV5Part::kAnnotationStream1Size,
     "first"},
    {&CCatV5Part::m_annotationSpecObjects2, &kDrawingStringTable, true, false, CCatV5Part::kAnnotationStream2Size,
     "second"},
    {&CCatV5Part::m_annotationSpecObjects3, &kCatalogStringTable, false, false, CCatV5Part::kAnnotationStream3Size,
     "third"},
};

int WriteStream(CCatV5Part& part, const AnnotationStream& stream, int release) {
  if (part.m_output == nullptr) return CCatV5Part::kSaveStepFailed;
  ContainerStreamSettings settings;
  settings.releaseIndex = release;
  settings.strings = stream.table;
  settings.catalogStep = stream.catalogStep;
  settings.propertyMark = stream.propertyMark;
  // Property names known by name alone are added on every use.
  settings.propertyNameOnce = false;
  settings.stampOfRelease = true;
  part.m_swap = 0;
  std::vector<std::uint8_t> bytes;
  const int size = BuildContainerSpecStream(part, part.*stream.list, settings, bytes);
  part.m_swap = 1;
  part.m_swapSuspended = 0;
  if (size < 0) {
    TraceLine("WriteAnnotationStream: %s stream not built (%d)\n", stream.name, size);
    return CCatV5Part::kSaveStepFailed;
  }
  if (part.WriteBlock(bytes.data(), bytes.size()) != size) return CCatV5Part::kSaveStepFailed;
  part.StreamSize(stream.size) = size;
  part.m_runningLength += static_cast<std::uint32_t>(size);
  return 0;
}

int WriteEarly(CCatV5Part& part, int which) {
  if (part.m_releaseIndex < 0 || part.m_releaseIndex > 6) return CCatV5Part::kSaveStepFailed;
  return WriteStream(part, kStreams[which], part.m_releaseIndex);
}

int WriteLate(CCatV5Part& part, int which, int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18 || releaseIndex != part.m_releaseIndex) return CCatV5Part::kSaveStepFailed;
  return WriteStream(part, kStreams[which], releaseIndex);
}

bool Put(CCatV5Part& part, const std::vector<std::uint8_t>& bytes) {
  return part.WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(bytes.size());
}

}  // namespace

int CCatV5Part::WriteAnnotationContainers() {
  const int r = m_releaseIndex;
  if (r < 0 || r > 18 || m_output == nullptr) return kSaveStepFailed;
  const bool late = r >= 7;
  if ((late ? WriteAnnotationStream1R17(r) : WriteAnnotationStream1()) < 0) return kSaveStepFailed;
  if (WriteDrwContainer() < 0) return kSaveStepFailed;
  if ((late ? WriteAnnotationStream2R17(r) : WriteAnnotationStream2()) < 0) return kSaveStepFailed;
  if (WriteV4AnnotationElements() < 0) return kSaveStepFailed;
  // The group's geometry and B-rep streams come before its default drawing
  // container, as in CATIA-saved parts.
  if (WriteReleaseTagRecords() < 0 || WriteAnnotationBRepStream() < 0) return kSaveStepFailed;
  if ((late ? WriteAnnotationStream3R17(r) : WriteAnnotationStream3()) < 0) return kSaveStepFailed;

  // The storage block of the group: its own entry number follows the optional
  // containers before it; the children in reverse entry order.
  const int n = 38 + 4 * (m_materialContainerFlag ? 1 : 0) + 4 * (m_cameraContainerFlag ? 1 : 0) +
                (m_selectionSetContainerFlag ? 1 : 0);
  const std::string block = StorageBlock(n, {{n + 8, "Cont_ad82fa52_550_4435e9a9_955"},
                                             {n + 7, "Cont_ad82fa52_550_4435e9a9_953"},
                                             {n + 6, "Cont_ad82fa52_550_4435e9a9_951"},
                                             {n + 5, "Cont_ad82fa52_550_4435e9a9_94f"},
                                             {n + 4, "Cont_ad82fa52_550_4435e9a9_94c"},
                                             {n + 3, "CATPropertySets"},
                                             {n + 2, "CATStorageProperty"},
                                             {n + 1, "Cont_ad82fa52_550_4435e9a9_949"}});
  std::vector<std::uint8_t> storage(block.size() / 2);
  HexToBytes(block, storage.data(), storage.size());
  if (storage.size() != kAnnotationStorageBlockSize || !Put(*this, storage)) return kSaveStepFailed;
  m_runningLength += static_cast<std::uint32_t>(storage.size());
  return 0;
}

int CCatV5Part::WriteAnnotationStream1() { return WriteEarly(*this, 0); }
int CCatV5Part::WriteAnnotationStream2() { return WriteEarly(*this, 1); }
int CCatV5Part::WriteAnnotationStream3() { return WriteEarly(*this, 2); }
int CCatV5Part::WriteAnnotationStream1R17(int releaseIndex) { return WriteLate(*this, 0, releaseIndex); }
int CCatV5Part::WriteAnnotationStream2R17(int releaseIndex) { return WriteLate(*this, 1, releaseIndex); }
int CCatV5Part::WriteAnnotationStream3R17(int releaseIndex) { return WriteLate(*this, 2, releaseIndex); }
