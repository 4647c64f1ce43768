/*
 * Answers questions about a file on disk (its type and release, preview, version texts and
 * container identifier) through short calls that leave no document open. Each such call takes the
 * reader's lock, checks its arguments, converts the path, runs the fault hook and hands a fresh
 * context to one V5File function. A CC5Exception thrown on the way is deleted here and turned into
 * a status, so callers see codes instead. The manager object is a single process-wide instance
 * without data, made by CreateManager and dropped by DeleteManager.
 */
#include "reader/file/C5ManagerInside.h"

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileVersionInfo.h"

namespace {
CC5ManagerInside* g_manager = nullptr;
int g_managerCounter = 0;

constexpr int kStatusDone = kCC5StatusDone;
constexpr int kStatusNullArgument = kCC5StatusNullArgument;
constexpr int kStatusException = kCC5StatusException;

using Lock = std::lock_guard<std::recursive_mutex>;

// A context emptied for one describing call; freed on every way out.
struct TemporaryContext {
  // Declared inside the try blocks below, so unwinding closes the context before the catch block
  // frees the caller's outs.
  V5FileContext context;
  TemporaryContext() { V5FileInitContext(&context, 0); }
  ~TemporaryContext() { V5FileClose(&context); }
};

// Takes the address of the caller's pointer, not the block. The pointer is moved with memcpy
// because its real type is unknown here, and null is written back, so a second call on the same
// address frees nothing. The block must come from the malloc family.
int FreeAt(void* bufferAddress) {
  const Lock lock(CC5ReaderMutex());
  if (bufferAddress == nullptr) return kStatusNullArgument;
  void* pointer = nullptr;
  std::memcpy(&pointer, bufferAddress, sizeof pointer);
  std::free(pointer);
  pointer = nullptr;
  std::memcpy(bufferAddress, &pointer, sizeof pointer);
  return kStatusDone;
}

}  // namespace

// Counts up from 1; deleting the manager does not restart it.
int CC5NextManagerNumber() {
  const Lock lock(CC5ReaderMutex());
  return ++g_managerCounter;
}

// Never destroyed, so a static object's destructor may still take it.
std::recursive_mutex& CC5ReaderMutex() {
  // A function-local static is initialised once even when several threads arrive together, and
  // callers in other files get a working mutex however early they ask.
  static std::recursive_mutex* const mutex = new std::recursive_mutex();
  return *mutex;
}

// Later calls hand out the same object. With a null out the call merely makes sure that the
// manager exists.
int CC5Manager::CreateManager(CC5Manager** out) {
  if (g_manager == nullptr) g_manager = new CC5ManagerInside();
  if (out != nullptr) *out = g_manager;
  return 1;
}

// Null before the first CreateManager and again after DeleteManager.
CC5Manager* CC5Manager::GetManager() { return g_manager; }

// Pointers handed out earlier are invalid from here on; the next CreateManager makes a new object.
int CC5Manager::DeleteManager() {
  delete g_manager;
  g_manager = nullptr;
  return 1;
}

// The status tells only whether the call ran; the verdict on the file is in type. A refused
// argument sets type to kV5IdentifyNotOpenable, an exception sets it to -1.
int CC5ManagerInside::IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag,
                                       int* type) {
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  if (path == nullptr || release == nullptr || servicePack == nullptr || extensionFlag == nullptr ||
      type == nullptr) {
    if (type != nullptr) *type = kV5IdentifyNotOpenable;
    return kStatusNullArgument;
  }
  // '/' is this platform's separator; a path too long for the file functions
  // is refused rather than cut (a cut path names another file).
  char converted[kCC5PathBufferSize];
  if (!CC5ConvertPath(path, converted)) {
    *type = kV5IdentifyNotOpenable;
    return kStatusNullArgument;
  }
  V5FileContext context;
  V5FileInitContext(&context, 0);
  try {
    CC5RunFaultHook("IdentifyDocument");
    int platform = -1;
    *type = V5FileIdentify(converted, release, servicePack, extensionFlag, &platform, &context);
    return kStatusDone;
  } catch (CC5Exception* e) {
    delete e;
    V5FileClose(&context);
    *type = -1;
    return kStatusException;
  }
}

