// The handle of one representation collection of a CGR document written from
// its representation tree: bodies, wires, child collections and instances, and
// the collection's sphere, colour, material, placement and transparency.
#pragma once

#include <memory>

#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class CK7REntity;
class K7RBodyTess;
class K7RWireTess;
class K7RBoundingSphere;
class K7RCGRMaterial;
class K7RCGRViewPlane;
class K7RCGRAnnotation;

// Every operation answers -6014 on a document without representation
// collections, and -1 once the document is closed or when the handle holds no
// collection. Destroying the handle leaves the collection with its document.
class CATV5_API K7RRepCollection {
public:
  // A new collection of the work-part document.
  K7RRepCollection();
  // A new collection of the document of a CGR handle (a CK7RCATCgr pointer).
  explicit K7RRepCollection(void* cgrHandle);
  K7RRepCollection(const K7RRepCollection&);
  K7RRepCollection& operator=(const K7RRepCollection&);
  ~K7RRepCollection();

  // The added node's rep id, or a negative code.
  int AddRep(const K7RRepCollection* child);
  int AddRep(const K7RBodyTess* body);
  int AddRep(const K7RWireTess* wire);
  // The referenced id, or -1 for an id that names no node or names an instance.
  int AddRepInstance(int repId);
  // The new view plane's id, or a negative code (CGR documents of release
  // index 4 and later).
  int CreateCGRViewPlane(const K7RCGRViewPlane* viewPlane);
  // 0 or a negative code; the first argument is not used.
  int SetAnnotation(int unused, const K7RCGRAnnotation* annotation);
  // This collection's rep id.
  int SetAsRootRep();
  int SetBoundingSphere(const K7RBoundingSphere* sphere);
  int SetColor(K7RColor color);
  int SetMaterial(const K7RCGRMaterial* material);
  int SetTransformationMatrix(const K7RTransform* transform);
  int SetTransparency(int transparency);

private:
  friend struct CRepCollectionAccess;
  CK7REntity* m_collection = nullptr;
  // Expires with the collection's document.
  std::weak_ptr<const int> m_documentLife;
};
