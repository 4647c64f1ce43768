// The reader's exception: thrown and caught by pointer; the catcher deletes it.
#pragma once

#include "catv5/Export.h"

class CATV5_API CC5Exception {
public:
  explicit CC5Exception(const char* message);
  ~CC5Exception();
  CC5Exception(const CC5Exception&) = delete;
  CC5Exception& operator=(const CC5Exception&) = delete;

  // Store a value; 1, or 0 when called on a null object.
  static int SetCode(CC5Exception* exception, int code);
  static int SetMessage(CC5Exception* exception, const char* text);

  int code;
  char message[100];
};
