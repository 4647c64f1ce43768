// The exported representation-collection handle: each operation checks the
// collection's document, forwards to the collection and journals the call.
#include "catv5/K7RRepCollection.h"

#include <exception>

#include "api/CK7REntityFrame.h"
#include "catv5/K7RTessellation.h"
#include "cgr/RepCollection.h"
#include "entities/brep/Bodies.h"
#include "journal/LogFile.h"

namespace {

// The starting result in Forward, so it is what a caller gets when the mode check fails and the
// operation never runs.
constexpr int kErrNoRepCollections = -6014;
constexpr int kErrNoCollection = -1;
constexpr int kErrFailed = -5603;

// A new collection of the document, or null without one.
CK7REntity* NewCollection(CCatiaV5File* document) {
  if (document == nullptr) return nullptr;
  try {
    // A std::exception from the allocation or the constructor ends as null, so the handle's
    // constructors leave an empty handle instead of throwing. An exception of another type still
    // passes through.
    return new CRepCollectionInside(document);
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool Journals(const CCatiaV5File* document) { return document != nullptr && document->m_journalOn != 0; }

}  // namespace

// The library's access to a handle's collection while its document lives.
struct CRepCollectionAccess {
  static CRepCollectionInside* Live(const K7RRepCollection& handle) {
    // The life token is tested before the collection is touched: the collection goes with its
    // document, so after the document's end the pointer may be non-null and still dangle.
    if (handle.m_collection == nullptr || handle.m_documentLife.expired()) return nullptr;
    return CollectionOf(handle.m_collection);
  }
};

namespace {

// The common pattern: -1 without a live collection; -6014 without
// rep-collection mode (or, for the annotation operations, outside a CGR);
// otherwise the operation's result. The journal takes every outcome on a live
// document.
template <typename Operation, typename Journal>
int Forward(const K7RRepCollection& handle, bool cgrOnly, Operation operation, Journal journal) {
  CRepCollectionInside* collection = CRepCollectionAccess::Live(handle);
  // Returns ahead of the journal step, because without a live collection there is no document to
  // ask whether journaling is on.
  if (collection == nullptr) return kErrNoCollection;
  CCatiaV5File* document = collection->Document();
  int result = kErrNoRepCollections;
  // The CGR test replaces the option flag rather than adding to it. On a CGR document whose flag
  // is 0, SetAnnotation runs its operation while SetColor returns -6014.
  const bool accepted = cgrOnly ? catv5::handles::IsCgr(document) : document->m_cgrOptionFlag != 0;
  if (accepted) {
    try {
      result = operation(*collection);
    } catch (...) {
      // Catching everything here keeps an operation's exception from the caller and lets the
      // journal step below still run, with -5603 as the result.
      result = kErrFailed;
    }
  }
  // Runs after the result is final, so refused calls (-6014) and failed ones (-5603) are journaled
  // like the rest.
  if (Journals(document)) journal(result, document);
  return result;
}

}  // namespace

K7RRepCollection::K7RRepCollection() {
  CCatiaV5File* document = catv5::handles::WorkDocument();
  m_collection = NewCollection(document);
  // A non-null collection implies a non-null document, since NewCollection returns null without
  // one; that makes this dereference valid. Without a collection the token stays unset, and Live
  // stops at the null pointer.
  if (m_collection != nullptr) m_documentLife = document->m_lifeToken;
}

K7RRepCollection::K7RRepCollection(void* cgrHandle) {
  CK7RCATCgrInside* cgr = catv5::handles::CgrHandleOf(cgrHandle);
  // A handle that gives no CGR yields a null document and so an empty handle, on which each
  // operation returns -1.
  CCatiaV5File* document = cgr != nullptr ? cgr->m_document : nullptr;
  m_collection = NewCollection(document);
  if (m_collection != nullptr) m_documentLife = document->m_lifeToken;
}

// A copy takes the pointer and the life token, not the collection's contents: both handles then
// refer to one collection, and a colour set through one applies to the other.
K7RRepCollection::K7RRepCollection(const K7RRepCollection&) = default;
K7RRepCollection& K7RRepCollection::operator=(const K7RRepCollection&) = default;

// The collection stays with its document.
K7RRepCollection::~K7RRepCollection() { m_collection = nullptr; }

int K7RRepCollection::AddRep(const K7RRepCollection* child) {
  // Forward calls both lambdas before it returns, so a captured pointer need only stay valid for
  // the duration of the call.
  return Forward(
      *this, false,
      [child](CRepCollectionInside& c) {
        // A child handle that is empty or whose document has ended is passed on as null, the same
        // as no child. The journal gets the child handle itself.
        return c.AddRep(child != nullptr ? CRepCollectionAccess::Live(*child) : nullptr);
      },
      [child](int result, CCatiaV5File* d) { CLogFile::RepCollectionDetails(child, result, d); });
}

int K7RRepCollection::AddRep(const K7RBodyTess* body) {
  return Forward(
      *this, false, [body](CRepCollectionInside& c) { return c.AddRep(body); },
      [body](int result, CCatiaV5File* d) { CLogFile::BodyVisualData(body, result, d); });
}

int K7RRepCollection::AddRep(const K7RWireTess* wire) {
  return Forward(
      *this, false, [wire](CRepCollectionInside& c) { return c.AddRep(wire); },
      [wire](int result, CCatiaV5File* d) { CLogFile::WireRepDetails(wire, result, d); });
}

int K7RRepCollection::AddRepInstance(int repId) {
  return Forward(
      *this, false, [repId](CRepCollectionInside& c) { return c.AddRepInstance(repId); },
      [repId](int result, CCatiaV5File* d) { CLogFile::AddedRepInstance(repId, result, d); });
}

// The view plane and the annotation go to the document's CGR lists through a
// temporary body of the document.
int K7RRepCollection::CreateCGRViewPlane(const K7RCGRViewPlane* viewPlane) {
  return Forward(
      *this, true,
      [viewPlane](CRepCollectionInside& c) {
        CSolidBody body;
        // The binding must come first, because the static call below receives the document only
        // through this body.
        body.BindDocument(c.Document());
        return CSolidBody::CreateCGRAnnotViewPlane(&body, const_cast<K7RCGRViewPlane*>(viewPlane));
      },
      [viewPlane](int result, CCatiaV5File* d) { CLogFile::CGRAnnotViewPlane(viewPlane, result, d); });
}

int K7RRepCollection::SetAnnotation(int, const K7RCGRAnnotation* annotation) {
  return Forward(
      *this, true,
      [annotation](CRepCollectionInside& c) {
        CSolidBody body;
        body.BindDocument(c.Document());
        return CSolidBody::SetCGRAnnotation(&body, const_cast<K7RCGRAnnotation*>(annotation));
      },
      [annotation](int result, CCatiaV5File* d) { CLogFile::CGRAnnotation(annotation, result, d); });
}

int K7RRepCollection::SetAsRootRep() {
  return Forward(
      *this, false, [](CRepCollectionInside& c) { return c.SetAsRootRep(); },
      [](int result, CCatiaV5File* d) { d->WriteJournalRecord("SetAsRootRep", result, "", ""); });
}

int K7RRepCollection::SetBoundingSphere(const K7RBoundingSphere* sphere) {
  return Forward(
      *this, false, [sphere](CRepCollectionInside& c) { return c.SetBoundingSphere(sphere); },
      [sphere](int result, CCatiaV5File* d) { CLogFile::BoundingSphere(sphere, result, d); });
}

int K7RRepCollection::SetColor(K7RColor color) {
  // The collection takes the three components separately, while the journal gets the colour whole.
  return Forward(
      *this, false, [color](CRepCollectionInside& c) { return c.SetColor(color.red, color.green, color.blue); },
      [color](int result, CCatiaV5File* d) { CLogFile::ComponentColor(-1, color, result, d); });
}

int K7RRepCollection::SetMaterial(const K7RCGRMaterial* material) {
  return Forward(
      *this, false, [material](CRepCollectionInside& c) { return c.SetMaterial(material); },
      [material](int result, CCatiaV5File* d) { CLogFile::CGRMaterialData(material, result, d); });
}

int K7RRepCollection::SetTransformationMatrix(const K7RTransform* transform) {
  return Forward(
      *this, false, [transform](CRepCollectionInside& c) { return c.SetTransformationMatrix(transform); },
      [transform](int result, CCatiaV5File* d) { CLogFile::TransformationMatrix(transform, result, d); });
}

int K7RRepCollection::SetTransparency(int transparency) {
  // With the option flag at 0, SetTransparency(40) leaves the collection unchanged and returns
  // -6014; if journaling is on, the record gets both 40 and -6014.
  return Forward(
      *this, false, [transparency](CRepCollectionInside& c) { return c.SetTransparency(transparency); },
      [transparency](int result, CCatiaV5File* d) { CLogFile::ComponentTransparency(-1, transparency, result, d); });
}
