// Handles of the cylindrical, conical, spherical and toroidal surfaces: each
// creates its internal surface and forwards the attribute calls, which act on
// the sheet body of a standalone surface.
#include "api/CK7RSurfaceSupport.h"
#include "catv5/CK7RSurfaces.h"
#include "entities/brep/AnalyticSurfaces.h"
#include "journal/LogFile.h"

using namespace catv5::surfaces;

namespace {

using Slot = std::shared_ptr<CK7RInternalSlot>;

// The internal surface of a binding constructor: the part handle's document,
// the body, and the part handle itself for the build of a standalone surface.
template <typename Internal>
Slot NewBoundSurface(void* partHandle, int bodyId) {
  // The template argument picks the internal class, and this lambda is the set-up step that
  // BoundSlot gets for it. The body id is captured by value, so the lambda does not depend on the
  // parameter staying alive.
  return BoundSlot<Internal>(partHandle, [bodyId](Internal& s, CK7RCATPartInside& handle) {
    s.BindToBody(handle.m_document, bodyId);
    // This keeps a plain address and does not prolong the life of the part handle, so the handle
    // has to outlive whatever later use the surface makes of m_partHandle.
    s.m_partHandle = &handle;
  });
}

// The four CreateEntity methods hand this to CreateThroughHandle as a function. Taking the base
// class lets one function serve the four internal classes, so each of them has to remain
// convertible to CAnalyticSurface.
int BodyOf(const CAnalyticSurface& surface) { return surface.m_bodyId; }

// The wrappers trace only for a surface of the work-part style.
bool Traced(const CAnalyticSurface& surface) { return surface.m_styleFlag != 0; }

// The attribute wrappers of the four classes, with the class name in their trace lines.
int Color(const char* cls, const Slot& s, const K7RColor& color) {
  // ForwardAttribute gets the entity call and the trace lines as two separate lambdas, with Traced
  // as the test for the second. Both capture by reference, color and cls included, so they are
  // valid only while this call runs.
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced, [&](CAnalyticSurface& e) { return e.SetColor(color); },
      [&] {
        TraceLine("%s::SetColor\n", cls);
        // A colour of red 255, green 128 and blue 0 prints as "Color: 255 128 0".
        TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
      });
}

int Visibility(const char* cls, const Slot& s, K7RVisibility visibility) {
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced, [&](CAnalyticSurface& e) { return e.SetVisibility(visibility); },
      [&] {
        TraceLine("%s::SetVisibility\n", cls);
        // TraceLine takes printf-style arguments, so the enumeration is turned into the int that
        // %d expects. The log shows a number and not the name of the enumerator.
        TraceLine("Visibility: %d\n", static_cast<int>(visibility));
      });
}

int Layer(const char* cls, const Slot& s, int layer, const char* layerName) {
  // The layer name goes to the entity along with the number, while the trace lines print the
  // number alone. Two calls with the same number and different names therefore look alike in the
  // trace.
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced, [&](CAnalyticSurface& e) { return e.SetLayer(layer, layerName); },
      [&] {
        TraceLine("%s::SetLayer\n", cls);
        TraceLine("Layer: %d\n", layer);
      });
}

int EdgeLineType(const char* cls, const Slot& s, const int& lineType) {
  // The line type is passed on as given. No range is tested in this wrapper, so a refusal of a
  // value has to come from the code it calls.
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced, [&](CAnalyticSurface& e) { return e.SetEdgeLineType(lineType); },
      [&] {
        TraceLine("%s::SetEdgeLineType\n", cls);
        // The label repeats the method name, where colour, visibility and layer print a property
        // name. Line type 3 gives "SetEdgeLineType: 3", so a search of the log for the method name
        // finds two lines for one traced call.
        TraceLine("SetEdgeLineType: %d\n", lineType);
      });
}

int EdgeLineThickness(const char* cls, const Slot& s, const int& thickness) {
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced, [&](CAnalyticSurface& e) { return e.SetEdgeLineThickness(thickness); },
      [&] {
        TraceLine("%s::SetEdgeLineThickness\n", cls);
        TraceLine("SetEdgeLineThickness: %d\n", thickness);
      });
}

