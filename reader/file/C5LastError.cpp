#include "catv5/reader/CC5Manager.h"
#include "reader/file/C5Errors.h"
#include "reader/file/C5ManagerInside.h"

namespace {
int g_lastError = 0;
}

// Touched only under the reader's lock, like the rest of the reader's state.
int CC5GetLastError() {
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  return g_lastError;
}

void CC5SetLastError(int code) {
  const std::lock_guard<std::recursive_mutex> lock(CC5ReaderMutex());
  catv5::reader::KeepFirstError(g_lastError, code);
}
