// The filters of a part traversal on read option 10.
#include "reader/documents/C5PartInside.h"

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/features/CC5NodeObject.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmClouds.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Group.h"
#include "reader/geometry/CC5EntityHelpers.h"

#include <memory>

// Option 0 and the default split the entities between them: flag 0 passes only the first, any
// other flag only the second.
bool CC5TraverseVisitsEntity(int option10, int seeBodyFlag) {
  if (option10 == 0) return seeBodyFlag == 0;
  if (option10 == 2) return true;
  return seeBodyFlag != 0;
}

// Groups are not split that way: one with flag 0 that is no result object passes under no option,
// not even 2. With flag 0 and a result object it passes under 0 and 2.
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
  // The installed callback may be the local object of Traverse, which dies on return, so the
  // pointer must be cleared first. A callback set by the caller is dropped too and has to be set
  // again before the next traversal.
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
  const int axes = V5FileGetTailRecordCount(&m_context);
  const int groups = m_context.Type500Records != nullptr ? m_context.Type500Count : 0;
  // Three axis systems and five groups give a level of 8. Cloud bodies are not counted, and their
  // loop does not advance. From here on, each return must go through Finish so that the level is
  // popped.
  progress->PushLevel(axes + groups);
  CC5ExportEntity* handler = GetCallbackObject();
  if (handler != nullptr) {
    const int begun = handler->BeginVisit();
    if (begun != 1) {
      // The handler's end is called even when its begin declined; its answer is ignored and
      // begin's value returned.
      handler->EndVisit();
      return Finish(progress, begun);
    }
  }
  const int option = V5FileGetReadOption10(&m_context);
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
  // Each visit below ends the walk with 0 on a stop request.
  const auto stopped = [&]() {
    if (!progress->IsStopRequested()) return false;
    if (handler != nullptr) handler->EndVisit();
    return true;
  };
  // A handler for feature-tree nodes (type 4001) switches the visit to the
  // nodes of the part root, when there are any.
  bool nodes = false;
  if (CC5ExportFactory* factory = GetExportFactory()) {
    // The factory is only asked whether it makes such a handler; the probe itself is deleted
    // unused.
    CC5ExportEntity* probe = factory->CreateExportEntity(4001);
    nodes = probe != nullptr;
    delete probe;
  }
  const int rootChildren = nodes && m_featureContext != nullptr ? m_featureContext->GetChildCount(0) : 0;
  for (int i = 0; i < rootChildren; ++i) {
    // Nodes are visited without the read option 10 filter.
    CC5NodeObject node(m_featureContext->GetChild(i, nullptr, 0), this, nullptr);
    node.Traverse();
    if (stopped()) return Finish(progress, 0);
    progress->Advance();
  }
  // The nodes replace groups and cloud bodies. Without a node handler, a feature context or root
  // children the count is 0 and these are walked instead; the axis systems have been visited
  // either way.
  if (rootChildren == 0) {
    for (int i = 0; i < groups; ++i) {
      std::unique_ptr<CC5Entity> made(CC5CreateGroupForRecord(m_context.Type500Records[i], this));
      auto* group = dynamic_cast<CC5Group*>(made.get());
      if (group != nullptr && CC5TraverseVisitsGroup(option, group->GetSeeBodyFlag(), group->IsResultObject()))
        group->Traverse();
      // Checked also after a group that was filtered out or not made, so a stop takes effect at
      // the next record.
      if (stopped()) return Finish(progress, 0);
      progress->Advance();
    }
    for (int i = 0; i < CgmGetCloudBodyCount(&m_context); ++i) {
      std::unique_ptr<CC5CloudBody> body(CC5CreateCloudBody(CgmGetCloudBodyRecord(i, &m_context), this));
      if (body != nullptr && CC5TraverseVisitsEntity(option, body->GetSeeBodyFlag())) body->Traverse();
      if (stopped()) return Finish(progress, 0);
    }
  }
  const int result = handler != nullptr ? handler->EndVisit() : 1;
  return Finish(progress, result);
}
