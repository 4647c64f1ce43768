/*
 * Keeps the process-wide books on open documents: which path each was opened from, which handle it
 * has and which handle is current, together with the list of known paths and the link lookup
 * switch. A document is entered by path and by handle in two separate steps, and CC5ReleaseObject
 * undoes both around the delete. The small register, unregister and handle functions take no lock
 * themselves, while the path lookup, the current handle, the release calls and the known paths
 * lock the reader's mutex.
 */
#include "reader/file/C5Registry.h"
#include "core/text/TextCopy.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"
#include "core/platform/PathHelpers.h"
#include "reader/file/C5ManagerInside.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Paths compared by their case-folded form.
// Transparent, so a lookup by a plain text makes no string of it.
struct NoCaseLess {
  using is_transparent = void;
  // Both overloads reduce a key to a plain C string, which lets the map compare a stored
  // std::string with a const char* directly.
  static const char* Text(const std::string& s) { return s.c_str(); }
  static const char* Text(const char* s) { return s; }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return CC5ComparePathsNoCase(Text(a), Text(b)) < 0;
  }
};

using PathIndex = std::map<std::string, CC5Object*, NoCaseLess>;

// A document's path copy and, when its registration made it, its entry in the
// index by path (which it takes out again without searching for the path).
struct RegisteredPath {
  char* path = nullptr;
  // Use it only when ownsByPath is set. Otherwise it refers to another document's entry, which may
  // be gone by now. An owned iterator stays valid while other entries of the map come and go.
  PathIndex::iterator byPath;
  bool ownsByPath = false;
};

// The handles and handleOf maps mirror each other and have to be changed together. In counter and
// current, 0 means that no handle has been given out or is active.
struct Registry {
  std::map<const CC5Object*, RegisteredPath> paths;  // document -> its path copy
  PathIndex byPath;                                  // path -> the document it opened first
  std::map<int, CC5Object*> handles;
  std::map<const CC5Object*, int> handleOf;
  int counter = 0;
  int current = 0;
  std::vector<char*> knownPaths;
  // Maps a known path to its position in knownPaths, so duplicates are found without walking the
  // list.
  std::map<std::string, int, NoCaseLess> knownIndex;
  int linkLookup = 1;

  ~Registry() { Clear(); }
  // Frees the path copies but not the documents, which the registry does not own. The link lookup
  // switch keeps its value.
  void Clear() {
    for (auto& [document, registered] : paths) std::free(registered.path);
    paths.clear();
    byPath.clear();
    handles.clear();
    handleOf.clear();
    for (char* p : knownPaths) std::free(p);
    knownPaths.clear();
    knownIndex.clear();
    counter = 0;
    current = 0;
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

CC5FaultHook g_faultHook = nullptr;

// Folds ASCII letters only ('A', 65, becomes 97); accented letters stay different in upper and
// lower case.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

void FreePointerAt(void* address) {
  if (address == nullptr) return;
  void* pointer = nullptr;
  std::memcpy(&pointer, address, sizeof pointer);
  std::free(pointer);
  pointer = nullptr;
  std::memcpy(address, &pointer, sizeof pointer);
}

}  // namespace

// Returns -1, 0 or 1. "Ab" and "aB" give 0; "ab" against "ABC" gives -1, since the ending NUL is
// below 'c'. Bytes compare as unsigned, so those above 127 sort after ASCII. The two slashes are
// not treated as equal.
int CC5ComparePathsNoCase(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    // Paths share long prefixes: equal bytes need no folding.
    if (*x == *y) {
      if (*x == 0) return 0;
      continue;
    }
    const unsigned char p = Fold(*x), q = Fold(*y);
    if (p != q) return p < q ? -1 : 1;
    if (p == 0) return 0;
  }
}

// The longest path accepted has kCC5PathBufferSize - 1 characters, as the NUL needs a place too.
// On refusal out is an empty string. Slashes change only where the platform's separator is a
// backslash.
bool CC5ConvertPath(const char* path, char out[kCC5PathBufferSize]) {
  out[0] = '\0';
  if (path == nullptr) return false;
  const std::size_t n = std::strlen(path);
  if (n >= static_cast<std::size_t>(kCC5PathBufferSize)) return false;
  for (std::size_t i = 0; i <= n; ++i) {
    const char c = path[i];
    out[i] = (c == '/' || c == '\\') && kCC5PathSeparator == '\\' ? '\\' : c;
  }
  return true;
}

CC5FaultHook CC5SetFaultHook(CC5FaultHook hook) {
  const CC5FaultHook before = g_faultHook;
  g_faultHook = hook;
  return before;
}

