#include "reader/file/C5ManagerInside.h"

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"

namespace {
CC5ManagerInside* g_manager = nullptr;
std::recursive_mutex g_readerMutex;

// Status codes of the manager's operations.
constexpr int kStatusDone = 1;
constexpr int kStatusNullArgument = 4;
constexpr int kStatusException = 12;
}  // namespace

std::recursive_mutex& CC5ReaderMutex() { return g_readerMutex; }

int CC5Manager::CreateManager(CC5Manager** out) {
  if (g_manager == nullptr) g_manager = new CC5ManagerInside();
  if (out != nullptr) *out = g_manager;
  return 1;
}

CC5Manager* CC5Manager::GetManager() { return g_manager; }

int CC5Manager::DeleteManager() {
  delete g_manager;
  g_manager = nullptr;
  return 1;
}

int CC5ManagerInside::IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag,
                                       int* type) {
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  if (path == nullptr || release == nullptr || servicePack == nullptr || extensionFlag == nullptr ||
      type == nullptr) {
    if (type != nullptr) *type = kV5IdentifyNotOpenable;
    return kStatusNullArgument;
  }
  // The path is used as given: '/' is this platform's separator.
  V5FileContext context;
  V5FileInitContext(&context, 0);
  try {
    int platform = -1;
    *type = V5FileIdentify(path, release, servicePack, extensionFlag, &platform, &context);
    return kStatusDone;
  } catch (CC5Exception* e) {
    delete e;
    V5FileClose(&context);
    *type = -1;
    return kStatusException;
  }
}
