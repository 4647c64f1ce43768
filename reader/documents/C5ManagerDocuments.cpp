// The manager's operations that construct and delete documents. Documents it
// opens are numbered with the manager's own counter and are not registered.
#include <cstring>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "core/platform/PathHelpers.h"
#include "reader/documents/C5EntryHelpers.h"
#include "reader/documents/C5MaterialDocumentInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductHook.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileIdentify.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}

int CC5ManagerInside::OpenPart(const char* path, const char* companionName, CC5Part** document, int type,
                               const CC5ReadOptions* options) {
  // The mutex is recursive, so code called below may take it again on the same thread. It is held
  // for the whole open, which keeps taking a number and making it current one step for other
  // threads.
  const Lock lock(CC5ReaderMutex());
  // Cleared ahead of the argument check, so a caller that passed a valid pointer finds null after
  // each refusal below.
  if (document != nullptr) *document = nullptr;
  char converted[kCC5PathBufferSize];
  if (path == nullptr || document == nullptr || !CC5ConvertPath(path, converted)) return kCC5StatusNullArgument;
  CC5PartInside* part = nullptr;
  try {
    CC5RunFaultHook("OpenPart");
    // Declared before the guard because locals are destroyed in reverse order: the guard closes
    // the context while it still exists.
    V5FileContext bound;
    // Closed at every end; empty once the part has taken it over.
    const CC5BindingGuard guard{&bound};
    if (!CC5BindForReading(converted, &bound)) return kCC5StatusNotFound;
    part = new CC5PartInside(converted, companionName, &type, options, 0, &bound);
    // A part that failed to load is deleted before a number is taken, so the counter and the
    // current handle stay as they were.
    if (part->LoadFailed()) {
      delete part;
      return kCC5StatusFailed;
    }
    const int number = CC5NextManagerNumber();
    part->SetHandle(number);
    CC5SetCurrentHandle(number);
    // The constructor got the address of type, so this tests whatever value it left there. An
    // exception from CompleteLoad reaches the handler with part set, and the part is deleted
    // there.
    if (type == kV5TypePart || type == kV5TypeShape) part->CompleteLoad();
    *document = part;
    return kCC5StatusDone;
  } catch (CC5Exception* e) {
    delete e;
    // Null when the constructor itself threw, since the assignment never happened; the delete then
    // does nothing.
    delete part;
    *document = nullptr;
    return kCC5StatusException;
  }
}

int CC5ManagerInside::OpenProduct(const char* path, CC5Object** document, int type, const CC5ReadOptions* options) {
  const Lock lock(CC5ReaderMutex());
  if (document != nullptr) *document = nullptr;
  // The path is used as given here, without conversion. A length equal to kCC5PathBufferSize is
  // refused too, because the terminating zero would no longer fit.
  if (path == nullptr || document == nullptr || std::strlen(path) >= static_cast<std::size_t>(kCC5PathBufferSize))
    return kCC5StatusNullArgument;
  CC5Object* product = nullptr;
  try {
    CC5RunFaultHook("OpenProduct");
    if (catv5::reader::V5FileAccess(path, 0) != 0) return kCC5StatusNotFound;
    int failed = 0;
    product = CC5ConstructProductDocument(path, &type, options, 0, &failed);
    CC5SetCurrentHandle(CC5NextManagerNumber());
    *document = product;
    return kCC5StatusDone;
  } catch (CC5Exception* e) {
    delete e;
    delete product;
    *document = nullptr;
    return kCC5StatusException;
  }
}

int CC5ManagerInside::OpenMaterialLibrary(const char* path, CC5Object** document, int type) {
  const Lock lock(CC5ReaderMutex());
  if (document != nullptr) *document = nullptr;
  char converted[kCC5PathBufferSize];
  if (path == nullptr || document == nullptr || !CC5ConvertPath(path, converted)) return kCC5StatusNullArgument;
  CC5MaterialDocumentInside* material = nullptr;
  try {
    CC5RunFaultHook("OpenMaterialLibrary");
    if (!CC5FileOpensForReading(converted)) return kCC5StatusNotFound;
    // A type of -3 is passed on unchanged, and the constructor identifies the file itself.
    material = new CC5MaterialDocumentInside(converted, type, 0);
    const int number = CC5NextManagerNumber();
    material->SetHandle(number);
    CC5SetCurrentHandle(number);
    *document = material;
    return kCC5StatusDone;
  } catch (CC5Exception* e) {
    delete e;
    delete material;
    *document = nullptr;
    return kCC5StatusException;
  }
}

int CC5ManagerInside::DeleteObject(CC5Object** object) {
  const Lock lock(CC5ReaderMutex());
  if (object == nullptr) return kCC5StatusNullArgument;
  try {
    // Runs before the release, so an exception here leaves the object registered and alive.
    CC5RunFaultHook("DeleteObject");
  } catch (CC5Exception* e) {
    delete e;
    return kCC5StatusException;
  }
  // A document the entry functions opened leaves the registry first, so a
  // later lookup by path never finds a deleted document.
  CC5ReleaseObject(object);
  return kCC5StatusDone;
}

int CC5ManagerInside::ResolveEntity(CC5Entity* entity, CC5Part* document, int* index) {
  const Lock lock(CC5ReaderMutex());
  // Yields null for a null document as well as for one that is not a CC5PartInside; both are
  // answered as a null argument, with *index set to -1 if it can be written.
  auto* part = dynamic_cast<CC5PartInside*>(document);
  if (entity == nullptr || part == nullptr || index == nullptr) {
    if (index != nullptr) *index = -1;
    return kCC5StatusNullArgument;
  }
  try {
    CC5RunFaultHook("ResolveEntity");
    bool noBody = false;
    // A result of -1 without noBody, as when the part has no feature context, still ends as
    // kCC5StatusDone. Callers have to look at *index as well as the status.
    const int found = CC5ResolveEntityIn(entity, part, &noBody);
    if (noBody) return kCC5StatusFailed;
    *index = found;
    return kCC5StatusDone;
  } catch (CC5Exception* e) {
    delete e;
    *index = -1;
    return kCC5StatusException;
  }
}
