// The text trace log: one line per call, argument and result, written only while
// the log is open.
#pragma once

#include <cstdio>

// The trace log, null while it is off.
std::FILE* GetTraceLog();

// Writes one printf-style line into the trace log when it is open.
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A string argument for a trace line: a null string is written as "(null)".
inline const char* TraceText(const char* text) { return text != nullptr ? text : "(null)"; }
