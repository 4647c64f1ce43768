/*
 * Decides who frees the internal entity behind a handle and holds helpers shared by the entity
 * handles. A slot owns its entity until the document registers it; then HandOver passes ownership
 * on, and the document's life number guards later access. Untyped host pointers become handles
 * only after a live check. The CGR curve at the end uses all of this: it adopts a new curve, sets
 * its tessellation and hands it over once the document lists it.
 */
#include "catv5/CK7REntities.h"

#include <cstring>

#include "api/CK7REntityFrame.h"
#include "catv5/CatiaV5Session.h"
#include "core/util/KnownTypeCast.h"
#include "entities/wire/Curve.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"

CK7RInternalSlot::CK7RInternalSlot(CCatV5Entity* internal, CCatiaV5File* document) : entity(internal) {
  if (document != nullptr) documentLife = document->m_life.Number();
  // The entity keeps the address of this flag, which is why a slot cannot be copied.
  if (entity != nullptr) entity->SetHandleOwns(&handleOwns);
}

CK7RInternalSlot::~CK7RInternalSlot() {
  // Runs with the last copy of the handle; an entity handed over is left to its document.
  if (handleOwns) delete entity;
}

void CK7RInternalSlot::HandOver() {
  if (!handleOwns) return;
  handleOwns = false;
  // Clears the entity's pointer to the flag, which would outlive this slot, but only if it still
  // points to this one.
  if (entity != nullptr && entity->HandleOwns() == &handleOwns) entity->SetHandleOwns(nullptr);
}

void CK7RInternalSlot::TakeOverIfRegistered(int id) {
  // The life check must come before the entity's document pointer is used, as that document may be
  // gone.
  if (!handleOwns || id <= 0 || !catv5::document::DocumentLife::Lives(documentLife)) return;
  CCatiaV5File* document = entity != nullptr ? entity->BoundDocument() : nullptr;
  // Ownership moves only if the document finds this very entity under the id; otherwise the slot
  // still frees it.
  if (document != nullptr && document->FindEntity(id) == entity) HandOver();
}

namespace catv5::handles {

CCatiaV5File* WorkDocument() { return catv5::KnownTypeCast<CCatiaV5File>(CCatiaV5Session::GetSessionObject()); }

CCatV5Part* WorkPart() { return catv5::KnownTypeCast<CCatV5Part>(WorkDocument()); }

// A pointer of another kind is never cast to this kind's class.
CK7RCATPartInside* PartHandleOf(void* handle) {
  if (!IsLivePartHandle(handle)) return nullptr;
  return static_cast<CK7RCATPartInside*>(static_cast<CK7RCATPart*>(handle));
}

CK7RCATCgrInside* CgrHandleOf(void* handle) {
  if (!IsLiveCgrHandle(handle)) return nullptr;
  return static_cast<CK7RCATCgrInside*>(static_cast<CK7RCATCgr*>(handle));
}

bool JournalsHostCall(const CCatiaV5File* document) {
  if (document == nullptr || document->m_journalOn == 0) return false;
  const auto* part = catv5::KnownTypeCast<const CCatV5Part>(document);
  // A document that is not a part has no internal construction, so an open journal is enough.
  return part == nullptr || part->m_internalConstruction == 0;
}

std::optional<std::string> CleanName(const char* name) {
  if (name == nullptr || name[0] == '\0') return std::nullopt;
  std::string copy(name);
  for (char& c : copy) {
    switch (c) {
      case '\t': case '\n': case '\a': case '\b': case '\f': case '\r': case '\v':
        // Replaced one for one, so the length stays the same: "A", TAB, "B" becomes "A B".
        c = ' ';
        break;
      default:
        break;
    }
  }
  return copy;
}

bool PublicationNameRefused(const char* name) {
  if (name == nullptr || name[0] == '\0') return true;
  // Reads at most 256 bytes: a name of 255 passes, one of 256 is refused.
  return strnlen(name, 256) > 255;
}

void TraceIds(const int* ids, int count) {
  if (ids == nullptr || GetTraceLog() == nullptr) return;
  for (int i = 0; i < count; ++i) TraceLine("\t%d\n", ids[i]);
}

void TraceReturn(int result) {
  if (GetTraceLog() != nullptr) TraceLine("Return: %d\n", result);
}

}  // namespace catv5::handles

