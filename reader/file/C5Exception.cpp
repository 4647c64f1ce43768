#include "catv5/reader/CC5Exception.h"

#include <cstring>

namespace {
// Copies at most 99 characters and always terminates.
void CopyMessage(char (&dest)[100], const char* text) {
  if (text == nullptr) text = "";
  std::strncpy(dest, text, sizeof dest - 1);
  dest[sizeof dest - 1] = '\0';
}
}  // namespace

CC5Exception::CC5Exception(const char* text) : code(0) { CopyMessage(message, text); }

// Resets the object through its own setters before it is freed.
CC5Exception::~CC5Exception() {
  SetCode(this, 0);
  SetMessage(this, "No_Error");
}

int CC5Exception::SetCode(CC5Exception* exception, int value) {
  if (exception == nullptr) return 0;
  exception->code = value;
  return 1;
}

int CC5Exception::SetMessage(CC5Exception* exception, const char* text) {
  if (exception == nullptr) return 0;
  CopyMessage(exception->message, text);
  return 1;
}
