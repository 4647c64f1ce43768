// The reader's process-wide manager object.
#pragma once

#include "catv5/Export.h"

class CATV5_API CC5Manager {
public:
  // Creates the instance when there is none and returns it through out; 1.
  static int CreateManager(CC5Manager** out);
  // The instance, or null when none exists.
  static CC5Manager* GetManager();
  // Frees the instance and forgets it; 1.
  static int DeleteManager();

protected:
  CC5Manager() = default;
  ~CC5Manager() = default;
};

// Process-wide last error of the reader: the first real failure is kept.
extern "C" CATV5_API int CC5GetLastError();
extern "C" CATV5_API void CC5SetLastError(int code);
