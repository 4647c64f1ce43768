// Session entry points: start and end a session, reach the module interface of
// the work part, switch the work part.
#pragma once

#include "catv5/Export.h"

class CCatV5Module;

class CATV5_API CCatiaV5Session {
public:
  // Starts the session; always 0. A second call only traces.
  static int InitializeV5Session();
  // The work part, null before the first InitializeV5Session and after TerminateV5Session.
  static CCatV5Module* GetSessionObject();
  // Makes the document registered under id the work part: 0 or -5003.
  static int SetWorkPart(int id);
  // Closes every open document of the session and ends it; always 0.
  static int TerminateV5Session();

  // The work part.
  static CCatV5Module* m_dsV5Write;
};

// Version text of the library: "29.0.0 20180702".
extern "C" CATV5_API const char* CC5GetMerolinVersion();

// Releases memory the library handed to the host and sets *block to null.
CATV5_API void FreeLibraryMemory(void** block);

// Sets the folder of the library's temporary files; one trailing '/' or '\\' is
// removed. An empty or null text makes the library use TMP, TEMP, TMPDIR or /tmp.
CATV5_API void CK7RSetTemporaryDir(const char* dir);
