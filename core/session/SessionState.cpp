#include "core/session/SessionState.h"

CCatiaV5SessionState& SessionState() {
  static CCatiaV5SessionState state;
  return state;
}

CCatiaV5File* FindDocument(int id) {
  auto& documents = SessionState().m_documents;
  auto it = documents.find(id);
  return it == documents.end() ? nullptr : it->second;
}
