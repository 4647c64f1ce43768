/*
 * Runs all container kinds through one routine, Load, steered by the table at the end: a row gives
 * the slot, the stream kind, the error to report and two switches. The macro makes one function
 * per row, and the row points back at that function. The block table and the reader's last error
 * are the state that passes from one load to the next.
 */
#include "reader/spec/CC5ContainerLoaders.h"

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

// Equal to the error in the part row of the table; the two must change together, or a failed part
// would no longer stop the others.
constexpr int kPartFailure = 2002;

int Load(int row, const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode) {
  const CC5ContainerLoaderRow& r = kCC5ContainerLoaders[row];
  const bool part = r.slot == 1;
  // After a failed part container the document's other containers are skipped.
  if (!part && CC5GetLastError() == kPartFailure) return 0;
  if (blockTable == nullptr || size < 0) {
    CC5SetLastError(r.error);
    return -1;
  }
  CC5SpecBlock*& slot = blockTable[r.slot];
  if (slot != nullptr && CC5SpecBlock::GetDocumentOwned(slot) != 0) delete slot;
  slot = nullptr;
  int result = -1;
  try {
    slot = new CC5SpecBlock(context, nullptr, r.keepOffsetsFromCaller && mode == 1 ? 1 : 0);
    // Marked before the parse, so that a block left in the slot by a throw is deleted at the next
    // load into it.
    CC5SpecBlock::SetDocumentOwned(slot, 1);
    CC5SpecBlock::SetLoaded(slot, 1);
    CC5SpecBlock::AttachStream(slot, &data, static_cast<std::uint32_t>(size), r.kind);
    result = CC5SpecBlock::Parse(slot);
  } catch (CC5Exception* e) {
    // The block stays in its slot as far as the parse reached.
    delete e;
    CC5SetLastError(r.error);
    return -1;
  }
  // Parse answers -2 for a stream version below 12: a row with dropOnAnyNegative loses its block
  // then, the others keep it, and no error is set in either case.
  if (result == -1 || (r.dropOnAnyNegative && result < 0)) {
    delete slot;
    slot = nullptr;
    if (result == -1) CC5SetLastError(r.error);
  }
  return result;
}

}  // namespace

#define CC5_LOADER(name, row)                                                                        \
  int name(const unsigned char* data, int size, V5FileContext* context, CC5SpecBlock** blockTable, int mode) { \
    return Load(row, data, size, context, blockTable, mode);                                              \
  }

// Each number is an index into the table below, so a row moved or inserted there needs the numbers
// here changed with it.
CC5_LOADER(CC5LoadProductContainer, 0)
CC5_LOADER(CC5LoadPartContainer, 1)
CC5_LOADER(CC5LoadDrawingContainer, 2)
CC5_LOADER(CC5LoadAnnotationContainer, 3)
CC5_LOADER(CC5LoadMeasureContainer, 4)
CC5_LOADER(CC5LoadTechnoResultContainer, 5)
CC5_LOADER(CC5LoadMaterialContainer, 6)
CC5_LOADER(CC5LoadCameraContainer, 7)
CC5_LOADER(CC5LoadSelectionSetContainer, 8)
CC5_LOADER(CC5LoadExternalLinkContainer, 9)
CC5_LOADER(CC5LoadStartupCameraContainer, 10)

const CC5ContainerLoaderRow kCC5ContainerLoaders[11] = {
    {"CATProdCont", 0, kCC5ProductContainer, 2001, true, false, CC5LoadProductContainer},
    {"CATPrtCont", 1, kCC5PartContainer, 2002, false, false, CC5LoadPartContainer},
    {"CATDrwCont", 2, kCC5DrawingContainer, 2003, true, false, CC5LoadDrawingContainer},
    {"CATTTRSCont", 3, kCC5AnnotationContainer, 2004, false, false, CC5LoadAnnotationContainer},
    {"contmeasure", 6, kCC5MeasureContainer, 2005, false, false, CC5LoadMeasureContainer},
    {"CATTechnoResultContainer", 7, kCC5TechnoResultContainer, 2006, false, false, CC5LoadTechnoResultContainer},
    {"CATMaterialCont", 8, kCC5MaterialContainer, 2007, false, false, CC5LoadMaterialContainer},
    {"CATCameraContainer", 9, kCC5CameraContainer, 2008, false, true, CC5LoadCameraContainer},
    {"CATSelSetsCont", 10, kCC5SelectionSetContainer, 2012, false, false, CC5LoadSelectionSetContainer},
    {"CATXDocLinkCont", 11, kCC5XDocLinkContainer, 2012, false, false, CC5LoadExternalLinkContainer},
    {"CameraStartupContainer", 12, kCC5StartupCameraContainer, 2014, false, true, CC5LoadStartupCameraContainer},
};
