/*
 * Provides the base behaviour of a document: default results for the save steps, entity lookups
 * and text conversion. A plain session document has no file, so its steps just return fixed
 * results. Document kinds derive from the class and can override these virtual steps.
 */
#include "core/document/CatiaV5File.h"

#include "catv5/CatiaV5Session.h"
#include "core/entity/CatV5Entity.h"
#include "core/session/SessionState.h"
#include "core/text/Utf.h"

CCatiaV5File::CCatiaV5File() = default;

// Deleting any document ends a pending initialisation. Streams are closed by the
// save-and-close path, not here.
CCatiaV5File::~CCatiaV5File() {
  // The flags belong to the session, not to this document, so closing one document clears them for
  // all.
  auto& session = SessionState();
  session.m_partInitialised = false;
  session.m_productInitialised = false;
  session.m_cgrInitialised = false;
  session.m_cgrOption = false;
}

int CCatiaV5File::PrepareDocument() { return 0; }
int CCatiaV5File::BuildDocument() { return 0; }
int CCatiaV5File::SaveDocument() { return 1; }
int CCatiaV5File::SaveStreams() { return 1; }
int CCatiaV5File::WriteTableOfContents() { return 0; }
int CCatiaV5File::ReservedOperation66() { return 0; }
int CCatiaV5File::ReservedOperation67() { return 0; }
int CCatiaV5File::ReservedOperation68() { return 0; }
int CCatiaV5File::ReservedOperation69() { return 0; }

CCatV5Entity* CCatiaV5File::FindEntity(int entityId) const { return m_entities.Find(entityId); }

int CCatiaV5File::EntityTypeOf(int entityId) const {
  // A dense id is answered from the type code stored at registration; for other ids the entity
  // itself is read, so it must still exist.
  if (EntityMap::Dense(entityId)) return m_entities.TypeOf(entityId);
  const CCatV5Entity* entity = m_entities.Find(entityId);
  return entity != nullptr ? entity->m_typeCode : 0;
}

CCatiaV5File* WorkPartDocument() {
  // The cast is unchecked: the session object has to be a CCatiaV5File. Null stays null.
  return static_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
}

int CCatiaV5File::ConvertUnicodeToUTF8String(const unsigned short* text, unsigned char*& result) {
  // Cleared first, so a stale pointer from the caller cannot pass for a result.
  result = nullptr;
  int count = catv5::text::ConvertUtf16ToUtf8(text, &result);
  // Every negative count becomes -6250, while 0 and above passes through as the byte count.
  return count < 0 ? -6250 : count;
}

int CCatiaV5File::ValidateUTF8String(const unsigned char* text) {
  return catv5::text::ValidateUtf8(text) < 0 ? -6251 : 0;
}
