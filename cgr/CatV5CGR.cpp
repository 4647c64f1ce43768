/*
 * Opens and tears down a CGR document. The constructor touches the session only once both streams
 * are open, so a failed document is never registered and shows its failure in m_errorState: -1 for
 * the output, -2 for the scratch stream. An output pointer still set at destruction marks an
 * unfinished file, which is removed.
 */
#include "cgr/CatV5CGR.h"

#include <set>

#include "catv5/CatiaV5Session.h"
#include "core/document/TemporaryFiles.h"
#include "core/entity/CatV5Entity.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/text/Utf.h"

CCatV5CGR::CCatV5CGR(const char* path, K7RV5Rx release, bool repCollectionMode, bool registerDocument) {
  m_output = catv5::text::OpenFileUtf8(path, "wb");
  if (m_output == nullptr) {
    m_errorState = -1;
    return;
  }
  m_fileName = path;
  m_hasFileName = true;
  m_tempStream = CreateTemporaryFile(ResolveTemporaryDir() + "/cgrbody" + TemporaryProcessText(), m_tempPath);
  if (m_tempStream == nullptr) {
    // Without its scratch stream the document cannot be written: nothing stays open.
    m_errorState = -2;
    std::fclose(m_output);
    // Null keeps the destructor from closing and removing the file a second time.
    m_output = nullptr;
    catv5::text::RemoveFileUtf8(path);
    return;
  }
  // An alias, not a second owner: the stream is closed once, through m_tempStream.
  m_geometryStream = m_tempStream;
  m_sceneDataLength = 0;
  auto& session = SessionState();
  int id = 0;
  if (registerDocument) {
    id = ++session.m_documentIdCounter;
    session.m_documents[id] = this;
    session.m_currentDocumentId = id;
  }
  m_cgrReleaseIndex = release;
  m_releaseIndex = release;
  m_documentKind = kDocumentKindCgr;
  m_isCgrDocument = 1;
  m_cgrOptionFlag = repCollectionMode ? 1 : 0;
  session.m_cgrInitialised = false;
  if (registerDocument) CCatiaV5Session::SetWorkPart(id);
}

void ReleaseVisualEntities(CCatiaV5File& document) {
  // An entity under two visual ids enters the set once, so it is deleted once.
  std::set<CCatV5Entity*> distinct;
  for (const auto& [id, entity] : document.m_visualData) {
    if (entity != nullptr) distinct.insert(entity);
  }
  document.m_visualData.clear();
  if (distinct.empty()) return;
  auto named = [&distinct](const auto& entry) { return distinct.count(entry.second) != 0; };
  // Registry entries are matched by pointer and must go before the deletion below, or they would
  // dangle.
  document.m_entities.EraseIf(named);
  document.m_parkedEntities.EraseIf(named);
  for (CCatV5Entity* entity : distinct) delete entity;
}

CCatV5CGR::~CCatV5CGR() {
  // A document deleted without its save still ends the entities it was given.
  ReleaseVisualEntities(*this);
  CloseTemporaryFile(m_tempStream);
  m_tempStream = nullptr;
  m_geometryStream = nullptr;
  if (!m_tempPath.empty()) catv5::platform::RemoveNarrow(m_tempPath.c_str());
  if (m_output != nullptr) {
    std::fclose(m_output);
    m_output = nullptr;
    if (m_hasFileName) catv5::text::RemoveFileUtf8(m_fileName.c_str());
  }
}
