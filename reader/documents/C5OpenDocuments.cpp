// The entry functions that open documents by path into the registry (one
// document per path), list a product's component files, and resolve an
// entity in the current document.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "core/text/TextCopy.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "core/platform/PathHelpers.h"
#include "reader/documents/C5EntryHelpers.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/documents/C5MaterialDocumentInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductHook.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/C5Registry.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The document the path opened before, made current; or null.
CC5Object* Reopened(const char* path) {
  // Looks up the path exactly as the caller wrote it, since that spelling is what Register stored.
  CC5Object* found = CC5FindDocumentByPath(path);
  if (found != nullptr) CC5ActivateDocument(found);
  return found;
}

// Enters the document with the path copy (taken over) under the next handle
// and makes it current: the handle.
int Register(CC5Object* document, char* pathCopy) {
  // After this call the registry owns pathCopy, so callers must set their own pointer to null or
  // their cleanup would free it a second time.
  CC5RegisterPath(document, pathCopy);
  const int handle = CC5NextRegistryHandle();
  CC5RegisterHandle(handle, document);
  CC5SetCurrentHandle(handle);
  return handle;
}

// Takes a registered document out again and deletes it.
void Discard(CC5Object* document) {
  if (document == nullptr) return;
  // The handle is looked up while the document is still registered. It is released only if the
  // path was registered too, so a document that failed before Register is just deleted.
  const int handle = CC5FindDocumentHandle(document);
  if (CC5UnregisterPath(document)) CC5UnregisterHandle(handle);
  delete document;
}

}  // namespace

