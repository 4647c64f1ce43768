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

  // Identifies the V5 file at path: type code 0-5 (or the file layer's negative
  // code) in *type, its release, service pack and extension flag in the other
  // outs. 1 done; 4 for a null path (type -2); 12 when reading threw (type -1).
  virtual int IdentifyDocument(const char* path, int* release, int* servicePack, int* extensionFlag,
                               int* type) = 0;

protected:
  CC5Manager() = default;
  ~CC5Manager() = default;
};

// Process-wide last error of the reader: the first real failure is kept.
extern "C" CATV5_API int CC5GetLastError();
extern "C" CATV5_API void CC5SetLastError(int code);