#define CATV5_FRAME_CLASS(Class, Base)            \
  Class::Class() = default;                       \
  Class::Class(const Class&) = default;           \
  Class& Class::operator=(const Class&) = default; \
  Class::~Class() = default;

CATV5_FRAME_CLASS(CK7REntity, )
CATV5_FRAME_CLASS(CK7RGeom, CK7REntity)
CATV5_FRAME_CLASS(CK7RSurface, CK7RGeom)
CATV5_FRAME_CLASS(CK7RTopol, CK7REntity)
CATV5_FRAME_CLASS(CK7RPcurve, CK7RCurve)
CATV5_FRAME_CLASS(CK7RBody, CK7RTopol)
#undef CATV5_FRAME_CLASS

// ---- the curve of a CGR document ----

CK7RCurve::CK7RCurve() = default;
CK7RCurve::CK7RCurve(void* cgrHandle) {
  CK7RCATCgrInside* cgr = catv5::handles::CgrHandleOf(cgrHandle);
  // Any other pointer leaves the slot empty, and SetVisualData then falls back to the work
  // document.
  if (cgr != nullptr && cgr->m_document != nullptr) {
    m_curve = catv5::handles::AdoptSlot(new CCurve(cgr->m_document), cgr->m_document);
  }
}
CK7RCurve::CK7RCurve(const CK7RCurve&) = default;
CK7RCurve& CK7RCurve::operator=(const CK7RCurve&) = default;
CK7RCurve::~CK7RCurve() = default;

int CK7RCurve::SetVisualData(K7REdgeTess* tessellation) {
  using namespace catv5::handles;
  constexpr int kErrRepCollections = -5305;
  const bool handleStyle = HandleStyle();
  // The curve's document is gone, so there is neither a document to work on nor a journal to write
  // to.
  if (handleStyle && m_curve != nullptr && m_curve->Live() == nullptr) return kErrNoEntity;
  CCatiaV5File* document = nullptr;
  if (handleStyle && m_curve != nullptr) {
    document = static_cast<CCurve*>(m_curve->Live())->Document();
  } else {
    document = WorkDocument();
  }
  if (document == nullptr) return kErrNoEntity;
  auto journal = [&](int result) {
    if (document->m_journalOn != 0) CLogFile::CGRVisualData(tessellation, result, document);
  };
  // Refused before a curve is made, but still journaled.
  if (document->m_cgrOptionFlag != 0) {
    journal(kErrRepCollections);
    return kErrRepCollections;
  }
  int result = kErrNoEntity;
  if (document->m_documentKind != kDocumentKindPart && document->m_documentKind != kDocumentKindProduct) {
    if (!handleStyle || m_curve == nullptr) {
      // In work-part style each call makes a fresh curve, even on the same handle; in handle style
      // only an empty slot is filled.
      m_curve = catv5::handles::AdoptSlot(new CCurve(document), document);
    }
    auto* curve = static_cast<CCurve*>(m_curve->Live());
    // Read before the call, because the lookup afterwards needs the number the curve would be
    // registered under.
    const int visualId = document->m_visualCounter;
    result = curve->SetVisualData(tessellation);
    // The document took the curve over when it registered it as visual data.
    auto it = document->m_visualData.find(visualId);
    // If the curve is not listed, the slot keeps it and frees it with the last handle copy.
    if (it != document->m_visualData.end() && it->second == curve) m_curve->HandOver();
  }
  // Part and product documents skip the block above and are journaled with -1.
  journal(result);
  return result;
}
