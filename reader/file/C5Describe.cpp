// The entry functions that describe a file without loading it, each on a
// temporary file context of its own.
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/file/C5ManagerInside.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileVersionInfo.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A context emptied for one describing call; freed on every way out.
struct TemporaryContext {
  V5FileContext context;
  TemporaryContext() { V5FileInitContext(&context, 0); }
  ~TemporaryContext() { V5FileClose(&context); }
};

}  // namespace

int CC5IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag) {
  const Lock lock(CC5ReaderMutex());
  if (path == nullptr) return kV5IdentifyNotOpenable;
  int r = -1, s = -1, e = -1;
  try {
    CC5RunFaultHook("CC5IdentifyDocument");
    char converted[kCC5PathBufferSize];
    if (!CC5ConvertPath(path, converted)) return kV5IdentifyNotOpenable;
    TemporaryContext t;
    int platform = -1;
    const int type = V5FileIdentify(converted, &r, &s, &e, &platform, &t.context);
    if (release != nullptr) *release = r;
    if (servicePack != nullptr) *servicePack = s;
    if (extensionFlag != nullptr) *extensionFlag = e;
    return type;
  } catch (CC5Exception* x) {
    delete x;
    CC5SetLastError(2101);
    return -1;
  }
}

int CC5GetPreview(const char* path, unsigned char** buffer) {
  const Lock lock(CC5ReaderMutex());
  if (buffer != nullptr) *buffer = nullptr;
  if (path == nullptr || buffer == nullptr) return 0;
  try {
    CC5RunFaultHook("CC5GetPreview");
    char converted[kCC5PathBufferSize];
    if (!CC5ConvertPath(path, converted)) return 0;
    TemporaryContext t;
    return V5FileReadPreview(converted, buffer, &t.context);
  } catch (CC5Exception* x) {
    delete x;
    std::free(*buffer);
    *buffer = nullptr;
    CC5SetLastError(2102);
    return 0;
  }
}

int CC5GetVersionInfo(const char* path, char** version, char** buildDate, int* documentValue, char** minimalVersion) {
  const Lock lock(CC5ReaderMutex());
  if (version != nullptr) *version = nullptr;
  if (buildDate != nullptr) *buildDate = nullptr;
  if (documentValue != nullptr) *documentValue = 0;
  if (minimalVersion != nullptr) *minimalVersion = nullptr;
  if (path == nullptr || version == nullptr || buildDate == nullptr || documentValue == nullptr ||
      minimalVersion == nullptr)
    return 0;
  try {
    CC5RunFaultHook("CC5GetVersionInfo");
    char converted[kCC5PathBufferSize];
    if (!CC5ConvertPath(path, converted)) return 0;
    TemporaryContext t;
    return V5FileReadVersionInfo(converted, version, buildDate, documentValue, minimalVersion, &t.context) >= 0 ? 1
                                                                                                             : 0;
  } catch (CC5Exception* x) {
    delete x;
    CC5SetLastError(2108);
    return 0;
  }
}

int CC5GetContainerInfo(const char* path, unsigned char** identifier) {
  const Lock lock(CC5ReaderMutex());
  if (identifier != nullptr) *identifier = nullptr;
  if (path == nullptr || identifier == nullptr) return 0;
  try {
    CC5RunFaultHook("CC5GetContainerInfo");
    char converted[kCC5PathBufferSize];
    if (!CC5ConvertPath(path, converted)) return 0;
    TemporaryContext t;
    return V5FileGetContainerInfo(converted, identifier, &t.context);
  } catch (CC5Exception* x) {
    delete x;
    std::free(*identifier);
    *identifier = nullptr;
    CC5SetLastError(2110);
    return 0;
  }
}

int CC5DocumentTypeFromExtension(const char* path) {
  const Lock lock(CC5ReaderMutex());
  if (path == nullptr) return -1;
  try {
    CC5RunFaultHook("CC5DocumentTypeFromExtension");
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return -1;
    constexpr std::size_t kExtensionBuffer = 256;
    const std::size_t n = std::strlen(dot);
    if (n >= kExtensionBuffer) return -1;
    char extension[kExtensionBuffer];
    for (std::size_t i = 0; i <= n; ++i) {
      const char c = dot[i];
      extension[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    if (std::strcmp(extension, ".CATPART") == 0) return 0;
    if (std::strcmp(extension, ".CATPRODUCT") == 0) return 1;
    if (std::strcmp(extension, ".MODEL") == 0) return 2;
    return -1;
  } catch (CC5Exception* x) {
    delete x;
    CC5SetLastError(2104);
    return -1;
  }
}
