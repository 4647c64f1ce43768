// Implementation of the reader's manager interface; it holds no data.
#pragma once

#include <mutex>

#include "catv5/reader/CC5Manager.h"

// The reader's process-wide mutex, created at load time. Each manager
// operation holds it for its whole run, so concurrent callers are serialised;
// it is recursive so that the reader's nested opens may take it again.
std::recursive_mutex& CC5ReaderMutex();

// The manager's own document counter (not the registry's): the next number.
int CC5NextManagerNumber();

// Status codes of the manager's operations.
inline constexpr int kCC5StatusFailed = 0;
inline constexpr int kCC5StatusDone = 1;
inline constexpr int kCC5StatusNullArgument = 4;
inline constexpr int kCC5StatusException = 12;
inline constexpr int kCC5StatusNotFound = 23;

class CC5ManagerInside final : public CC5Manager {
public:
  CC5ManagerInside() = default;
  ~CC5ManagerInside() = default;

  int IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag, int* type) override;
  int GetPreview(const char* path, unsigned char** buffer, int* size) override;
  // The opens, DeleteObject and ResolveEntity construct and delete documents:
  // they are defined with the documents (reader/documents/C5ManagerDocuments.cpp).
  int OpenPart(const char* path, const char* companionName, CC5Part** document, int type,
               const CC5ReadOptions* options) override;
  int OpenProduct(const char* path, CC5Object** document, int type, const CC5ReadOptions* options) override;
  int FreeBufferA(void* bufferAddress) override;
  int FreeBufferB(void* bufferAddress) override;
  int DeleteObject(CC5Object** object) override;
  int FreeBufferC(void* bufferAddress) override;
  int ResolveEntity(CC5Entity* entity, CC5Part* document, int* index) override;
  int GetVersionInfo(const char* path, char** version, char** buildDate, int* documentValue,
                     char** minimalVersion) override;
  int OpenMaterialLibrary(const char* path, CC5Object** document, int type) override;
  int GetContainerInfo(const char* path, unsigned char** identifier, int* result) override;
};
