// State of the writer's session. One copy per process; TerminateV5Session
// resets all of it but the id counter, the style and the trace-log count.
#pragma once

#include <cstdio>
#include <map>

#include "catv5/K7RDataClasses.h"

class CCatiaV5File;
class CC5Manager;

struct CCatiaV5SessionState {
  // Session map: id 0 is the session document, 1, 2, ... documents of the work-part style.
  std::map<int, CCatiaV5File*> m_documents;
  int m_currentDocumentId = 0;
  // Last id handed out; never reset within the process.
  int m_documentIdCounter = 0;
  // True until the first document of the work-part style is created in the
  // process; no later session turns it back.
  bool m_handleStyle = true;
  bool m_partInitialised = false;
  bool m_productInitialised = false;
  bool m_cgrInitialised = false;
  int m_partRelease = 0;
  int m_productRelease = 0;
  int m_cgrRelease = 0;
  int m_partBodyType = 0;
  // Default body properties of the next CATPart; its material is the default material.
  K7RBodyProp m_defaultBodyProp;
  bool m_processScenes = false;
  bool m_cgrOption = false;
  std::FILE* m_traceLog = nullptr;
  // Sessions started in this process with the trace log on.
  int m_sessionCount = 0;
  CC5Manager* m_readerManager = nullptr;
};

CCatiaV5SessionState& SessionState();

// Lookup of the session map: the document under id, or null.
CCatiaV5File* FindDocument(int id);
