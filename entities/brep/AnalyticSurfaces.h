// Cylindrical, conical, spherical and toroidal surfaces: supports of B-rep faces,
// one geometry object each, written with the next body.
#pragma once

#include <cstdint>
#include <memory>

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
};

struct ConeData {
  K7RVector origin, xVector, yVector, zVector;
  // Half the opening: pi/2 minus the slant angle.
  double halfAngle = 0.0;
  double radius = 0.0;
  double startLength = 0.0, endLength = 0.0;
  double startSweepAngle = 0.0, endSweepAngle = 0.0;
};

struct SphereData {
  K7RVector center;
  // The axes times the radius.
  K7RVector xVector, yVector, zVector;
  double radius = 0.0;
  double startSweepAngle = 0.0, endSweepAngle = 0.0;
  double startGenAngle = 0.0, endGenAngle = 0.0;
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

  // Steps after the checks and the stored data of a surface that is not
  // standalone: the holding body, Build and the registry, the first pending
  // surface; the surface id.
  int Finish();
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

class CCylindricalSurface : public CAnalyticSurface {
public:
  CCylindricalSurface();
  ~CCylindricalSurface() override;
  // The surface id, -5024 for invalid arguments, -1 without a part or for a
  // standalone surface.
  int CreateEntity(const K7RPlane& plane, double radius, double startSweepAngle, double endSweepAngle,
                   double startLength, double endLength, bool standalone, const char* entityName);
  bool HasData() const override { return m_data != nullptr; }
  const CylinderData* GetSurfaceData() const { return m_data.get(); }

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  std::unique_ptr<CylinderData> m_data;
};

class CConicalSurface : public CAnalyticSurface {
public:
  CConicalSurface();
  ~CConicalSurface() override;
  // The surface id, -5025, or -1 (no part, standalone).
  int CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double slantAngle, double radius, double startSweepAngle,
                   double endSweepAngle, double startLength, double endLength, bool standalone,
                   const char* entityName);
  bool HasData() const override { return m_data != nullptr; }
  const ConeData* GetSurfaceData() const { return m_data.get(); }

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  std::unique_ptr<ConeData> m_data;
};

class CSphericalSurface : public CAnalyticSurface {
public:
  CSphericalSurface();
  ~CSphericalSurface() override;
  // The surface id, -5026, or -1 (no part, standalone).
  int CreateEntity(const K7RVector& center, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double radius, double startSweepAngle, double endSweepAngle,
                   double startGenAngle, double endGenAngle, bool standalone, const char* entityName);
  bool HasData() const override { return m_data != nullptr; }
  const SphereData* GetSurfaceData() const { return m_data.get(); }

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  std::unique_ptr<SphereData> m_data;
};

class CToroidalSurface : public CAnalyticSurface {
public:
  CToroidalSurface();
  ~CToroidalSurface() override;
  // The surface id, -5027, or -1 (no part, standalone). `corePart` picks the
  // inner v range of a torus whose generating circle crosses its axis.
  int CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double radius, double genRadius, double startSweepAngle,
                   double endSweepAngle, double startGenAngle, double endGenAngle, bool standalone,
                   const char* entityName, bool corePart);
  bool HasData() const override { return m_data != nullptr; }
  const TorusData* GetSurfaceData() const { return m_data.get(); }

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  std::unique_ptr<TorusData> m_data;
};
