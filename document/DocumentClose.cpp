// Saving and closing documents: CloseV5File of the work-part style, the
// handle-style closes, the save sequence and the release of the registries.
#include <cstring>

#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CatiaV5Session.h"
#include "cgr/CatV5CGR.h"
#include "cgr/CgrSave.h"
#include "core/document/CatiaV5File.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"
#include "core/text/Utf.h"

std::uint32_t SwapBytes32(const std::uint32_t* value) {
  if (value == nullptr) return 0;
  const std::uint32_t v = *value;
  return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

int CCatiaV5File::K7RMemoryFree(void** block) {
  FreeLibraryMemory(block);
  return 0;
}

int CCatiaV5File::ReleaseMembers() {
  for (auto& registry : m_containerRegistries) {
    for (auto& [number, container] : registry) {
      if (container != nullptr && container->m_registeredIn == this) container->m_registeredIn = nullptr;
    }
    registry.clear();
  }
  m_containerTexts.clear();
  // The entity map keeps its entries: a part deletes the entities it still holds.
  m_visualData.clear();
  m_cgrStreamTexts.clear();
  return 0;
}

bool CCatiaV5File::FinishOutput() {
  // The running length must be where the output stands: anything else means
  // bytes were lost or counted twice.
  std::int64_t end = catv5::platform::Tell64(m_output);
  bool ok = !m_writeFailed && end >= 0;
  if (ok && catv5::platform::Seek64(m_output, 8, SEEK_SET) != 0) ok = false;
  if (ok) {
    WriteU32(m_runningLength);
    ok = !m_writeFailed && catv5::platform::Seek64(m_output, end, SEEK_SET) == 0;
  }
  if (!catv5::platform::StillNamed(m_output)) ok = false;
  if (std::fclose(m_output) != 0) ok = false;
  m_output = nullptr;
  return ok;
}

void CCatiaV5File::DiscardOutput() {
  if (m_output != nullptr) {
    std::fclose(m_output);
    m_output = nullptr;
  }
  if (m_hasFileName) catv5::text::RemoveFileUtf8(m_fileName.c_str());
}

int CCatiaV5File::SaveAndClose() {
  if (m_output == nullptr) return -1;
  if (m_documentKind == kDocumentKindCgr) {
    // The store checks every write and every stream's length and patches the
    // directory offset itself (big-endian); a failure leaves neither the output
    // nor the temporary file.
    bool ok = SaveAsCgr() != 0 && !m_writeFailed && catv5::platform::StillNamed(m_output);
    if (std::fclose(m_output) != 0) ok = false;
    m_output = nullptr;
    if (m_journalOn) CloseJournal();
    ReleaseVisualEntities(*this);
    if (!ok) {
      DiscardOutput();
      DiscardCgrTemporary(*this);
      return -1;
    }
    return 1;
  }
  // A failed step leaves no partial file behind: the output is closed and removed.
  auto fail = [this](int code) {
    DiscardOutput();
    ReleaseMembers();
    if (m_journalOn) CloseJournal();
    return code;
  };
  int r = SaveDocument();
  if (r < 0) return fail(r);
  r = SaveStreams();
  if (r < 0) return fail(r);
  std::int64_t tocStart = catv5::platform::Tell64(m_output);
  if (tocStart != static_cast<std::int64_t>(m_runningLength)) return fail(-5605);
  r = WriteTableOfContents();
  if (r < 0) return fail(r);
  m_swap = 1;
  m_swapSuspended = 0;
  const bool ok = FinishOutput();
  ReleaseMembers();
  if (m_journalOn) CloseJournal();
  if (!ok) {
    DiscardOutput();
    return -1;
  }
  return 1;
}

namespace {

int CloseDocument(int id) {
  auto& session = SessionState();
  CCatiaV5File* document = FindDocument(id);
  if (document == nullptr) return 0;
  const int result = document->SaveAndClose();
  if (!session.m_handleStyle) {
    session.m_documents.erase(id);
    // The work part never outlives its document: the next document this close
    // saves asks for the work part.
    if (CCatiaV5Session::m_dsV5Write == document) {
      CCatiaV5Session::m_dsV5Write = FindDocument(0);
      session.m_currentDocumentId = 0;
    }
    delete document;
  }
  return result;
}

}  // namespace

int CCatiaV5File::CloseV5File(int id) {
  auto& session = SessionState();
  try {
    TraceLine("CCatV5Module::CloseV5File\n");
    TraceLine("Id: %d\n", id);
    session.m_partInitialised = false;
    session.m_productInitialised = false;
    session.m_cgrInitialised = false;
    session.m_cgrOption = false;
    m_partInitFailed = m_productInitFailed = m_cgrInitFailed = 0;
    int result = 0;
    if (id == -1) {
      // Each document once, newest first: in the handle style a closed
      // document keeps its entry, so looping until the map empties never ends.
      std::vector<int> ids;
      for (const auto& entry : session.m_documents) {
        if (entry.first > 0) ids.push_back(entry.first);
      }
      for (auto it = ids.rbegin(); it != ids.rend(); ++it) CloseDocument(*it);
    } else if (id == 0) {
      if (session.m_currentDocumentId >= 1) result = CloseDocument(session.m_currentDocumentId);
    } else if (id > 0) {
      result = CloseDocument(id);
    }
    CCatiaV5Session::SetWorkPart(0);
    TraceLine("Return: %d\n", result);
    return result;
  } catch (...) {
    if (m_journalOn) CloseJournal();
    CCatiaV5Session::SetWorkPart(0);
    return -5600;
  }
}

namespace {

template <typename Handle, typename Inside>
int CloseHandle(Handle*& handle) {
  auto* inside = dynamic_cast<Inside*>(handle);
  if (inside == nullptr || inside->m_document == nullptr) return -1;
  const int result = inside->m_document->SaveAndClose();
  SessionState().m_currentDocumentId = 0;
  delete inside;
  handle = nullptr;
  return result;
}

}  // namespace

int CCatiaV5File::CloseV5CATPart(CK7RCATPart*& handle) {
  return CloseHandle<CK7RCATPart, CK7RCATPartInside>(handle);
}

int CCatiaV5File::CloseV5CATProduct(CK7RCATProduct*& handle) {
  return CloseHandle<CK7RCATProduct, CK7RCATProductInside>(handle);
}

int CCatiaV5File::CloseV5CATCgr(CK7RCATCgr*& handle) { return CloseHandle<CK7RCATCgr, CK7RCATCgrInside>(handle); }
