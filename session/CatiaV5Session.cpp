#include "catv5/CatiaV5Session.h"

#include <cstdlib>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RMaterial.h"
#include "catv5/MerolinExtension.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "core/document/CatiaV5File.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"

namespace {

constexpr const char* kVersionText = "29.0.0 20180702";
constexpr const char* kLogFileName = "VEK_MEROLIN_LOGFILE.log";
// The log path must fit the 1000-byte path buffer of the format.
constexpr std::size_t kMaxLogPathLength = 999;

// Opens the trace log; leaves it off (and the session count at 0) when the path
// is too long or the file does not open.
void OpenTraceLog(CCatiaV5SessionState& session) {
  std::string path;
  if (auto dir = catv5::platform::GetEnv("VEK_MEROLIN_LOGFILE_PATH")) {
    path = *dir + "/" + kLogFileName;
  } else {
    path = kLogFileName;
  }
  const char* mode = session.m_sessionCount <= 1 ? "wt" : "a+t";
  std::FILE* log = nullptr;
  if (path.size() <= kMaxLogPathLength) log = catv5::platform::OpenNarrow(path.c_str(), mode);
  if (log == nullptr) {
    session.m_sessionCount = 0;
    return;
  }
  session.m_traceLog = log;
}

}  // namespace

CCatV5Module* CCatiaV5Session::m_dsV5Write = nullptr;

int CCatiaV5Session::InitializeV5Session() {
  auto& session = SessionState();
  CC5Manager* manager = nullptr;
  CC5Manager::CreateManager(&manager);

  bool wanted = false;
  if (session.m_sessionCount != 0) {
    ++session.m_sessionCount;
    wanted = true;
  } else {
    auto value = catv5::platform::GetEnv("VEK_MEROLIN_LOGFILE");
    if (value && *value == "TRUE") {
      session.m_sessionCount = 1;
      wanted = true;
    }
  }
  if (wanted && session.m_traceLog == nullptr) OpenTraceLog(session);

  TraceLine("CCatiaV5Session::InitializeV5Session\n");
  TraceLine("%d\n", session.m_sessionCount);
  TraceLine("%s\n", kVersionText);

  if (m_dsV5Write == nullptr) {
    auto* document = new CCatiaV5File();
    m_dsV5Write = document;
    session.m_documents.emplace(0, document);
    session.m_readerManager = manager;
  }
  TraceLine("Return: %d\n", 0);
  return 0;
}

CCatV5Module* CCatiaV5Session::GetSessionObject() { return m_dsV5Write; }

int CCatiaV5Session::SetWorkPart(int id) {
  auto& session = SessionState();
  if (session.m_handleStyle) return 0;
  TraceLine("CCatiaV5Session::SetWorkPart\n");
  TraceLine("PartId: %d\n", id);
  CCatiaV5File* document = id >= 0 ? FindDocument(id) : nullptr;
  if (document == nullptr) {
    TraceLine("Return: %d\n", -5003);
    return -5003;
  }
  m_dsV5Write = document;
  session.m_currentDocumentId = id;
  TraceLine("Return: %d\n", 0);
  return 0;
}

int CCatiaV5Session::TerminateV5Session() {
  auto& session = SessionState();
  TraceLine("CCatiaV5Session::TerminateV5Session\n");
  SetWorkPart(0);
  if (m_dsV5Write != nullptr) {
    m_dsV5Write->CloseV5File(-1);
    delete m_dsV5Write;
    m_dsV5Write = nullptr;
  }
  session.m_documents.clear();
  // The pending initialisations belong to the session; the style, like the id
  // counter, belongs to the process: once a document of the work-part style
  // was made, later sessions stay in that style.
  session.m_currentDocumentId = 0;
  session.m_partInitialised = session.m_productInitialised = session.m_cgrInitialised = false;
  session.m_processScenes = false;
  session.m_cgrOption = false;
  // So do the recorded releases and default body properties: a later session's
  // part never meets the name, further text or material of an earlier one.
  session.m_partRelease = session.m_productRelease = session.m_cgrRelease = 0;
  session.m_partBodyType = 0;
  K7RBodyProp& defaults = session.m_defaultBodyProp;
  std::free(defaults.entityName);
  std::free(defaults.furtherText);
  delete defaults.material;
  defaults.entityName = defaults.furtherText = nullptr;
  defaults.material = nullptr;
  if (session.m_traceLog != nullptr) {
    TraceLine("Return: %d\n", 0);
    std::fclose(session.m_traceLog);
    session.m_traceLog = nullptr;
  }
  CC5Manager::DeleteManager();
  session.m_readerManager = nullptr;
  return 0;
}

const char* CC5GetMerolinVersion() { return kVersionText; }

void FreeLibraryMemory(void** block) {
  if (block == nullptr) return;
  try {
    std::free(*block);
    *block = nullptr;
  } catch (CC5Exception* exception) {
    delete exception;
    CC5SetLastError(2106);
  }
}

namespace MerolinExtension {

int AddInstanceSpecAttribute(int componentId, const SPECAttributeType* attribute, CK7RCATProduct* product) {
  try {
    if (product != nullptr) {
      auto* inside = dynamic_cast<CK7RCATProductInside*>(product);
      if (inside == nullptr) return -5603;
      return inside->AddInstanceSpecAttribute(componentId, attribute);
    }
    CCatiaV5File* work = WorkPartDocument();
    if (work == nullptr) return -6204;
    return work->AddInstanceSpecAttribute(componentId, attribute);
  } catch (...) {
    return -5603;
  }
}

}  // namespace MerolinExtension
