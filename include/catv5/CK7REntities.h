// The exported entity handle frame: the root of every entity handle and the
// abstract bases the geometry, surface, topology, curve and body handles share.
// A handle drives one internal entity of its document; copies of a handle drive
// the same one.
#pragma once

#include <memory>

#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class K7RBodyTess;
class K7REdgeTess;
class K7RMaterial;

// What a handle knows of its internal entity (defined inside the library): the
// entity, whether a handle still owns it (not registered with a document yet),
// and whether its document is still alive.
struct CK7RInternalSlot;
// The library's own access to the slot of a handle.
struct CK7RHandleAccess;

// Root of the exported entity classes.
class CATV5_API CK7REntity {
public:
  CK7REntity();
  CK7REntity(const CK7REntity&);
  CK7REntity& operator=(const CK7REntity&);
  virtual ~CK7REntity();
};

class CATV5_API CK7RGeom : public CK7REntity {
public:
  CK7RGeom();
  CK7RGeom(const CK7RGeom&);
  CK7RGeom& operator=(const CK7RGeom&);
  ~CK7RGeom() override;
};

class CATV5_API CK7RSurface : public CK7RGeom {
public:
  CK7RSurface();
  CK7RSurface(const CK7RSurface&);
  CK7RSurface& operator=(const CK7RSurface&);
  ~CK7RSurface() override;
};

class CATV5_API CK7RTopol : public CK7REntity {
public:
  CK7RTopol();
  CK7RTopol(const CK7RTopol&);
  CK7RTopol& operator=(const CK7RTopol&);
  ~CK7RTopol() override;
};

// A curve; as such (CGR binding) it carries the tessellation of a curve.
class CATV5_API CK7RCurve : public CK7RGeom {
public:
  CK7RCurve();
  // Bound to the document of a CGR handle, with a tessellated curve of its own.
  explicit CK7RCurve(void* cgrHandle);
  CK7RCurve(const CK7RCurve&);
  CK7RCurve& operator=(const CK7RCurve&);
  ~CK7RCurve() override;

  // 0 or a negative code.
  int SetVisualData(K7REdgeTess* tessellation);

protected:
  friend struct CK7RHandleAccess;
  // The tessellated curve of a CGR curve handle; null for every other curve.
  std::shared_ptr<CK7RInternalSlot> m_curve;
};

// Base of the p-curve handles (curves in the (u, v) space of a support surface).
class CATV5_API CK7RPcurve : public CK7RCurve {
public:
  CK7RPcurve();
  CK7RPcurve(const CK7RPcurve&);
  CK7RPcurve& operator=(const CK7RPcurve&);
  ~CK7RPcurve() override;
};

// Base of the sheet and solid body handles.
class CATV5_API CK7RBody : public CK7RTopol {
public:
  CK7RBody();
  CK7RBody(const CK7RBody&);
  CK7RBody& operator=(const CK7RBody&);
  ~CK7RBody() override;

  virtual int SetColor(const K7RColor& color) = 0;
  virtual int SetVisibility(K7RVisibility visibility) = 0;
  virtual int SetVisualData(K7RBodyTess* tessellation) = 0;
  virtual int SetLayer(int layer, const char* layerName) = 0;
  virtual int AddToSelectionSet(const int& setId) = 0;
};
