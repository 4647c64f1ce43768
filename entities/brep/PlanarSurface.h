// Planar surfaces: the unbounded support plane of B-rep faces (type 14, one
// geometry object written with the next body), and the standalone named plane
// (type 20): a "GSMPlane" feature with its configuration and a one-face sheet
// body of its own, 33 geometry objects and a B-rep map scope written at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/brep/BRepEntity.h"
#include "part/BRepMap.h"

struct SpecObjectEntry;

struct PlaneData {
  CATV5_POOLED_BLOCK
  K7RVector origin;
  K7RVector uAxis;
  K7RVector vAxis;
  double uFactor = 0.0;
  double vFactor = 0.0;
  K7RLimit uLimits;
  K7RLimit vLimits;
};

class CPlanarSurface : public CBRepEntity {
public:
  CPlanarSurface();
  ~CPlanarSurface() override;

  // Handle style: the document and the body or geometrical set that holds the plane.
  void BindToBody(CCatiaV5File* document, int holdingBody);

  // The entity id (for a named plane the tag of its sheet body object), or -1
  // without a part (or, for a named plane, a part whose set-up planes are missing).
  int CreateEntity(const K7RVector& origin, const K7RVector& uAxis, const K7RVector& vAxis, double uFactor,
                   double vFactor, const K7RLimit& uLimits, const K7RLimit& vLimits, bool datumPlanFlag,
                   const char* entityName);
  int Build() override;
  // The named plane's scope and node records, once; nothing for a type-14 plane.
  int WriteObjectRecord() override;
  // Named plane: new 8-hex-digit texts of the ids; null for a type-14 plane.
  char* GetGeometryIdText() override;
  char* GetSpecIdText() override;
  bool HasData() const override { return m_data != nullptr; }

  // The data block; null once it was freed after writing.
  const PlaneData* GetSurfaceData() const { return m_data.get(); }

  // Attributes of a named plane; each can be given once. 0 or a negative code;
  // a type-14 plane is refused with -1 before any other check.
  int SetColor(const K7RColor& colour);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* name);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);
  int AddToSelectionSet(const int& setId);

  // The fields stand so that the plane packs without holes.
  std::uint8_t m_namedPlane = 0;
  std::uint8_t m_lineTypeSet = 0;
  std::uint8_t m_lineThicknessSet = 0;
  // 1: the holding body is the document's current body (work-part style).
  std::uint8_t m_useCurrentBody = 1;
  // Read and set only by the exported handle.
  std::uint8_t m_trace = 1;
  std::uint8_t m_created = 0;
  int m_holdingBody = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool KeepsDataOnRequest() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {200, 39}; }

private:
  // Build with the named plane's entity name (null: none given).
  int BuildPlane(const std::string* name);
  // The feature object and its configuration; the feature's object id, or 0.
  int BuildFeature(const std::string* name);
  void LayOutNamedPlane();
  void EmitPlane(RecordSink& sink) const;
  // Rebuilds "VPLine" from the colour, line type and thickness given so far.
  void PutLineProperty();
  // The named plane's feature object, or null.
  SpecObjectEntry* Feature() const;
  void Journal(const char* attribute, const std::string& body) const;

  // The tag skipped before the first object; object k has the tag m_baseTag + k.
  int m_baseTag = 0;
  std::unique_ptr<PlaneData> m_data;
  // What only a named plane has, in a block of its own: the plane of a face
  // (the usual one) takes no room for it.
  struct NamedParts {
    // Until its records are written.
    std::optional<BRepScopeRecord> scope;
    K7RColor lineColour{};
    // 1 to kMaxLineType and 1 to kMaxLineThickness once given.
    std::uint8_t lineType = 0;
    std::uint8_t lineThickness = 0;
  };
  std::unique_ptr<NamedParts> m_named;
  NamedParts& Named() {
    if (m_named == nullptr) m_named = std::make_unique<NamedParts>();
    return *m_named;
  }
};