// The material goes without trace lines.
int Material(const Slot& s, K7RMaterial* material) {
  // The entity is looked up directly, as there are no lines for ForwardAttribute to print. A slot
  // without a live surface gives kErrNoEntity. A null material is not caught here and reaches
  // SetMaterial as it is.
  CAnalyticSurface* surface = catv5::handles::LiveEntity<CAnalyticSurface>(s);
  return surface != nullptr ? surface->SetMaterial(material) : kErrNoEntity;
}

int Publication(const char* cls, const Slot& s, const char* name) {
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced,
      [&](CAnalyticSurface& e) {
        // The name is tested inside the entity lambda, so a refused name ends in
        // kErrPublicationName and SetPublication is not called. Moving the test ahead of
        // ForwardAttribute would give that code even when the slot has no surface to act on.
        return catv5::handles::PublicationNameRefused(name) ? kErrPublicationName : e.SetPublication(name);
      },
      [&] { TraceLine("%s::SetPublication - Pub Name : %s \n", cls, TraceText(name)); });
}

int SelectionSet(const char* cls, const Slot& s, const int& setId) {
  // The set id goes to the entity but is not printed; the trace line names the class and the
  // method alone.
  return ForwardAttribute<CAnalyticSurface>(
      s, Traced, [&](CAnalyticSurface& e) { return e.AddToSelectionSet(setId); },
      [&] { TraceLine("%s::AddToSelectionSet\n", cls); });
}

// These four strings open the trace lines of the attribute calls and are passed on by CreateEntity
// as well. Changing one changes the text of the log and not the class in use, which comes from the
// template arguments.
constexpr const char* kCylinder = "CK7RCylindricalSurface";
constexpr const char* kCone = "CK7RConicalSurface";
constexpr const char* kSphere = "CK7RSphericalSurface";
constexpr const char* kTorus = "CK7RToroidalSurface";

// Shared by the four CreateEntity traces, so that the two sweep lines keep the same labels and
// order in each.
void TraceSweep(double start, double end) {
  TraceReal("StartSweepAngle", start);
  TraceReal("EndSweepAngle", end);
}

// The flag prints as 1 or 0, so a standalone surface gives "FlagOfStandalone: 1". The name goes
// through TraceText before it meets %s, as in the publication trace.
void TraceTail(bool standalone, const char* name) {
  TraceLine("FlagOfStandalone: %d\n", standalone ? 1 : 0);
  TraceLine("EntityName: %s\n", TraceText(name));
}

// Cone, sphere and torus print their three axes through this. The cylinder has the two vectors of
// a plane instead and prints them itself.
void TraceAxes(const K7RVector& x, const K7RVector& y, const K7RVector& z) {
  TraceVector("XVector", x);
  TraceVector("YVector", y);
  TraceVector("ZVector", z);
}

}  // namespace

// ----- cylinder -----

CK7RCylindricalSurface::CK7RCylindricalSurface() = default;
// The slot is filled here, ahead of any CreateEntity call, with a surface bound to the given body.
// The default constructor skips this step.
CK7RCylindricalSurface::CK7RCylindricalSurface(void* partHandle, int bodyId)
    : m_slot(NewBoundSurface<CCylindricalSurface>(partHandle, bodyId)) {}
// Copying a handle copies the pointer to the slot and not the surface, so both handles act on one
// internal surface until one of them is given another slot.
CK7RCylindricalSurface::CK7RCylindricalSurface(const CK7RCylindricalSurface&) = default;
CK7RCylindricalSurface& CK7RCylindricalSurface::operator=(const CK7RCylindricalSurface&) = default;
CK7RCylindricalSurface::~CK7RCylindricalSurface() = default;

