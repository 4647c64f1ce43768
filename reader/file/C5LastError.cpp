#include "catv5/reader/CC5Manager.h"
#include "reader/file/C5Errors.h"

namespace {
int g_lastError = 0;
}

int CC5GetLastError() { return g_lastError; }

void CC5SetLastError(int code) { catv5::reader::KeepFirstError(g_lastError, code); }