// Operations call this inside their try block, so a hook that throws a CC5Exception drives them
// through their error path.
void CC5RunFaultHook(const char* operation) {
  if (g_faultHook != nullptr) g_faultHook(operation);
}

// Takes over pathCopy in every case: it is freed at once when the document is null or already
// registered, which keeps the first path.
void CC5RegisterPath(CC5Object* document, char* pathCopy) {
  Registry& r = TheRegistry();
  if (document == nullptr || pathCopy == nullptr) {
    std::free(pathCopy);
    return;
  }
  const auto [it, added] = r.paths.try_emplace(document);
  if (!added) {
    std::free(pathCopy);
    return;
  }
  it->second.path = pathCopy;
  // The emplace leaves an existing entry alone. If D1 and D2 are opened from one path, the lookup
  // goes on returning D1 and D2 gets ownsByPath false.
  const auto [byPath, indexed] = r.byPath.emplace(std::string(pathCopy), document);
  it->second.byPath = byPath;
  it->second.ownsByPath = indexed;
}

void CC5RegisterHandle(int handle, CC5Object* document) {
  Registry& r = TheRegistry();
  r.handles[handle] = document;
  r.handleOf[document] = handle;
}

// 0 means no handle; real numbers start at 1 because CC5NextRegistryHandle increments before it
// returns.
int CC5FindDocumentHandle(const CC5Object* document) {
  const Registry& r = TheRegistry();
  const auto it = r.handleOf.find(document);
  return it != r.handleOf.end() ? it->second : 0;
}

bool CC5UnregisterPath(const CC5Object* document) {
  Registry& r = TheRegistry();
  const auto it = r.paths.find(document);
  if (it == r.paths.end()) return false;
  // Only the document that made the path's entry takes it out: a later
  // document of the same path leaves it to the first.
  if (it->second.ownsByPath) r.byPath.erase(it->second.byPath);
  std::free(it->second.path);
  r.paths.erase(it);
  return true;
}

void CC5UnregisterHandle(int handle) {
  Registry& r = TheRegistry();
  const auto it = r.handles.find(handle);
  if (it == r.handles.end()) return;
  const auto back = r.handleOf.find(it->second);
  // The way back is erased only if it still names this handle. With a document registered under 3
  // and later under 5, dropping 3 must leave its entry for 5 in place.
  if (back != r.handleOf.end() && back->second == handle) r.handleOf.erase(back);
  r.handles.erase(it);
}

CC5Object* CC5FindDocumentByHandle(int handle) {
  const Registry& r = TheRegistry();
  const auto it = r.handles.find(handle);
  return it != r.handles.end() ? it->second : nullptr;
}

int CC5NextRegistryHandle() { return ++TheRegistry().counter; }

int CC5RegisteredDocumentCount() { return static_cast<int>(TheRegistry().paths.size()); }

// Clear does not touch the link lookup switch, so it is set back separately; an installed fault
// hook stays.
void CC5ResetRegistryForTest() {
  const Lock lock(CC5ReaderMutex());
  TheRegistry().Clear();
  TheRegistry().linkLookup = 1;
}

// Ignores case but does not convert the path: its separators must match those of the registered
// copy.
CC5Object* CC5FindDocumentByPath(const char* path) {
  if (path == nullptr) return nullptr;
  const Lock lock(CC5ReaderMutex());
  const Registry& r = TheRegistry();
  const auto it = r.byPath.find(path);
  return it != r.byPath.end() ? it->second : nullptr;
}

// A document without a handle leaves the current one unchanged and gives 0.
int CC5ActivateDocument(CC5Object* document) {
  const Lock lock(CC5ReaderMutex());
  const int handle = CC5FindDocumentHandle(document);
  if (handle == 0) return 0;
  TheRegistry().current = handle;
  return 1;
}

int CC5GetCurrentHandle() {
  const Lock lock(CC5ReaderMutex());
  return TheRegistry().current;
}

// The handle is stored without a lookup; the result only tells whether it is non-zero, and 0
// clears the current document.
int CC5SetCurrentHandle(int handle) {
  const Lock lock(CC5ReaderMutex());
  TheRegistry().current = handle;
  return handle != 0 ? 1 : 0;
}

