// The annotation set of a CGR: the TPS record containers of releases 14 to
// 16 (one scene graph per annotation and per view) with their XML document,
// or the compressed document of releases 17 to 19.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrAnnot.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileContext.h"

namespace {

CC5CgrCurrentDocumentTest g_currentDocumentTest = nullptr;

// The registry's rule: a part the entry functions opened is current when its
// handle is the current handle; a part no entry function opened (handle 0)
// is in no registry, so no other document can be current in its place.
bool PartIsCurrentDocument(const CC5PartInside* part) {
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  const int handle = CC5FindDocumentHandle(part);
  return handle == 0 || handle == CC5GetCurrentHandle();
}

template <class T>
void DeleteAll(T** items, int count) {
  if (items == nullptr) return;
  for (int i = 0; i < count; ++i) delete items[i];
  delete[] items;
}

// The objects of one record container, released unless handed on.
template <class T>
struct Owned {
  T** items = nullptr;
  int count = 0;
  ~Owned() { DeleteAll(items, count); }
};

// Reads a record container: a count, then one scene graph per object.
template <class T>
bool ReadRecordContainer(CC5Cgr& cgr, const char* container, const char* context, T*** out, int* outCount) {
  *out = nullptr;
  *outCount = 0;
  unsigned char* data = nullptr;
  int size = 0;
  if (cgr.ReadContainerStream(container, "MainDataStream", &data, &size) != 0) return false;
  CC5CgrStream stream(data, data != nullptr && size > 0 ? static_cast<std::uint32_t>(size) : 0, cgr.GetByteOrder(),
                      cgr.GetRelease(), false, true, nullptr);
  stream.SetContext(context);
  const int n = stream.ReadCompactInt();
  // Each graph takes a byte at least: a larger count cannot be allocated for.
  if (n < 0 || static_cast<std::uint64_t>(n) > std::uint64_t{stream.GetLength()} - stream.GetOffset() + 1) return false;
  Owned<T> made;
  made.items = new (std::nothrow) T*[static_cast<std::size_t>(n > 0 ? n : 1)]();
  if (made.items == nullptr) return false;
  made.count = n;
  for (int i = 0; i < n; ++i) {
    auto* object = new T;
    made.items[i] = object;
    CC5CGRReps* rep = nullptr;
    cgr.SetFirstAnnotationRecord(true);
    cgr.ReadAnnotationRep(&stream, &rep, nullptr);
    cgr.SetFirstAnnotationRecord(true);
    object->SetRep(rep);
  }
  *out = made.items;
  *outCount = made.count;
  made.items = nullptr;
  made.count = 0;
  return true;
}

}  // namespace

void CC5CgrSetCurrentDocumentTest(CC5CgrCurrentDocumentTest test) { g_currentDocumentTest = test; }
CC5CgrCurrentDocumentTest CC5CgrGetCurrentDocumentTest() { return g_currentDocumentTest; }

bool CC5Cgr::HasAnnotationContainers(int* flag) const {
  static const char* const kNames[] = {"CATTPSCont", "CATTPSViewCont", "CATTPSTTRSCont", "V4V5_FDT"};
  for (int i = m_entryCount - 1; i >= 1; --i) {
    char* name = CopyBlockName(i);
    bool found = false;
    for (const char* probe : kNames) found = found || (name != nullptr && std::strstr(name, probe) != nullptr);
    std::free(name);
    if (found) {
      if (flag != nullptr) *flag = 1;
      return true;
    }
  }
  return false;
}

bool CC5Cgr::ReadTPSContainer(CC5CGRAnnotationInside*** annotations, int* count) {
  return ReadRecordContainer(*this, "CATTPSTPSCont", "ProcessTPSCont", annotations, count);
}

bool CC5Cgr::ReadViewContainer(CC5CGRViewPlaneInside*** views, int* count) {
  return ReadRecordContainer(*this, "CATTPSViewCont", "ProcessViewCont", views, count);
}

bool CC5Cgr::ReadAnnotationStreams() {
  Owned<CC5CGRAnnotationInside> annotations;
  Owned<CC5CGRViewPlaneInside> views;
  if (m_release >= 14 && m_release <= 16) {
    if (!ReadTPSContainer(&annotations.items, &annotations.count)) return false;
    if (!ReadViewContainer(&views.items, &views.count)) return false;
    if (!ReadTolerancingData(annotations.items, annotations.count, views.items, views.count)) return false;
  } else if (m_release >= 17 && m_release <= 19) {
    if (!ReadFunctionalToleranceData(&annotations.items, &annotations.count, &views.items, &views.count)) return false;
  } else {
    return false;
  }
  CC5CgrAnnotState* state = GetAnnotationState();
  if (state->set == nullptr) return false;
  state->set->SetAnnotations(annotations.items, annotations.count);
  annotations.items = nullptr;
  annotations.count = 0;
  state->set->SetViews(views.items, views.count);
  views.items = nullptr;
  views.count = 0;
  state->reps.clear();
  state->set->Compact();
  return true;
}

bool CC5Cgr::ReadAnnotationSet(CC5CGRAnnotationSet** out) {
  if (out != nullptr) *out = nullptr;
  if (m_owner != nullptr) {
    const CC5CgrCurrentDocumentTest test = g_currentDocumentTest != nullptr ? g_currentDocumentTest : PartIsCurrentDocument;
    if (!test(m_owner)) return false;
  }
  CC5CgrAnnotState* state = GetAnnotationState();
  if (state->read) {
    // The set of the first read stays the one handed out.
    if (out != nullptr && state->set != nullptr && state->readResult) *out = state->set;
    return state->readResult;
  }
  int flag = 0;
  const bool containers = HasAnnotationContainers(&flag);
  if (m_owner == nullptr || V5FileGetReadOption4(m_owner->GetFileContext()) == 0) return false;
  if (m_release < 14 || m_release > 19 || !containers) return false;
  state->reps.clear();
  state->skippedCustomRep = 0;
  state->depth = 0;
  state->nodeBudget = 4 * (static_cast<std::int64_t>(m_size) + 1) + 65536;
  delete state->set;
  state->set = new CC5CGRAnnotationSetInside;
  state->read = true;
  state->readResult = false;
  try {
    state->readResult = ReadAnnotationStreams();
  } catch (CC5Exception* x) {
    delete x;
    state->readResult = false;
  }
  state->reps.clear();
  state->depth = 0;
  SetFirstAnnotationRecord(true);
  if (state->readResult && out != nullptr) *out = state->set;
  return state->readResult;
}
