// Cylindrical, conical, spherical and toroidal surfaces: supports of B-rep faces,
// one geometry object each, written with the next body.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/brep/BRepEntity.h"

class CCatiaV5File;
class CK7RCATPart;
class CSheetBody;
class K7RMaterial;

// Angles in radians.
struct CylinderData {
  K7RPlane plane;
  double radius = 0.0;
  // The u range as arc lengths: radius times the start and end sweep angles.
  double uStart = 0.0;
  double uEnd = 0.0;
  // A standalone surface's name, the name of its sheet body.
  std::optional<std::string> name;
};

struct ConeData {
  K7RVector origin, xVector, yVector, zVector;
  // Half the opening: pi/2 minus the slant angle.
  double halfAngle = 0.0;
  double radius = 0.0;
  double startLength = 0.0, endLength = 0.0;
  double startSweepAngle = 0.0, endSweepAngle = 0.0;
  // A standalone surface's name, the name of its sheet body.
  std::optional<std::string> name;
};

struct SphereData {
  K7RVector center;
  // The axes times the radius.
  K7RVector xVector, yVector, zVector;
  double radius = 0.0;
  double startSweepAngle = 0.0, endSweepAngle = 0.0;
  double startGenAngle = 0.0, endGenAngle = 0.0;
  // A standalone surface's name, the name of its sheet body.
  std::optional<std::string> name;
};

struct TorusData {
  K7RVector origin, xVector, yVector, zVector;
  double radius = 0.0, genRadius = 0.0;
  double startSweepAngle = 0.0, endSweepAngle = 0.0;
  double uMin = 0.0, uMax = 0.0;
  double startGenAngle = 0.0, endGenAngle = 0.0;
  double vMin = 0.0, vMax = 0.0;
  double radiusCopy = 0.0, genRadiusCopy = 0.0;
  double tail = 0.0;
  // A standalone surface's name, the name of its sheet body.
  std::optional<std::string> name;
};

// What the four classes share: the work-part or handle style, the holding body,
// the layout of their one object and the attribute calls, which act on the
// sheet body of a standalone surface.
class CAnalyticSurface : public CBRepEntity {
public:
  ~CAnalyticSurface() override;

  // Handle style: the document and the body given to the handle.
  void BindToBody(CCatiaV5File* document, int bodyId);

  // Attributes act on the sheet body registered under the geometry id: its result,
  // or -1 when none is (a surface that is not standalone). AddToSelectionSet first
  // refuses a set id outside 1..count with -8102.
  int SetColor(const K7RColor& colour);
  int SetEdgeLineThickness(const int& thickness);
  int SetEdgeLineType(const int& lineType);
  int SetLayer(int layer, const char* name);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);
  int AddToSelectionSet(const int& setId);

  int m_bodyId = 0;
  // The part handle that bound the surface (handle style): its entity factory
  // makes the handles of a standalone surface's sheet body.
  CK7RCATPart* m_partHandle = nullptr;
  // 1 work-part style, 0 created through a part handle.
  std::uint8_t m_styleFlag = 1;
  // Set and tested only by the exported handle.
  std::uint8_t m_created = 0;

protected:
  CAnalyticSurface(int typeCode, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10);

  // Steps after the checks and the stored data: the holding body (a
  // standalone surface of the work-part style first leaves a part body for a
  // new geometrical set), Build and the registry; the surface id.
  int Register(bool standalone);
  // The last step of a support surface: its id becomes the first pending
  // surface when none is.
  int RecordPending(int result);
  // The steps after the checks and the stored data: Register, then a surface
  // that is not standalone becomes pending (RecordPending); a standalone one
  // keeps the name given and builds its sheet body (build(), whose result it is).
  template <typename BuildSheet>
  int Complete(bool standalone, const char* entityName, std::optional<std::string>& name, BuildSheet&& build) {
    const int id = Register(standalone);
    if (!standalone) return RecordPending(id);
    if (entityName != nullptr) name = entityName;
    return build();
  }
  // A standalone surface: its name copy and, after Register, whether its
  // sheet body is built by its own handles (work-part style) or by the part
  // handle's factory; the sheet body's id is then its geometry id.
  bool BuildsThroughPartHandle() const { return m_styleFlag == 0 && m_partHandle != nullptr; }
  // Around a sheet-body construction: the nested calls write no journal
  // records, and no shell-build start is recorded while it runs, so that a
  // refused build inside it takes back none of the entities made before it
  // (this surface among them). The end clears the internal-construction flag
  // and the build start (the sheet body is written and stays), stores the
  // result as the geometry id and returns it.
  void BeginConstruction();
  int EndConstruction(int result);
  // Three tags, the middle one for the object; a compact 0 written up to index 10.
  int Build() override;
  bool KeepsDataOnRequest() const override { return true; }
  // The compact 0 before the fields, up to index 10.
  void EmitLead(RecordSink& sink) const;