void CC5ReleaseObject(CC5Object** object) {
  if (object == nullptr) return;
  const Lock lock(CC5ReaderMutex());
  Registry& r = TheRegistry();
  try {
    CC5RunFaultHook("CC5ReleaseObject");
    // Whether a path was registered decides the rest: objects without one are simply deleted and
    // the handle tables stay as they are.
    const bool registered = CC5UnregisterPath(*object);
    // With 2 current and document 5 released, 5 is current during the delete and 2 again
    // afterwards. The handle is unregistered only after the delete, so the destructor can still
    // find its document by it.
    const int remembered = r.current;
    const int handle = registered ? CC5FindDocumentHandle(*object) : 0;
    // The document's destructor may rely on its handle being current.
    if (registered && r.current != handle) r.current = handle;
    if (*object != nullptr) {
      delete *object;
      *object = nullptr;
    }
    if (registered) {
      CC5UnregisterHandle(handle);
      r.current = remembered;
    }
  } catch (CC5Exception* e) {
    delete e;
    // Stored only if no earlier real error is pending, as CC5SetLastError keeps the first one.
    CC5SetLastError(2106);
  }
}

// Locks again inside CC5ReleaseObject, which works because the mutex is recursive.
void CC5DeleteObject(CC5Object** object) {
  const Lock lock(CC5ReaderMutex());
  try {
    CC5RunFaultHook("CC5DeleteObject");
    CC5ReleaseObject(object);
  } catch (CC5Exception* e) {
    delete e;
    CC5SetLastError(2106);
  }
}

// Expects the address of the caller's pointer, which is null after the call.
void CC5FreeBuffer(void* bufferAddress) {
  const Lock lock(CC5ReaderMutex());
  try {
    CC5RunFaultHook("CC5FreeBuffer");
    FreePointerAt(bufferAddress);
  } catch (CC5Exception* e) {
    delete e;
    CC5SetLastError(2106);
  }
}

void CC5FreeBuffer2(void* bufferAddress) { CC5FreeBuffer(bufferAddress); }
void CC5FreeBuffer3(void* bufferAddress) { CC5FreeBuffer(bufferAddress); }

// Each path gets status 1 (added), 2 (already known) or 0 (refused); the caller owns the status
// array. The result is 1 when all were added, 21 for some, 20 for none and 11 when there is no
// array to fill. A new, a repeated and a missing path give 1, 2, 0 and the result 21.
int CC5AddKnownPaths(int count, const char* const* paths, int** statuses) {
  const Lock lock(CC5ReaderMutex());
  if (statuses == nullptr) return 11;
  *statuses = nullptr;
  if (count < 1) return 20;
  *statuses = static_cast<int*>(std::calloc(static_cast<std::size_t>(count), sizeof(int)));
  if (*statuses == nullptr) return 11;
  Registry& r = TheRegistry();
  int added = 0;
  for (int i = 0; i < count; ++i) {
    char converted[kCC5PathBufferSize];
    const char* path = paths != nullptr ? paths[i] : nullptr;
    // A null path fails the conversion first, so the access check sees only converted text.
    if (!CC5ConvertPath(path, converted) || catv5::reader::V5FileAccess(converted, 0) != 0) {
      (*statuses)[i] = 0;
    } else if (r.knownIndex.count(std::string(converted)) != 0) {
      (*statuses)[i] = 2;
    } else {
      char* copy = catv5::text::MallocTextCopy(converted);
      if (copy == nullptr) {
        (*statuses)[i] = 0;
        continue;
      }
      // Must come before the push_back: the size at this point is the position the copy is about
      // to take.
      r.knownIndex.emplace(std::string(converted), static_cast<int>(r.knownPaths.size()));
      r.knownPaths.push_back(copy);
      (*statuses)[i] = 1;
      ++added;
    }
  }
  return added == 0 ? 20 : (added < count ? 21 : 1);
}

// The text still belongs to the registry and lasts until the registry is cleared. An index out of
// range gives null.
const char* CC5GetKnownPath(int index) {
  const Lock lock(CC5ReaderMutex());
  const Registry& r = TheRegistry();
  if (index < 0 || index >= static_cast<int>(r.knownPaths.size())) return nullptr;
  return r.knownPaths[static_cast<std::size_t>(index)];
}

int CC5GetKnownPathCount() {
  const Lock lock(CC5ReaderMutex());
  return static_cast<int>(TheRegistry().knownPaths.size());
}

int CC5GetLinkPathLookup() {
  const Lock lock(CC5ReaderMutex());
  return TheRegistry().linkLookup;
}

// Any non-zero value is stored as 1. The previous setting is returned so that a caller can restore
// it.
int CC5SetLinkPathLookup(int value) {
  const Lock lock(CC5ReaderMutex());
  const int before = TheRegistry().linkLookup;
  TheRegistry().linkLookup = value != 0 ? 1 : 0;
  return before;
}
