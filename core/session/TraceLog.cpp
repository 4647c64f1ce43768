#include "core/session/TraceLog.h"

#include <cstdarg>

#include "core/session/SessionState.h"

std::FILE* GetTraceLog() { return SessionState().m_traceLog; }

void TraceLine(const char* format, ...) {
  std::FILE* log = GetTraceLog();
  if (log == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(log, format, args);
  va_end(args);
}
