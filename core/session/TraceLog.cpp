#include "core/session/TraceLog.h"

#include <locale.h>

#include <cstdarg>

#include "core/session/SessionState.h"

namespace {

// The "C" locale, made once: the trace log's numbers keep their decimal point
// whatever locale the host set. Null when it cannot be made.
locale_t TraceNumberLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::FILE* GetTraceLog() { return SessionState().m_traceLog; }

void TraceLine(const char* format, ...) {
  std::FILE* log = GetTraceLog();
  if (log == nullptr) return;
  const locale_t numbers = TraceNumberLocale();
  const locale_t previous = numbers != nullptr ? uselocale(numbers) : nullptr;
  va_list args;
  va_start(args, format);
  std::vfprintf(log, format, args);
  va_end(args);
  if (previous != nullptr) uselocale(previous);
}