bool CC5FileOpensForReading(const char* path) {
  std::FILE* file = catv5::reader::Utf8OpenShared(path, "rb", catv5::reader::kShareDenyNone);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

CC5BindingGuard::~CC5BindingGuard() { V5FileClose(context); }

bool CC5BindForReading(const char* path, V5FileContext* context) {
  // Comes first so that closing the context, here or in the caller's guard, meets a defined state
  // even when the binding fails.
  V5FileInitContext(context, 0);
  // The binding opens by the UTF-8 path first, as the check does; a path that
  // only opened as code-page text is checked on its own.
  const bool opens = V5FileBindPath(path, nullptr, context) == 0 &&
                     (context->WidePath != nullptr || CC5FileOpensForReading(path));
  // The caller's guard closes the same context again at the end of its scope, so V5FileClose has
  // to accept one that is already closed.
  if (!opens) V5FileClose(context);
  return opens;
}

CC5Object* CC5OpenPartDocument(const char* path, const char* companionName, int type) {
  if (path == nullptr) return nullptr;
  const Lock lock(CC5ReaderMutex());
  CC5PartInside* part = nullptr;
  char* copy = nullptr;
  try {
    CC5RunFaultHook("CC5OpenPartDocument");
    // A path that is already open returns the same object, whatever type or companion name is
    // asked for now.
    if (CC5Object* found = Reopened(path)) return found;
    // Copies the original spelling, not the converted path, as the registry key; the converted
    // form is used only to reach the file.
    copy = catv5::text::MallocTextCopy(path);
    char converted[kCC5PathBufferSize];
    V5FileContext bound;
    // Closed at every end; empty once the part has taken it over.
    const CC5BindingGuard guard{&bound};
    // The tests run in this order, so the file is touched only once the copy and the converted
    // path exist. Freeing a null copy does nothing.
    if (copy == nullptr || !CC5ConvertPath(path, converted) || !CC5BindForReading(converted, &bound)) {
      std::free(copy);
      return nullptr;
    }
    // The part takes the binding over: the check's open is the document's,
    // and within this one call its first look at the file is the binding's.
    V5FileTrustBinding(&bound, true);
    part = new CC5PartInside(converted, companionName, &type, nullptr, 0, &bound);
    // Ended on the part's own context, because the binding moved there from bound.
    V5FileTrustBinding(part->GetFileContext(), false);
    // Nothing is registered yet, so a plain delete is enough and the copy is still ours to free.
    if (part->LoadFailed()) {
      delete part;
      std::free(copy);
      return nullptr;
    }
    part->SetHandle(Register(part, copy));
    // The registry has the copy now; the handler below would otherwise free it.
    copy = nullptr;
    // Runs after registration, so an exception here meets a part that is already in the registry.
    // That is why the handler uses Discard rather than delete.
    if (type == kV5TypePart || type == kV5TypeShape) part->CompleteLoad();
    return part;
  } catch (CC5Exception* e) {
    delete e;
    Discard(part);
    std::free(copy);
    // Set after the cleanup, so nothing the deletion does can replace it.
    CC5SetLastError(2103);
    return nullptr;
  }
}

CC5Object* CC5OpenProductDocument(const char* path, int type) {
  if (path == nullptr) return nullptr;
  const Lock lock(CC5ReaderMutex());
  // Comes before the checks on the file, so a product that is already open is returned even if its
  // file has gone since.
  if (CC5Object* found = Reopened(path)) return found;
  if (std::strlen(path) >= static_cast<std::size_t>(kCC5PathBufferSize)) return nullptr;
  if (catv5::reader::V5FileAccess(path, 0) != 0) {
    CC5SetLastError(2109);
    return nullptr;
  }
  int failed = 0;
  CC5Object* product = CC5ConstructProductDocument(path, &type, nullptr, 0, &failed);
  // The constructor's own outcome decides, not a last error left from before.
  if (failed != 0) {
    delete product;
    return nullptr;
  }
  // Made only once the product exists, so the earlier returns have no copy to free; without a copy
  // there is no registry key, and the product is given up.
  char* copy = catv5::text::MallocTextCopy(path);
  if (copy == nullptr) {
    delete product;
    return nullptr;
  }
  Register(product, copy);
  return product;
}

CC5Object* CC5OpenMaterialDocument(const char* path, int type) {
  if (path == nullptr) return nullptr;
  const Lock lock(CC5ReaderMutex());
  CC5MaterialDocumentInside* material = nullptr;
  char* copy = nullptr;
  try {
    CC5RunFaultHook("CC5OpenMaterialDocument");
    if (CC5Object* found = Reopened(path)) return found;
    copy = catv5::text::MallocTextCopy(path);
    char converted[kCC5PathBufferSize];
    if (copy == nullptr || !CC5ConvertPath(path, converted) || !CC5FileOpensForReading(converted)) {
      std::free(copy);
      return nullptr;
    }
    // Settles the type here, so that a file of another kind is refused before any document is
    // built. The constructor then gets a definite type and skips its own identification.
    if (type == -3) {
      int release = -1, servicePack = -1, extension = -1, platform = -1;
      V5FileContext probe;
      V5FileInitContext(&probe, 0);
      type = V5FileIdentify(converted, &release, &servicePack, &extension, &platform, &probe);
    }
    if (type != kV5TypeMaterial) {
      std::free(copy);
      return nullptr;
    }
    material = new CC5MaterialDocumentInside(converted, type, 0);
    material->SetHandle(Register(material, copy));
    copy = nullptr;
    return material;
  } catch (CC5Exception* e) {
    delete e;
    // Covers both stages: before Register it only deletes, afterwards it also takes the document
    // out of the registry. A null material is ignored.
    Discard(material);
    std::free(copy);
    CC5SetLastError(3001);
    return nullptr;
  }
}

// Lists the component paths of a product through a temporary document that is never registered. On
// success the caller owns the array and each text in it, all from malloc or calloc. A product
// without components also returns 1, with *paths null and *count not written, so test *paths
// before using the count.
int CC5OpenProductComponents(const char* path, int* count, char*** paths) {
  if (paths != nullptr) *paths = nullptr;
  if (path == nullptr || count == nullptr || paths == nullptr) return 0;
  const Lock lock(CC5ReaderMutex());
  char converted[kCC5PathBufferSize];
  // The type is judged by the file extension alone; anything but a product ends here with 0 and no
  // last error set by this function.
  if (!CC5ConvertPath(path, converted) || CC5DocumentTypeFromExtension(converted) != kV5TypeProduct) return 0;
  if (catv5::reader::V5FileAccess(converted, 0) != 0) {
    CC5SetLastError(2109);
    return 0;
  }
  const CC5ReadOptions options;
  int type = kV5TypeProduct;
  int failed = 0;
  CC5Object* product = CC5ConstructProductDocument(converted, &type, &options, 0, &failed);
  CC5SetProductDocPropertyMode(product, 1);
  std::vector<std::string> list;
  int result = 1;
  try {
    CC5RunFaultHook("CC5OpenProductComponents");
    CC5CollectComponentPaths(product, list);
  } catch (CC5Exception* e) {
    delete e;
    // Drops a partly filled list, so a failed collection is answered like a product without
    // components: result 1 and *paths null.
    list.clear();
  }
  if (!list.empty()) {
    // Zero-filled so that the cleanup can free each slot. With three paths and the second copy
    // failing, slot 0 holds a text and slots 1 and 2 are null, which free ignores.
    char** out = static_cast<char**>(std::calloc(list.size(), sizeof(char*)));
    bool complete = out != nullptr;
    // Testing complete first keeps a null array from being indexed and stops at the first failed
    // copy.
    for (std::size_t i = 0; complete && i < list.size(); ++i) {
      out[i] = catv5::text::MallocTextCopy(list[i].c_str());
      complete = out[i] != nullptr;
    }
    if (complete) {
      *count = static_cast<int>(list.size());
      *paths = out;
    } else {
      if (out != nullptr)
        for (std::size_t i = 0; i < list.size(); ++i) std::free(out[i]);
      std::free(out);
      result = 0;
    }
  }
  delete product;
  return result;
}

int CC5ResolveEntityIn(CC5Entity* entity, CC5PartInside* document, bool* noBody) {
  *noBody = false;
  if (entity == nullptr || document == nullptr) return -1;
  std::int64_t tag = -1;
  if (entity->GetType() == kCC5AxisSystemType) {
    // An axis system is traced by its record index to a tag in the file; -1 means there is none,
    // which noBody reports apart from a tag that merely has no tool.
    tag = CgmFindType500Tag(entity->GetRecordIndex(), document->GetFileContext());
    if (tag == -1) {
      *noBody = true;
      return -1;
    }
  } else {
    // Other entities use the tag of their topmost owner, so a face and the body it belongs to
    // resolve to the same tool.
    tag = entity->GetTopOwner()->GetRecordTag();
  }
  // The body or set that owns the body, from the document's context.
  FeatureInterpretationContext* context = document->GetFeatureContext();
  return context != nullptr ? context->GetBodyTool(static_cast<std::int32_t>(tag)) : -1;
}

// Resolves against whichever document is current, so opening or reactivating another one changes
// the answer. A current document that is not a part, a null entity and an axis system without a
// body all give -1; only an exception also sets last error 2105 here.
int CC5ResolveEntity(CC5Entity* entity) {
  const Lock lock(CC5ReaderMutex());
  try {
    CC5RunFaultHook("CC5ResolveEntity");
    auto* document = dynamic_cast<CC5PartInside*>(CC5FindDocumentByHandle(CC5GetCurrentHandle()));
    if (document == nullptr || entity == nullptr) return -1;
    bool noBody = false;
    return CC5ResolveEntityIn(entity, document, &noBody);
  } catch (CC5Exception* e) {
    delete e;
    CC5SetLastError(2105);
    return -1;
  }
}
