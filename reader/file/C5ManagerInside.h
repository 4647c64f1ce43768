// Implementation of the reader's manager interface; it holds no data.
#pragma once

#include <mutex>

#include "catv5/reader/CC5Manager.h"

// The reader's process-wide mutex, created at load time. Each manager
// operation holds it for its whole run, so concurrent callers are serialised;
// it is recursive so that the reader's nested opens may take it again.
std::recursive_mutex& CC5ReaderMutex();

class CC5ManagerInside final : public CC5Manager {
public:
  CC5ManagerInside() = default;
  ~CC5ManagerInside() = default;

  int IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag, int* type) override;
};
