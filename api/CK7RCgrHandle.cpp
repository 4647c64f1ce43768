// The CGR document handle: visualisation, the document's sphere, the default
// planes, the entity handles that carry tessellation and the representation
// collections of its document.
#include <exception>
#include <new>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7RBodies.h"
#include "catv5/CK7REntities.h"
#include "catv5/K7RRepCollection.h"
#include "core/document/CatiaV5File.h"
#include "core/session/TraceLog.h"

namespace {

constexpr int kErrUnknownType = -12000;
// Result of every call here that throws: the catch-all turns the exception into a code, so it does
// not reach the host.
constexpr int kErrFailed = -5603;

}  // namespace

int CK7RCATCgrInside::EnableVisualization() {
  return CCatiaV5File::EnableVisualizationIn(m_document, CCatiaV5File::CgrCallForm::Handle);
}

int CK7RCATCgrInside::SetBoundingSphere(const K7RBoundingSphere& sphere) {
  return CCatiaV5File::SetBoundingSphereIn(m_document, &sphere, CCatiaV5File::CgrCallForm::Handle);
}

int CK7RCATCgrInside::SetDefaultPlanesOff() {
  try {
    TraceLine("CCatV5Module::SetDefaultPlanesOff\n");
    TraceLine("Return: %d\n", 0);
    CCatiaV5File::TurnDefaultPlanesOff(m_document);
    return 0;
  } catch (...) {
    return kErrFailed;
  }
}

// On success the caller holds a new handle and gives it back through RemoveEntity. An unlisted
// type returns -12000 and leaves the caller's pointer as it was, while an exception sets it to
// null.
int CK7RCATCgrInside::CreateK7RCGREntity(K7R_CGREntityType type, CK7REntity*& entity) {
  try {
    switch (type) {
      case K7R_CGR_CURVE:
        // The constructor takes an untyped pointer and later casts it back from CK7RCATCgr*, so
        // the conversion to that base has to happen here, before the type is lost.
        entity = new CK7RCurve(static_cast<CK7RCATCgr*>(this));
        return 0;
      case K7R_CGR_SHEETBODY:
        entity = new CK7RSheetBody(static_cast<CK7RCATCgr*>(this), -1);
        return 0;
      case K7R_CGR_SOLIDBODY:
        entity = new CK7RSolidBody(static_cast<CK7RCATCgr*>(this), -1);
        return 0;
      default:
        return kErrUnknownType;
    }
  } catch (...) {
    entity = nullptr;
    return kErrFailed;
  }
}

int CK7RCATCgrInside::RemoveEntity(CK7REntity*& entity) {
  // Deleting null does nothing, and the caller's pointer is cleared, so a repeated call is
  // harmless.
  delete entity;
  entity = nullptr;
  return 0;
}

int CK7RCATCgrInside::CreateK7RRepCollection(K7RRepCollection*& collection) {
  try {
    collection = new K7RRepCollection(static_cast<CK7RCATCgr*>(this));
    return 0;
  } catch (...) {
    // A failed construction leaves null here, so RemoveRepCollection can still be called.
    collection = nullptr;
    return kErrFailed;
  }
}

int CK7RCATCgrInside::RemoveRepCollection(K7RRepCollection*& collection) {
  delete collection;
  collection = nullptr;
  return 0;
}
