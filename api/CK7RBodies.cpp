/*
 * Puts sheet and solid body handles in front of internal body entities, which a handle reaches
 * through a shared slot. In handle style the constructor binds that slot to a part body or a CGR
 * document and CreateEntity may then run once; in work-part style each accepted CreateEntity call
 * puts a new entity for the current work document into the slot. The attribute calls need a live
 * entity in the slot and return kErrNoEntity without one. Visual data and CGR annotations can also
 * go straight to a CGR work document, with no CreateEntity before them. Results are plain codes,
 * negative for failure, and may also be written to the trace log and the document's journal.
 */
#include "catv5/CK7RBodies.h"

#include <memory>
#include <optional>
#include <string>

#include "api/CK7REntityFrame.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RTessellation.h"
#include "entities/brep/Bodies.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"

using namespace catv5::handles;

namespace {

// The code both SetVisualData methods give when the document's m_cgrOptionFlag is set.
constexpr int kErrRepCollections = -5305;
constexpr int kErrIndexedEdges = -5306;
// CGR release index from which edges may be given by point indices alone.
constexpr int kIndexedEdgeRelease = 4;
// Inclusive: 255 itself is still accepted.
constexpr int kMaxTransparency = 255;

// The binding of a body handle: a part handle and one of its bodies, or a CGR
// handle with body id -1. Anything else (a body id the part does not have, a
// CGR handle with a body id) binds nothing.
template <typename Internal>
std::shared_ptr<CK7RInternalSlot> BindBody(void* documentHandle, int bodyId) {
  // This test comes first because -1 would also fail the range test for part bodies below; here it
  // is the one id that selects the CGR route.
  if (bodyId == -1) {
    CK7RCATCgrInside* cgr = CgrHandleOf(documentHandle);
    if (cgr == nullptr || cgr->m_document == nullptr) return nullptr;
    // The body's document and part are the CGR document, never the work part.
    auto slot = NewSlot<Internal>(cgr->m_document);
    return slot;
  }
  CK7RCATPartInside* handle = PartHandleOf(documentHandle);
  // dynamic_cast gives null for a null m_part as well as for one of another class, so a non-null
  // part also proves that handle is non-null in the next test.
  auto* part = handle != nullptr ? dynamic_cast<CCatV5Part*>(handle->m_part) : nullptr;
  if (part == nullptr || handle->m_document == nullptr) return nullptr;
  // Body ids count from 1. In a part with 3 bodies, ids 1 to 3 bind, while 0 and 4 leave the
  // handle without a slot, which shows up later as kErrNoEntity.
  if (bodyId < 1 || bodyId > part->GetBodyCount()) return nullptr;
  // Bound before it is adopted, because the slot is given the document that the body itself
  // reports.
  auto* body = new Internal();
  body->BindToBody(handle->m_document, bodyId);
  return catv5::handles::AdoptSlot(body, body->Document());
}

// Whether a handle had an internal body whose document is gone.
bool DocumentGone(const std::shared_ptr<CK7RInternalSlot>& slot) {
  // A handle with no slot at all does not count as gone: it may still work on the work document. A
  // slot whose entity is no longer live must not fall back to that.
  return slot != nullptr && slot->Live() == nullptr;
}

bool WorkPartFlag(const CBodyEntity* body) { return body != nullptr && body->m_useCurrentBody != 0; }

K7RVector Corner(double x, double y, double z) {
  K7RVector v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// The steps of CreateEntity both bodies share; `create(body, name, min, max)`
// is the internal call, `journal(result, document, min, max)` the record of
// the solid body (none for the sheet).
template <typename Internal, typename Create, typename Journal>
int CreateBody(std::shared_ptr<CK7RInternalSlot>& slot, const char* className, const char* memberLabel, int count,
               const int* ids, const K7RBoundingBox* box, const char* name, Create create, Journal journal) {
  // The style comes from HandleStyle() and not from the slot, so in work-part style even a handle
  // bound by its constructor gets its slot replaced below.
  const bool workPartStyle = !HandleStyle();
  if (workPartStyle) {
    // The arguments are traced before anything is checked, so a refused call leaves them in the
    // log too, followed by its return code.
    if (GetTraceLog() != nullptr) {
      TraceLine("%s::CreateEntity\n", className);
      TraceLine("%s: %d\n", memberLabel, count);
      TraceIds(ids, count);
      if (box != nullptr) {
        TraceLine("BoundingBox:\n");
        TraceLine("\t%14.8f %14.8f %14.8f\n", box->minX, box->minY, box->minZ);
        TraceLine("\t%14.8f %14.8f %14.8f\n", box->maxX, box->maxY, box->maxZ);
      } else {
        TraceLine("NullBoundingBox\n");
      }
      TraceLine("EntityName: %s\n", TraceText(name));
    }
    CCatiaV5File* work = WorkDocument();
    // Refused before the slot is touched: a body the handle made earlier stays reachable after
    // this return.
    if (work == nullptr || IsCgr(work)) {
      TraceReturn(kErrNoEntity);
      return kErrNoEntity;
    }
    // Drops this handle's share in its former slot. Copies of the handle made earlier still hold
    // that one and do not see the new body.
    slot = NewSlot<Internal>(work);
    if (auto* part = dynamic_cast<CCatV5Part*>(work)) part->m_oldTopologyMethod = 0;
  } else {
    Internal* body = LiveEntity<Internal>(slot);
    if (body == nullptr) return kErrNoEntity;
    if (body->m_created != 0) return kErrCreatedTwice;
    // Set before the internal call, so a failed attempt is spent as well. A copy of the handle
    // that shares the slot then gets kErrCreatedTwice, while this handle, whose slot is reset on
    // failure, gets kErrNoEntity.
    body->m_created = 1;
    if (CCatV5Part* part = body->Part()) part->m_oldTopologyMethod = 0;
  }

  Internal* body = LiveEntity<Internal>(slot);
  const std::optional<std::string> cleaned = CleanName(name);
  // A null box turns into two corners at the origin. The internal call and the journal therefore
  // cannot tell it from a box of zeros; only the trace above records the difference.
  const double boxMin[3] = {box != nullptr ? box->minX : 0.0, box != nullptr ? box->minY : 0.0,
                            box != nullptr ? box->minZ : 0.0};
  const double boxMax[3] = {box != nullptr ? box->maxX : 0.0, box != nullptr ? box->maxY : 0.0,
                            box != nullptr ? box->maxZ : 0.0};
  const int result = create(*body, NameOrNull(cleaned), boxMin, boxMax);
  CCatiaV5File* document = body->Document();
  if (document != nullptr && document->m_journalOn != 0) {
    journal(result, document, Corner(boxMin[0], boxMin[1], boxMin[2]), Corner(boxMax[0], boxMax[1], boxMax[2]));
  }
  // Ownership is settled before the slot may be dropped: a body that the document has registered
  // must no longer belong to the slot when the reset releases it.
  slot->TakeOverIfRegistered(result);
  // After a failure the handle is empty in both styles, and attribute calls on it return
  // kErrNoEntity. The local body pointer may dangle from here on.
  if (result < 0) slot.reset();
  if (workPartStyle) TraceReturn(result);
  return result;
}

// An attribute wrapper: -1 without a live internal body; `check` may refuse
// first (a code other than 0); the trace lines follow for a body of the
// work-part style.
template <typename Internal, typename Check, typename Call, typename Trace>
int ForwardBody(const std::shared_ptr<CK7RInternalSlot>& slot, Check check, Call call, Trace trace) {
  Internal* body = LiveEntity<Internal>(slot);
  // Without a body there is also no trace, since the flag that decides on tracing is kept in the
  // body.
  if (body == nullptr) return kErrNoEntity;
  int result = check();
  // The entity is called only when the check gave 0. A refusal still reaches the trace below with
  // its own code.
  if (result == 0) result = call(*body);
  if (GetTraceLog() != nullptr && WorkPartFlag(body)) {
    trace();
    TraceReturn(result);
  }
  return result;
}

// For setters that pass their values on unexamined; the 0 lets ForwardBody go ahead with the call.
int NoCheck() { return 0; }

int TransparencyCheck(int transparency) {
  // 0 and 255 pass; -1 and 256 give kErrTransparency.
  return transparency < 0 || transparency > kMaxTransparency ? kErrTransparency : 0;
}

int PublicationCheck(const char* name) { return PublicationNameRefused(name) ? kErrPublicationName : 0; }

// The document of a visual-data call: the body's, or the work part without a body.
CCatiaV5File* VisualDocument(const std::shared_ptr<CK7RInternalSlot>& slot) {
  // Only an empty handle falls back to the work document. With a slot the answer is the body's own
  // document, or null when the body is no longer live.
  if (slot == nullptr) return WorkDocument();
  const auto* body = static_cast<const CGeometryEntity*>(slot->Live());
  return body != nullptr ? body->Document() : nullptr;
}

bool PartOrProduct(const CCatiaV5File* document) {
  // Needs a non-null document; both callers test for that first.
  return document->m_documentKind == kDocumentKindPart || document->m_documentKind == kDocumentKindProduct;
}

// A CGR document takes over the body that its visual data registered.
void HandOverVisualBody(const std::shared_ptr<CK7RInternalSlot>& slot, CCatiaV5File* document, int visualId) {
  // A slot that does not own its entity has nothing to give away, and an empty handle has no
  // entity at all.
  if (slot == nullptr || !slot->handleOwns || document == nullptr) return;
  auto it = document->m_visualData.find(visualId);
  // The entry must hold this very entity. If the id is absent or belongs to another body,
  // ownership stays with the slot.
  if (it != document->m_visualData.end() && it->second == slot->entity) slot->HandOver();
}

void JournalVisualData(K7RBodyTess* tessellation, int result, CCatiaV5File* document) {
  if (document != nullptr && document->m_journalOn != 0) CLogFile::BodyVisualData(tessellation, result, document);
}

// Edges given only by point indices, which CGR releases before index 4 cannot hold.
bool HasIndexOnlyEdge(const K7RBodyTess* tessellation) {
  // Missing data counts as no such edge, which leaves the judgement on a null tessellation to the
  // internal call.
  if (tessellation == nullptr || tessellation->edges == nullptr) return false;
  for (int i = 0; i < tessellation->edgeCount; ++i) {
    const K7REdgeTess& edge = tessellation->edges[i];
    // All three conditions must hold: an indexed edge that also brings coordinates does not count.
    if (edge.indexed != 0 && edge.pointIndices != nullptr && edge.coordinates == nullptr) return true;
  }
  return false;
}

}  // namespace

// ---- sheet body ----

CK7RSheetBody::CK7RSheetBody() = default;
// A failed binding raises no error here; m_slot is simply null, and in handle style CreateEntity
// then returns kErrNoEntity.
CK7RSheetBody::CK7RSheetBody(void* documentHandle, int bodyId) : m_slot(BindBody<CSheetBody>(documentHandle, bodyId)) {}
// Copies share one slot and so one internal body: a colour set through one copy applies to the
// body of the other, and in handle style the single creation attempt is shared too.
CK7RSheetBody::CK7RSheetBody(const CK7RSheetBody&) = default;
CK7RSheetBody& CK7RSheetBody::operator=(const CK7RSheetBody&) = default;
CK7RSheetBody::~CK7RSheetBody() = default;

int CK7RSheetBody::CreateEntity(int shellCount, int* shellIds, K7RBoundingBox* box, const char* entityName) {
  return CreateBody<CSheetBody>(
      m_slot, "CK7RSheetBody", "NumberOfShells", shellCount, shellIds, box, entityName,
      [&](CSheetBody& body, const char* name, const double* boxMin, const double* boxMax) {
        return body.CreateEntity(shellCount, shellIds, boxMin, boxMax, name);
      },
      // The internal sheet body journals itself.
      [](int, CCatiaV5File*, const K7RVector&, const K7RVector&) {});
}

int CK7RSheetBody::SetColor(const K7RColor& color) {
  return ForwardBody<CSheetBody>(m_slot, NoCheck, [&](CSheetBody& body) { return body.SetColor(color); }, [&] {
    TraceLine("CK7RSheetBody::SetColor\n");
    TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
  });
}

int CK7RSheetBody::SetVisibility(K7RVisibility visibility) {
  return ForwardBody<CSheetBody>(
      m_slot, NoCheck, [&](CSheetBody& body) { return body.SetVisibility(visibility); }, [&] {
        TraceLine("CK7RSheetBody::SetVisibility\n");
        TraceLine("Visibility: %d\n", static_cast<int>(visibility));
      });
}

int CK7RSheetBody::SetLayer(int layer, const char* layerName) {
  return ForwardBody<CSheetBody>(
      m_slot, NoCheck, [&](CSheetBody& body) { return body.SetLayer(layer, layerName); }, [&] {
        TraceLine("CK7RSheetBody::SetLayer\n");
        TraceLine("Layer: %d\n", layer);
      });
}

int CK7RSheetBody::AddToSelectionSet(const int& setId) {
  return ForwardBody<CSheetBody>(
      m_slot, NoCheck, [&](CSheetBody& body) { return body.AddToSelectionSet(setId); },
      [] { TraceLine("CK7RSheetBody::AddToSelectionSet\n"); });
}

int CK7RSheetBody::SetEdgeLineType(const int& lineType) {
  return ForwardBody<CSheetBody>(
      m_slot, NoCheck, [&](CSheetBody& body) { return body.SetEdgeLineType(lineType); }, [&] {
        TraceLine("CK7RSheetBody::SetEdgeLineType\n");
        TraceLine("EdgeLineType: %d \n", lineType);
      });
}

int CK7RSheetBody::SetEdgeLineThickness(const int& thickness) {
  return ForwardBody<CSheetBody>(
      m_slot, NoCheck, [&](CSheetBody& body) { return body.SetEdgeLineThickness(thickness); }, [&] {
        TraceLine("CK7RSheetBody::SetEdgeLineThickness\n");
        TraceLine("EdgeLineThickness: %d \n", thickness);
      });
}

int CK7RSheetBody::SetMaterial(K7RMaterial* material) {
  // Goes to the entity directly instead of through ForwardBody, so this call writes no trace lines
  // here.
  CSheetBody* body = LiveEntity<CSheetBody>(m_slot);
  return body != nullptr ? body->SetMaterial(material) : kErrNoEntity;
}

int CK7RSheetBody::SetPublication(const char* publicationName) {
  return ForwardBody<CSheetBody>(
      m_slot, [&] { return PublicationCheck(publicationName); },
      [&](CSheetBody& body) { return body.SetPublication(publicationName); },
      [&] { TraceLine("CK7RSheetBody::SetPublication - Pub Name : %s \n", TraceText(publicationName)); });
}

int CK7RSheetBody::SetTransparency(const int& transparency) {
  return ForwardBody<CSheetBody>(
      m_slot, [&] { return TransparencyCheck(transparency); },
      [&](CSheetBody& body) { return body.SetTransparency(transparency); }, [&] {
        TraceLine("CK7RSheetBody::SetTransparency\n");
        TraceLine("Visibility: %d\n", transparency);
      });
}

int CK7RSheetBody::SetVisualData(K7RBodyTess* tessellation) {
  if (DocumentGone(m_slot)) return kErrNoEntity;
  CCatiaV5File* document = VisualDocument(m_slot);
  if (document == nullptr) return kErrNoEntity;
  int result = kErrNoEntity;
  // This refusal is journaled but not traced, as it returns before the trace lines below.
  if (document->m_cgrOptionFlag != 0) {
    JournalVisualData(tessellation, kErrRepCollections, document);
    return kErrRepCollections;
  }
  // For a part or product the result stays kErrNoEntity, yet the call is still traced and
  // journaled.
  if (!PartOrProduct(document) && IsCgr(document)) {
    // An empty handle gets its body here and keeps it if the call succeeds or fails. A slot that
    // exists already is known to be live from the first test, so body cannot be null below.
    if (m_slot == nullptr) m_slot = NewSlot<CSheetBody>(document);
    auto* body = LiveEntity<CSheetBody>(m_slot);
    // Read before the call, because this is the id under which the body's data is looked up
    // afterwards; the call may move the counter on.
    const int visualId = document->m_visualCounter;
    result = body->SetVisualData(tessellation);
    HandOverVisualBody(m_slot, document, visualId);
  }
  // Unlike the attribute calls, these lines do not depend on the body's work-part flag.
  TraceLine("CK7RSheetBody::SetVisualData\n");
  TraceReturn(result);
  JournalVisualData(tessellation, result, document);
  return result;
}

// ---- solid body ----

CK7RSolidBody::CK7RSolidBody() = default;
CK7RSolidBody::CK7RSolidBody(void* documentHandle, int bodyId) : m_slot(BindBody<CSolidBody>(documentHandle, bodyId)) {}
CK7RSolidBody::CK7RSolidBody(const CK7RSolidBody&) = default;
CK7RSolidBody& CK7RSolidBody::operator=(const CK7RSolidBody&) = default;
CK7RSolidBody::~CK7RSolidBody() = default;

// The volume choice goes to the internal call alone; neither the trace nor the journal record
// carries it.
int CK7RSolidBody::CreateEntity(int lumpCount, int* lumpIds, K7RBoundingBox* box, const char* entityName,
                                bool volume) {
  return CreateBody<CSolidBody>(
      m_slot, "CK7RSolidBody", "NumberOfLumps", lumpCount, lumpIds, box, entityName,
      [&](CSolidBody& body, const char* name, const double* boxMin, const double* boxMax) {
        return body.CreateEntity(lumpCount, lumpIds, boxMin, boxMax, name, volume);
      },
      // The record carries the name as the host gave it.
      [&](int result, CCatiaV5File* document, const K7RVector& boxMin, const K7RVector& boxMax) {
        CLogFile::Body(lumpCount, lumpIds, boxMin, boxMax, entityName, result, document);
      });
}

int CK7RSolidBody::SetColor(const K7RColor& color) {
  return ForwardBody<CSolidBody>(m_slot, NoCheck, [&](CSolidBody& body) { return body.SetColor(color); }, [&] {
    TraceLine("CK7RSolidBody::SetColor\n");
    TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
  });
}

int CK7RSolidBody::SetVisibility(K7RVisibility visibility) {
  return ForwardBody<CSolidBody>(
      m_slot, NoCheck, [&](CSolidBody& body) { return body.SetVisibility(visibility); }, [&] {
        TraceLine("CK7RSolidBody::SetVisibility\n");
        TraceLine("Visibility: %d\n", static_cast<int>(visibility));
      });
}

int CK7RSolidBody::SetLayer(int layer, const char* layerName) {
  return ForwardBody<CSolidBody>(
      m_slot, NoCheck, [&](CSolidBody& body) { return body.SetLayer(layer, layerName); }, [&] {
        TraceLine("CK7RSolidBody::SetLayer\n");
        TraceLine("Layer: %d\n", layer);
      });
}

int CK7RSolidBody::AddToSelectionSet(const int& setId) {
  return ForwardBody<CSolidBody>(
      m_slot, NoCheck, [&](CSolidBody& body) { return body.AddToSelectionSet(setId); },
      [] { TraceLine("CK7RSolidBody::AddToSelectionSet\n"); });
}

int CK7RSolidBody::SetMaterial(K7RMaterial* material) {
  CSolidBody* body = LiveEntity<CSolidBody>(m_slot);
  return body != nullptr ? body->SetMaterial(material) : kErrNoEntity;
}

int CK7RSolidBody::SetPublication(const char* publicationName) {
  return ForwardBody<CSolidBody>(
      m_slot, [&] { return PublicationCheck(publicationName); },
      [&](CSolidBody& body) { return body.SetPublication(publicationName); },
      [&] { TraceLine("CK7RSolidBody::SetPublication - Pub Name : %s \n", TraceText(publicationName)); });
}

int CK7RSolidBody::SetTransparency(const int& transparency) {
  return ForwardBody<CSolidBody>(
      m_slot, [&] { return TransparencyCheck(transparency); },
      [&](CSolidBody& body) { return body.SetTransparency(transparency); }, [&] {
        TraceLine("CK7RSolidBody::SetTransparency\n");
        TraceLine("Visibility: %d\n", transparency);
      });
}

int CK7RSolidBody::SetVisualData(K7RBodyTess* tessellation) {
  if (DocumentGone(m_slot)) return kErrNoEntity;
  CCatiaV5File* document = VisualDocument(m_slot);
  if (document == nullptr) return kErrNoEntity;
  // Returns with neither trace nor journal record, unlike the same refusal for a sheet body.
  if (document->m_cgrOptionFlag != 0) return kErrRepCollections;
  auto* body = LiveEntity<CSolidBody>(m_slot);
  int result = kErrNoEntity;
  // A null body is allowed when the work document is a CGR. The handle's slot is then empty, so
  // document is that same work document.
  if (!PartOrProduct(document) && (body != nullptr || IsCgr(WorkDocument()))) {
    // With release index 3 a single edge given by indices alone refuses the whole body; with index
    // 4 the edges are not even scanned. The refusal leaves no trace or journal record.
    if (document->m_cgrReleaseIndex < kIndexedEdgeRelease && HasIndexOnlyEdge(tessellation)) {
      return kErrIndexedEdges;
    }
    const int visualId = document->m_visualCounter;
    // Called as a static member because body may be null. No slot is made in that case, so the
    // handle stays empty and the hand-over below does nothing.
    result = CSolidBody::SetVisualData(body, tessellation);
    HandOverVisualBody(m_slot, document, visualId);
  }
  TraceLine("CK7RSolidBody::SetVisualData\n");
  TraceReturn(result);
  JournalVisualData(tessellation, result, document);
  return result;
}

int CK7RSolidBody::CreateCGRAnnotViewPlane(K7RCGRViewPlane* viewPlane) {
  if (DocumentGone(m_slot)) return kErrNoEntity;
  auto* body = LiveEntity<CSolidBody>(m_slot);
  // An empty handle is served only while the work document is a CGR; a live body is passed on
  // whatever the work document is.
  const int result = body != nullptr || IsCgr(WorkDocument()) ? CSolidBody::CreateCGRAnnotViewPlane(body, viewPlane)
                                                              : kErrNoEntity;
  // A handle without a body is traced even when the result is kErrNoEntity; a live body is traced
  // only if it carries the work-part flag.
  if (body == nullptr || WorkPartFlag(body)) {
    TraceLine("CK7RSolidBody::CreateCGRAnnotViewPlane\n");
    TraceReturn(result);
  }
  // For an empty handle this is the work document's journal, so a call refused there for not being
  // a CGR is still recorded if journaling is on.
  if (CCatiaV5File* journal = VisualDocument(m_slot); journal != nullptr && journal->m_journalOn != 0) {
    CLogFile::CGRAnnotViewPlane(viewPlane, result, journal);
  }
  return result;
}

int CK7RSolidBody::SetCGRAnnotation(K7RCGRAnnotation* annotation) {
  if (DocumentGone(m_slot)) return kErrNoEntity;
  auto* body = LiveEntity<CSolidBody>(m_slot);
  const int result =
      body != nullptr || IsCgr(WorkDocument()) ? CSolidBody::SetCGRAnnotation(body, annotation) : kErrNoEntity;
  // Written for bound bodies as well, where CreateCGRAnnotViewPlane asks for the work-part flag
  // first.
  TraceLine("CK7RSolidBody::SetCGRAnnotation\n");
  TraceReturn(result);
  if (CCatiaV5File* journal = VisualDocument(m_slot); journal != nullptr && journal->m_journalOn != 0) {
    CLogFile::CGRAnnotation(annotation, result, journal);
  }
  return result;
}