private:
  CSheetBody* OwningSheet() const;

  std::uint16_t m_typeWordUpToR9;
  std::uint16_t m_typeWordFromR10;
};

// An analytic surface and its data block, held from construction until written.
template <typename SurfaceData>
class CAnalyticSurfaceWith : public CAnalyticSurface {
public:
  bool HasData() const override { return m_data != nullptr; }
  const SurfaceData* GetSurfaceData() const { return m_data.get(); }

protected:
  CAnalyticSurfaceWith(int typeCode, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10)
      : CAnalyticSurface(typeCode, typeWordUpToR9, typeWordFromR10), m_data(std::make_unique<SurfaceData>()) {}
  void ReleaseData() override { m_data.reset(); }

  std::unique_ptr<SurfaceData> m_data;
};

class CCylindricalSurface : public CAnalyticSurfaceWith<CylinderData> {
public:
  CCylindricalSurface();
  ~CCylindricalSurface() override;
  // The surface id, or for a standalone surface its sheet body's id (or the
  // sheet body's code); -5024 for invalid arguments, -1 without a part.
  int CreateEntity(const K7RPlane& plane, double radius, double startSweepAngle, double endSweepAngle,
                   double startLength, double endLength, bool standalone, const char* entityName);

  // The one-face sheet body of a standalone cylinder; its lengths are not kept
  // in the data block. Work-part style (old topology method) and handle style.
  int BuildSheetBody(double startLength, double endLength);
  int BuildSheetBodyInPart(double startLength, double endLength);

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};

class CConicalSurface : public CAnalyticSurfaceWith<ConeData> {
public:
  CConicalSurface();
  ~CConicalSurface() override;
  // The surface id (the sheet body's result when standalone), -5025, or -1 (no part).
  int CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double slantAngle, double radius, double startSweepAngle,
                   double endSweepAngle, double startLength, double endLength, bool standalone,
                   const char* entityName);

  // The one-face sheet body of a standalone cone: work-part style, handle
  // style, and the three-sided face of a cone up to its apex (either style).
  int BuildSheetBody();
  int BuildSheetBodyInPart();
  int BuildApexSheetBody();

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};

class CSphericalSurface : public CAnalyticSurfaceWith<SphereData> {
public:
  CSphericalSurface();
  ~CSphericalSurface() override;
  // The surface id (the sheet body's result when standalone), -5026, or -1 (no part).
  int CreateEntity(const K7RVector& center, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double radius, double startSweepAngle, double endSweepAngle,
                   double startGenAngle, double endGenAngle, bool standalone, const char* entityName);

  // The one-face sheet body of a standalone sphere (work-part, handle style).
  int BuildSheetBody();
  int BuildSheetBodyInPart();

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};

class CToroidalSurface : public CAnalyticSurfaceWith<TorusData> {
public:
  CToroidalSurface();
  ~CToroidalSurface() override;
  // The surface id (the sheet body's result when standalone), -5027, or -1
  // (no part). `corePart` picks the
  // inner v range of a torus whose generating circle crosses its axis.
  int CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double radius, double genRadius, double startSweepAngle,
                   double endSweepAngle, double startGenAngle, double endGenAngle, bool standalone,
                   const char* entityName, bool corePart);

  // The one-face sheet body of a standalone torus (work-part, handle style).
  int BuildSheetBody();
  int BuildSheetBodyInPart();

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
};
