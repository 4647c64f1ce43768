// What every entity handle shares inside the library: the slot that holds its
// internal entity, the style of the session, the work part, the name clean-up
// and the trace lines of CreateEntity and of the attribute wrappers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7REntities.h"
#include "core/document/CatiaV5File.h"
#include "core/entity/CatV5Entity.h"
#include "entities/GeometryEntity.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"

class CCatV5Part;

// The internal entity of one or more copies of a handle. While no document has
// registered the entity, the slot owns it, so the last copy frees it; a
// registered entity belongs to its document. The document's life number tells
// whether the document (and with it every registered entity) still exists.
struct CK7RInternalSlot {
  CK7RInternalSlot(CCatV5Entity* internal, CCatiaV5File* document);
  ~CK7RInternalSlot();
  CK7RInternalSlot(const CK7RInternalSlot&) = delete;
  CK7RInternalSlot& operator=(const CK7RInternalSlot&) = delete;

  // The entity, or null once its document is gone.
  CCatV5Entity* Live() const { return catv5::document::DocumentLife::Lives(documentLife) ? entity : nullptr; }
  // The document now owns the entity when it registered it under `id`.
  void TakeOverIfRegistered(int id);
  // The entity is the document's from now on.
  void HandOver();

  CCatV5Entity* entity = nullptr;
  bool handleOwns = true;
  // The life number of the document (0 without one).
  std::uint32_t documentLife = 0;
};

struct CK7RHandleAccess {
  template <typename Handle>
  static std::shared_ptr<CK7RInternalSlot>& Slot(Handle& handle) {
    return handle.m_slot;
  }
};

namespace catv5::handles {

constexpr int kErrNoEntity = -1;
constexpr int kErrCreatedTwice = -12003;
constexpr int kErrTransparency = -8000;
constexpr int kErrPublicationName = -8201;

// 1 until the first document of the work-part style is created.
inline bool HandleStyle() { return SessionState().m_handleStyle; }

// A slot taking over a new internal entity; should the slot not be made (an
// allocation), the entity goes with the failure.
inline std::shared_ptr<CK7RInternalSlot> AdoptSlot(CCatV5Entity* entity, CCatiaV5File* document) {
  std::unique_ptr<CCatV5Entity> owned(entity);
  // The slot and its count block come from the writer's block pool.
  auto slot = std::allocate_shared<CK7RInternalSlot>(catv5::memory::PoolAllocator<CK7RInternalSlot>(), entity, document);
  owned.release();
  return slot;
}

// The session's work part as a document, or null.
CCatiaV5File* WorkDocument();
// The work part when it is a CATPart, or null.
CCatV5Part* WorkPart();

// The part handle behind an untyped pointer, or null when it is none.
CK7RCATPartInside* PartHandleOf(void* handle);
// The CGR handle behind an untyped pointer, or null when it is none.
CK7RCATCgrInside* CgrHandleOf(void* handle);

// The internal entity of a slot as its class, null without one or once its
// document is gone.
template <typename Internal>
Internal* LiveEntity(const std::shared_ptr<CK7RInternalSlot>& slot) {
  return slot != nullptr ? static_cast<Internal*>(slot->Live()) : nullptr;
}

// A slot holding a new internal entity bound to `document` (the work part when null).
template <typename Internal>
std::shared_ptr<CK7RInternalSlot> NewSlot(CCatiaV5File* document) {
  std::unique_ptr<Internal> internal(new Internal());
  if (document != nullptr) internal->BindDocument(document);
  CCatiaV5File* bound = internal->Document();
  return AdoptSlot(internal.release(), bound);
}

// A slot bound to the document of a part handle; null for anything else.
template <typename Internal>
std::shared_ptr<CK7RInternalSlot> SlotOfPartHandle(void* partHandle) {
  CK7RCATPartInside* handle = PartHandleOf(partHandle);
  if (handle == nullptr || handle->m_document == nullptr) return nullptr;
  return NewSlot<Internal>(handle->m_document);
}

// Whether a document is a CGR document.
inline bool IsCgr(const CCatiaV5File* document) { return document != nullptr && document->m_isCgrDocument != 0; }
// Whether the part's journal takes a record of a host call now (journal open,
// and not while the library builds entities of its own).
bool JournalsHostCall(const CCatiaV5File* document);

// The name with TAB, LF, BEL, BS, FF, CR and VT blanked; none for a null or empty name.
std::optional<std::string> CleanName(const char* name);
inline const char* NameOrNull(const std::optional<std::string>& name) { return name ? name->c_str() : nullptr; }

// A null, empty or over-long (above 255 bytes) publication name.
bool PublicationNameRefused(const char* name);

// Trace lines: "%d" and "%14.8f" lists, one per line, and the closing result.
void TraceIds(const int* ids, int count);
void TraceReturn(int result);

}  // namespace catv5::handles