// The three lambdas hold what is particular to a cylinder; CreateThroughHandle decides when they
// run. They capture the parameters by reference, so they must have finished before this method
// returns. No angle, radius or length is tested here.
int CK7RCylindricalSurface::CreateEntity(const K7RPlane& axisPlane, double radius, double startSweepAngle,
                                         double endSweepAngle, double startLength, double endLength, bool standalone,
                                         const char* entityName) {
  auto trace = [&] {
    TraceVector("OriginOfPlane", axisPlane.origin);
    TraceVector("UVectorOfPlane", axisPlane.u);
    TraceVector("VVectorOfPlane", axisPlane.v);
    TraceReal("Radius", radius);
    TraceSweep(startSweepAngle, endSweepAngle);
    TraceReal("StartLength", startLength);
    TraceReal("EndLength", endLength);
    TraceTail(standalone, entityName);
  };
  // The name used here is the one CreateThroughHandle supplies, while the trace prints entityName
  // as the caller gave it. Keep the two apart: putting entityName here would bypass the name
  // chosen by the shared code.
  auto create = [&](CCylindricalSurface& s, const char* name) {
    return s.CreateEntity(axisPlane, radius, startSweepAngle, endSweepAngle, startLength, endLength, standalone, name);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* name) {
    // The five doubles from radius to endLength stand side by side, so the compiler cannot notice
    // a swap. Their order has to be kept in step with the creation call by hand.
    CLogFile::CylindricalSurface(axisPlane, radius, startSweepAngle, endSweepAngle, startLength, endLength, standalone,
                                 name, result, document);
  };
  // The braces carry the class name, the standalone choice and a flag that is false for cylinder
  // and cone but true for sphere and torus, so a copy of this call for another surface must not
  // take the flag over blindly. BodyOf is passed as a function and not called here.
  return CreateThroughHandle<CCylindricalSurface>(m_slot, {kCylinder, standalone, false}, trace, BodyOf, entityName,
                                                  create, journal);
}

// The attribute methods just add the class name to the shared wrappers above. A change in how an
// attribute is forwarded belongs in the wrapper, where it reaches the four classes together.
int CK7RCylindricalSurface::AddToSelectionSet(const int& setId) { return SelectionSet(kCylinder, m_slot, setId); }
int CK7RCylindricalSurface::SetColor(const K7RColor& color) { return Color(kCylinder, m_slot, color); }
int CK7RCylindricalSurface::SetEdgeLineThickness(const int& thickness) {
  return EdgeLineThickness(kCylinder, m_slot, thickness);
}
int CK7RCylindricalSurface::SetEdgeLineType(const int& lineType) { return EdgeLineType(kCylinder, m_slot, lineType); }
int CK7RCylindricalSurface::SetLayer(int layer, const char* layerName) {
  return Layer(kCylinder, m_slot, layer, layerName);
}
int CK7RCylindricalSurface::SetMaterial(K7RMaterial* material) { return Material(m_slot, material); }
int CK7RCylindricalSurface::SetPublication(const char* publicationName) {
  return Publication(kCylinder, m_slot, publicationName);
}
int CK7RCylindricalSurface::SetVisibility(K7RVisibility visibility) {
  return Visibility(kCylinder, m_slot, visibility);
}

// ----- cone -----

CK7RConicalSurface::CK7RConicalSurface() = default;
// The internal class named here must be the one CreateEntity names below, since both work on the
// same slot.
CK7RConicalSurface::CK7RConicalSurface(void* partHandle, int bodyId)
    : m_slot(NewBoundSurface<CConicalSurface>(partHandle, bodyId)) {}
CK7RConicalSurface::CK7RConicalSurface(const CK7RConicalSurface&) = default;
CK7RConicalSurface& CK7RConicalSurface::operator=(const CK7RConicalSurface&) = default;
CK7RConicalSurface::~CK7RConicalSurface() = default;

