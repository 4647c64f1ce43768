// The filters of a part traversal on read option 10.
#include "reader/documents/C5PartInside.h"

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/file/CgmAxis.h"

bool CC5TraverseVisitsEntity(int option10, int seeBodyFlag) {
  if (option10 == 0) return seeBodyFlag == 0;
  if (option10 == 2) return true;
  return seeBodyFlag != 0;
}

bool CC5TraverseVisitsGroup(int option10, int seeBodyFlag, int isResultObject) {
  if (option10 == 0) return seeBodyFlag == 0 && isResultObject != 0;
  if (option10 == 2) return seeBodyFlag != 0 || isResultObject != 0;
  return seeBodyFlag != 0;
}

CC5Callback* CC5PartInside::GetCallback() { return CC5GetDefaultProgress(); }

CC5Callback* CC5PartInside::SetCallback(CC5Callback* callback) { return CC5SetDefaultProgress(callback); }

namespace {

// Closes the visit's progress level and leaves no process-wide callback.
int Finish(CC5Callback* progress, int result) {
  progress->PopLevel();
  CC5SetDefaultProgress(nullptr);
  return result;
}

}  // namespace

int CC5PartInside::Traverse() {
  CC5Callback local(1);
  CC5Callback* progress = CC5GetDefaultProgress();
  if (progress != nullptr) {
    progress->Reset();
  } else {
    CC5SetDefaultProgress(&local);
    progress = &local;
  }
  // Groups and cloud bodies are counted and made by their entity classes,
  // which are not built yet: none is visited.
  const int axes = V5FileGetTailRecordCount(&m_context);
  progress->PushLevel(axes);
  CC5ExportEntity* handler = GetCallbackObject();
  if (handler != nullptr) {
    const int begun = handler->BeginVisit();
    if (begun != 1) {
      handler->EndVisit();
      return Finish(progress, begun);
    }
  }
  const int option = V5FileGetReadOption10(&m_context);
  // An axis system is made by its entity class; until that class is built
  // none is made, but the stop request is still honoured per item.
  const CC5EntityMaker axisMaker = CC5FindEntityMaker("CC5Axis");
  for (int i = 0; i < axes; ++i) {
    CC5Entity* axis = MakeEntity(axisMaker, CgmGetTailRecordIndex(i, &m_context), 0, nullptr);
    if (axis != nullptr) {
      if (CC5TraverseVisitsEntity(option, axis->GetSeeBodyFlag())) axis->Traverse();
      delete axis;
    }
    if (progress->IsStopRequested()) {
      if (handler != nullptr) handler->EndVisit();
      return Finish(progress, 0);
    }
    progress->Advance();
  }
  // A handler for feature-tree nodes (type 4001) switches the visit to the
  // nodes; their class is not built yet, so there are none and the groups
  // follow as without such a handler.
  if (m_exportFactory != nullptr) delete m_exportFactory->CreateExportEntity(4001);
  const int result = handler != nullptr ? handler->EndVisit() : 1;
  return Finish(progress, result);
}
