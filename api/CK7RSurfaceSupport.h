// What the surface handles share on top of the handle frame: the binding to a
// part handle, the flow of CreateEntity with its body check, and the attribute
// wrapper with its trace lines.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/CK7REntityFrame.h"
#include "entities/AttributeCodes.h"
#include "part/CatV5Part.h"

namespace catv5::surfaces {

using catv5::handles::kErrCreatedTwice;
using catv5::handles::kErrNoEntity;
using catv5::handles::kErrPublicationName;
constexpr int kErrBodyRefused = -12001;

// The slot of a binding constructor: a new internal surface that
// `bind(surface, handle)` binds to the part handle; none for anything but a
// part handle with a document.
template <typename Internal, typename Bind>
std::shared_ptr<CK7RInternalSlot> BoundSlot(void* partHandle, Bind bind) {
  CK7RCATPartInside* handle = catv5::handles::PartHandleOf(partHandle);
  if (handle == nullptr || handle->m_document == nullptr) return nullptr;
  auto* surface = new Internal();
  bind(*surface, *handle);
  return catv5::handles::AdoptSlot(surface, surface->Document());
}

// A standalone surface (or datum plane) goes into an existing body that is not a part body.
inline bool BodyTakesStandalone(CCatV5Part* part, int bodyId) {
  if (part == nullptr || bodyId < 1 || bodyId > part->GetBodyCount()) return false;
  int type = -1;
  return part->GetBodyType(bodyId, &type) == 0 && type != catv5::attributes::kPartBodyKind;
}

inline void TraceVector(const char* label, const K7RVector& v) {
  TraceLine("%s: %14.8f %14.8f %14.8f\n", label, v.x, v.y, v.z);
}

inline void TraceReal(const char* label, double value) { TraceLine("%s: %14.8f\n", label, value); }

// The options of one class's CreateEntity.
struct CreateOptions {
  const char* className;
  // The handle-style body check applies (standalone or datum plane).
  bool needsBody;
  // The journal record takes the cleaned name (else the host's).
  bool journalCleanedName;
};

// The steps of CreateEntity that every surface handle takes around its own
// internal call. `trace` writes the argument lines, `bodyOf` gives the internal
// body id, `create(surface, name)` calls the internal CreateEntity with the
// cleaned name, `journal(result, document, name)` writes the journal record.
template <typename Internal, typename Trace, typename BodyOf, typename Create, typename Journal>
int CreateThroughHandle(std::shared_ptr<CK7RInternalSlot>& slot, const CreateOptions& options, Trace trace,
                        BodyOf bodyOf, const char* name, Create create, Journal journal) {
  using namespace catv5::handles;
  const bool workPartStyle = !HandleStyle();
  if (workPartStyle) {
    if (GetTraceLog() != nullptr) {
      TraceLine("%s::CreateEntity\n", options.className);
      trace();
    }
    CCatiaV5File* work = WorkDocument();
    if (work == nullptr || IsCgr(work)) {
      TraceReturn(kErrNoEntity);
      if (work != nullptr && work->m_journalOn) journal(kErrNoEntity, work, name);
      return kErrNoEntity;
    }
    // Every call makes a new surface; an earlier one stays with its document.
    auto* fresh = new Internal();
    slot = catv5::handles::AdoptSlot(fresh, fresh->Document());
  } else {
    Internal* bound = LiveEntity<Internal>(slot);
    if (bound == nullptr) return kErrNoEntity;
    if (bound->m_created) return kErrCreatedTwice;
    bound->m_created = 1;
    if (options.needsBody && !BodyTakesStandalone(bound->Part(), bodyOf(*bound))) {
      slot.reset();
      return kErrBodyRefused;
    }
  }

  Internal* surface = LiveEntity<Internal>(slot);
  const std::optional<std::string> cleaned = CleanName(name);
  const int result = create(*surface, NameOrNull(cleaned));
  // A surface that was laid out is registered with its document and stays
  // there, also when a later step of a standalone build failed.
  slot->TakeOverIfRegistered(result);
  if (surface->m_geometryId != 0) slot->HandOver();

  CCatiaV5File* document = surface->Document();
  if (document != nullptr && document->m_journalOn) {
    journal(result, document, options.journalCleanedName ? NameOrNull(cleaned) : name);
  }
  if (workPartStyle) TraceReturn(result);
  if (result < 0) slot.reset();
  return result;
}

// The wrapper of an attribute operation: its result, -1 without an internal
// entity; the trace lines follow the call when `traced(surface)` (an entity of
// the work-part style).
template <typename Internal, typename Traced, typename Call, typename Trace>
int ForwardAttribute(const std::shared_ptr<CK7RInternalSlot>& slot, Traced traced, Call call, Trace trace) {
  Internal* surface = catv5::handles::LiveEntity<Internal>(slot);
  if (surface == nullptr) return kErrNoEntity;
  const int result = call(*surface);
  if (traced(*surface) && GetTraceLog() != nullptr) {
    trace();
    catv5::handles::TraceReturn(result);
  }
  return result;
}

}  // namespace catv5::surfaces