// The frame comes as an origin and three separate vectors. Nothing here tests that they have unit
// length or stand at right angles; they are handed on exactly as given.
int CK7RConicalSurface::CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                                     const K7RVector& zVector, double slantAngle, double radius, double startSweepAngle,
                                     double endSweepAngle, double startLength, double endLength, bool standalone,
                                     const char* entityName) {
  auto trace = [&] {
    TraceVector("Origin", origin);
    TraceAxes(xVector, yVector, zVector);
    TraceReal("SlantAngle", slantAngle);
    TraceReal("Radius", radius);
    TraceSweep(startSweepAngle, endSweepAngle);
    TraceReal("StartLength", startLength);
    TraceReal("EndLength", endLength);
    TraceTail(standalone, entityName);
  };
  auto create = [&](CConicalSurface& s, const char* name) {
    // Six doubles follow the vectors, with the slant angle before the radius. For a slant angle of
    // 0.5 and a radius of 10, a swapped pair would still compile and ask for a different cone.
    return s.CreateEntity(origin, xVector, yVector, zVector, slantAngle, radius, startSweepAngle, endSweepAngle,
                          startLength, endLength, standalone, name);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* name) {
    CLogFile::ConicalSurface(origin, xVector, yVector, zVector, slantAngle, radius, startSweepAngle, endSweepAngle,
                             startLength, endLength, standalone, name, result, document);
  };
  return CreateThroughHandle<CConicalSurface>(m_slot, {kCone, standalone, false}, trace, BodyOf, entityName, create,
                                              journal);
}

int CK7RConicalSurface::AddToSelectionSet(const int& setId) { return SelectionSet(kCone, m_slot, setId); }
int CK7RConicalSurface::SetColor(const K7RColor& color) { return Color(kCone, m_slot, color); }
int CK7RConicalSurface::SetEdgeLineThickness(const int& thickness) {
  return EdgeLineThickness(kCone, m_slot, thickness);
}
int CK7RConicalSurface::SetEdgeLineType(const int& lineType) { return EdgeLineType(kCone, m_slot, lineType); }
int CK7RConicalSurface::SetLayer(int layer, const char* layerName) { return Layer(kCone, m_slot, layer, layerName); }
int CK7RConicalSurface::SetMaterial(K7RMaterial* material) { return Material(m_slot, material); }
int CK7RConicalSurface::SetPublication(const char* publicationName) {
  return Publication(kCone, m_slot, publicationName);
}
int CK7RConicalSurface::SetVisibility(K7RVisibility visibility) { return Visibility(kCone, m_slot, visibility); }

// ----- sphere -----

CK7RSphericalSurface::CK7RSphericalSurface() = default;
CK7RSphericalSurface::CK7RSphericalSurface(void* partHandle, int bodyId)
    : m_slot(NewBoundSurface<CSphericalSurface>(partHandle, bodyId)) {}
CK7RSphericalSurface::CK7RSphericalSurface(const CK7RSphericalSurface&) = default;
CK7RSphericalSurface& CK7RSphericalSurface::operator=(const CK7RSphericalSurface&) = default;
CK7RSphericalSurface::~CK7RSphericalSurface() = default;

// The surface is limited by the angles startGenAngle and endGenAngle where cylinder and cone take
// two lengths. The sweep angles keep their place ahead of that pair, as in the other classes.
int CK7RSphericalSurface::CreateEntity(const K7RVector& center, const K7RVector& xVector, const K7RVector& yVector,
                                       const K7RVector& zVector, double radius, double startSweepAngle,
                                       double endSweepAngle, double startGenAngle, double endGenAngle, bool standalone,
                                       const char* entityName) {
  auto trace = [&] {
    TraceVector("Center", center);
    TraceAxes(xVector, yVector, zVector);
    TraceReal("Radius", radius);
    TraceSweep(startSweepAngle, endSweepAngle);
    TraceReal("StartGenAngle", startGenAngle);
    TraceReal("EndGenAngle", endGenAngle);
    TraceTail(standalone, entityName);
  };
  auto create = [&](CSphericalSurface& s, const char* name) {
    return s.CreateEntity(center, xVector, yVector, zVector, radius, startSweepAngle, endSweepAngle, startGenAngle,
                          endGenAngle, standalone, name);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* name) {
    CLogFile::SphericalSurface(center, xVector, yVector, zVector, radius, startSweepAngle, endSweepAngle, startGenAngle,
                               endGenAngle, standalone, name, result, document);
  };
  return CreateThroughHandle<CSphericalSurface>(m_slot, {kSphere, standalone, true}, trace, BodyOf, entityName, create,
                                                journal);
}

