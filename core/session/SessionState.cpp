/*
 * Builds the one session state of the process on first use and hands it to later callers through
 * an atomic pointer, whose acquire load pairs with the release store so that the constructed
 * object is visible.
 */
#include "core/session/SessionState.h"

#include <atomic>

namespace {

// The state once made: most calls read this pointer and return.
std::atomic<CCatiaV5SessionState*> g_state{nullptr};

[[gnu::noinline]] CCatiaV5SessionState& MakeSessionState() {
  static CCatiaV5SessionState state;
  g_state.store(&state, std::memory_order_release);
  return state;
}

}  // namespace

CCatiaV5SessionState& SessionState() {
  if (CCatiaV5SessionState* state = g_state.load(std::memory_order_acquire)) return *state;
  return MakeSessionState();
}

CCatiaV5File* FindDocument(int id) {
  auto& documents = SessionState().m_documents;
  auto it = documents.find(id);
  return it == documents.end() ? nullptr : it->second;
}