int CC5ManagerInside::GetPreview(const char* path, unsigned char** buffer, int* size) {
  const Lock lock(CC5ReaderMutex());
  // Cleared before the argument check, because the catch block frees whatever the pointer holds
  // and must not meet the caller's old value.
  if (buffer != nullptr) *buffer = nullptr;
  if (path == nullptr || buffer == nullptr || size == nullptr) {
    if (size != nullptr) *size = 0;
    return kStatusNullArgument;
  }
  char converted[kCC5PathBufferSize];
  if (!CC5ConvertPath(path, converted)) {
    *size = 0;
    return kStatusNullArgument;
  }
  try {
    CC5RunFaultHook("GetPreview");
    TemporaryContext t;
    *size = V5FileReadPreview(converted, buffer, &t.context);
    return kStatusDone;
  } catch (CC5Exception* e) {
    delete e;
    // Holds null or a block stored before the throw; free accepts both.
    std::free(*buffer);
    *buffer = nullptr;
    *size = 0;
    return kStatusException;
  }
}

// The three entry points behave alike, so a buffer may go through whichever of them the caller has
// at hand.
int CC5ManagerInside::FreeBufferA(void* bufferAddress) { return FreeAt(bufferAddress); }
int CC5ManagerInside::FreeBufferB(void* bufferAddress) { return FreeAt(bufferAddress); }
int CC5ManagerInside::FreeBufferC(void* bufferAddress) { return FreeAt(bufferAddress); }

int CC5ManagerInside::GetVersionInfo(const char* path, char** version, char** buildDate, int* documentValue,
                                     char** minimalVersion) {
  const Lock lock(CC5ReaderMutex());
  // All four outs are reset, so a caller may free the texts whatever the status.
  if (version != nullptr) *version = nullptr;
  if (buildDate != nullptr) *buildDate = nullptr;
  if (documentValue != nullptr) *documentValue = 0;
  if (minimalVersion != nullptr) *minimalVersion = nullptr;
  if (path == nullptr || version == nullptr || buildDate == nullptr || documentValue == nullptr ||
      minimalVersion == nullptr)
    return kStatusNullArgument;
  char converted[kCC5PathBufferSize];
  if (!CC5ConvertPath(path, converted)) return kStatusNullArgument;
  try {
    CC5RunFaultHook("GetVersionInfo");
    TemporaryContext t;
    // Only a negative result becomes status 0; zero and above count as done. The preview and
    // container calls differ: they return done and pass the function's result on through their int
    // out.
    return V5FileReadVersionInfo(converted, version, buildDate, documentValue, minimalVersion, &t.context) < 0
               ? kCC5StatusFailed
               : kStatusDone;
  } catch (CC5Exception* e) {
    delete e;
    std::free(*version);
    std::free(*buildDate);
    std::free(*minimalVersion);
    *version = *buildDate = *minimalVersion = nullptr;
    *documentValue = 0;
    return kStatusException;
  }
}

// Status 1 does not mean that a container was found, only that the lookup finished; the caller has
// to look at result as well.
int CC5ManagerInside::GetContainerInfo(const char* path, unsigned char** identifier, int* result) {
  const Lock lock(CC5ReaderMutex());
  if (identifier != nullptr) *identifier = nullptr;
  if (path == nullptr || identifier == nullptr || result == nullptr) {
    if (result != nullptr) *result = 0;
    return kStatusNullArgument;
  }
  char converted[kCC5PathBufferSize];
  if (!CC5ConvertPath(path, converted)) {
    *result = 0;
    return kStatusNullArgument;
  }
  try {
    CC5RunFaultHook("GetContainerInfo");
    TemporaryContext t;
    *result = V5FileGetContainerInfo(converted, identifier, &t.context);
    return kStatusDone;
  } catch (CC5Exception* e) {
    delete e;
    std::free(*identifier);
    *identifier = nullptr;
    *result = 0;
    return kStatusException;
  }
}