int CK7RSphericalSurface::AddToSelectionSet(const int& setId) { return SelectionSet(kSphere, m_slot, setId); }
int CK7RSphericalSurface::SetColor(const K7RColor& color) { return Color(kSphere, m_slot, color); }
int CK7RSphericalSurface::SetEdgeLineThickness(const int& thickness) {
  return EdgeLineThickness(kSphere, m_slot, thickness);
}
int CK7RSphericalSurface::SetEdgeLineType(const int& lineType) { return EdgeLineType(kSphere, m_slot, lineType); }
int CK7RSphericalSurface::SetLayer(int layer, const char* layerName) {
  return Layer(kSphere, m_slot, layer, layerName);
}
int CK7RSphericalSurface::SetMaterial(K7RMaterial* material) { return Material(m_slot, material); }
int CK7RSphericalSurface::SetPublication(const char* publicationName) {
  return Publication(kSphere, m_slot, publicationName);
}
int CK7RSphericalSurface::SetVisibility(K7RVisibility visibility) { return Visibility(kSphere, m_slot, visibility); }

// ----- torus -----

CK7RToroidalSurface::CK7RToroidalSurface() = default;
CK7RToroidalSurface::CK7RToroidalSurface(void* partHandle, int bodyId)
    : m_slot(NewBoundSurface<CToroidalSurface>(partHandle, bodyId)) {}
CK7RToroidalSurface::CK7RToroidalSurface(const CK7RToroidalSurface&) = default;
CK7RToroidalSurface& CK7RToroidalSurface::operator=(const CK7RToroidalSurface&) = default;
CK7RToroidalSurface::~CK7RToroidalSurface() = default;

// There are two radii here, and radius comes before genRadius in the parameters, the trace, the
// creation and the record alike.
int CK7RToroidalSurface::CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                                      const K7RVector& zVector, double radius, double genRadius, double startSweepAngle,
                                      double endSweepAngle, double startGenAngle, double endGenAngle, bool standalone,
                                      const char* entityName, bool corePart) {
  // The core-part flag is not traced.
  auto trace = [&] {
    TraceVector("Origin", origin);
    TraceAxes(xVector, yVector, zVector);
    TraceReal("Radius", radius);
    TraceReal("GenRadius", genRadius);
    TraceSweep(startSweepAngle, endSweepAngle);
    TraceReal("StartGenAngle", startGenAngle);
    TraceReal("EndGenAngle", endGenAngle);
    TraceTail(standalone, entityName);
  };
  auto create = [&](CToroidalSurface& s, const char* name) {
    return s.CreateEntity(origin, xVector, yVector, zVector, radius, genRadius, startSweepAngle, endSweepAngle,
                          startGenAngle, endGenAngle, standalone, name, corePart);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* name) {
    // In the record corePart sits between the name and the result, whereas the creation call has
    // it last. A bool and an int convert into each other silently, so a wrong order of corePart
    // and result could compile unnoticed.
    CLogFile::ToroidalSurface(origin, xVector, yVector, zVector, radius, genRadius, startSweepAngle, endSweepAngle,
                              startGenAngle, endGenAngle, standalone, name, corePart, result, document);
  };
  return CreateThroughHandle<CToroidalSurface>(m_slot, {kTorus, standalone, true}, trace, BodyOf, entityName, create,
                                               journal);
}

int CK7RToroidalSurface::AddToSelectionSet(const int& setId) { return SelectionSet(kTorus, m_slot, setId); }
int CK7RToroidalSurface::SetColor(const K7RColor& color) { return Color(kTorus, m_slot, color); }
int CK7RToroidalSurface::SetEdgeLineThickness(const int& thickness) {
  return EdgeLineThickness(kTorus, m_slot, thickness);
}
int CK7RToroidalSurface::SetEdgeLineType(const int& lineType) { return EdgeLineType(kTorus, m_slot, lineType); }
int CK7RToroidalSurface::SetLayer(int layer, const char* layerName) { return Layer(kTorus, m_slot, layer, layerName); }
int CK7RToroidalSurface::SetMaterial(K7RMaterial* material) { return Material(m_slot, material); }
int CK7RToroidalSurface::SetPublication(const char* publicationName) {
  return Publication(kTorus, m_slot, publicationName);
}
int CK7RToroidalSurface::SetVisibility(K7RVisibility visibility) { return Visibility(kTorus, m_slot, visibility); }
