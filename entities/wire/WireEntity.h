// Frame of the wireframe entities (points, lines, circles, curves, axes,
// clouds): each is a feature of the part as well as geometry. Creating one
// builds its spec object, lays out its geometry objects and its object record,
// registers it and writes both at once; it never enters the write queue.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "entities/GeometryEntity.h"
#include "part/BRepMap.h"
#include "part/CatV5Part.h"

class K7RDrwDatumElement;
class K7RDrwDatumTarget;
class K7RDrwFlagNote;
class K7RDrwGeometricalTolerance;
class K7RDrwRoughness;
class K7RDrwText;

// Type codes of the wireframe entity classes.
enum WireTypeCode : int {
  kTypePoint = 1,
  kTypeLine = 2,
  kTypeCircle = 3,
  kTypeBSpline = 4,
  kTypeAxisSystem = 35,
  kTypeAxisVector = 36,
  kTypeCloudOfPoints = 37,
  kTypeCloudMesh = 38,
  kTypeAxisLine = 44,
  kTypeAxisDirection = 45,
  kTypeCompositeCurve = 47,
  kTypeEllipse = 48,
};

// The current document is not a CATPart (or there is none).
inline constexpr int kErrWireNoPart = -1;

// What a class gives the generative-shape feature emitter.
struct WireFeatureClass {
  const char* typeName;         // "GSMPoint"
  const char* baseName;         // "Point.", followed by the instance counter
  const char* shortDescriptor;  // up to release index 12 ("88" follows below 11)
  const char* longDescriptor;   // from release index 13
  std::uint8_t headerFlags;
  int classKey;                 // class-slot key before release index 8
  CCatV5Part::WireCounter counter;
};

// The class bytes of every wireframe object record.
inline constexpr const char* kWireRecordClass = "3FD9634160C00700";

// Which attribute set a generative-shape feature carries: "Type"/"TypeObject"
// with a configuration object, or the "GSMMonoDim" set ("_AlgorithmConfiguration"
// header attribute, no configuration object, "FromArtToShape" at every release).
enum class WireFeatureForm : std::uint8_t { TypeObject, MonoDim };

class CWireEntity : public CGeometryEntity {
public:
  // Document and part are the session's current work part; work-part flag 1.
  explicit CWireEntity(int typeCode);
  ~CWireEntity() override;

  // Binds the entity to a part and a body of a handle (handle style): no body
  // is created for it; the work-part flag is cleared unless keepWorkPartFlag.
  void BindToBody(CCatiaV5File* document, int bodyId, bool keepWorkPartFlag);

  // The object record to "mfb1" and its sub-records to "mfb2", once.
  int WriteObjectRecord() override;
  char* GetGeometryIdText() override;
  char* GetSpecIdText() override;

  int BodyId() const { return m_bodyId; }
  const BRepScopeRecord& ObjectRecord() const { return m_objectRecord; }
  // The entity's reference-geometry block i (0 to 2): six doubles, or null.
  const std::array<double, 6>* ReferenceGeometry(int i) const;

  // Graphic attributes, each given once; they rewrite the feature's visual
  // properties ("VPPoint", "VPLine", "VPMesh", "VPGlobal"), found by name.
  int SetColor(const K7RColor& colour);
  // Curves and the axis system: line type 1..7, thickness 1..55.
  int SetCurveLineType(const int& lineType);
  int SetCurveLineThickness(const int& thickness);
  // Cloud mesh: transparency 0..255, stored as opacity 255 - t.
  int SetTransparency(const int& transparency);
  int SetLayer(int layer, const char* layerName);
  int SetVisibility(K7RVisibility visibility);
  // Curves: applies a material once (its group is written by the part's
  // material writer); the kinds a release lacks are refused with -6101.
  int SetMaterial(K7RMaterial* material);
  // Publishes the whole feature once, under a name no other publication has.
  int SetPublication(const char* name);
  // Makes the feature a member of selection set 1..count, once per set.
  int AddToSelectionSet(const int& setId);
  // A 3D annotation on the created entity (WireAnnotations.cpp), written at
  // once: the running annotation number, the intake's code, or -1 (an entity
  // not created, or a kind without its writer on geometry).
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);

  std::uint8_t m_transparencySet = 0;
  std::uint8_t m_materialSet = 0;
  std::uint8_t m_lineTypeSet = 0;
  std::uint8_t m_thicknessSet = 0;
  std::uint8_t m_workPartFlag = 1;
  std::uint8_t m_createdFlag = 0;

protected:
  // The steps every CreateEntity shares after storing its data: the body step
  // (work-part style), Build, registration, geometry and object record; the
  // geometry id, or kErrWireNoPart with nothing built.
  int CreateAndWrite();

  // The generative-shape feature ("Type"/"TypeObject" form) with its
  // configuration object; the feature's object id.
  int EmitGenerativeShapeFeature(const WireFeatureClass& type, const std::optional<std::string>& userName,
                                 WireFeatureForm form = WireFeatureForm::TypeObject);
  // The feature name of a new feature of the class: the user name, a "_n" form
  // of a name used before, or the base name and the instance number; entered
  // into the document's feature names.
  std::string FeatureName(const WireFeatureClass& type, int instance, const std::optional<std::string>& userName);

  // The object-record values: a record number from the part's counter and one
  // sub-record per node (its text hex, empty when the class sets none, and the
  // geometry object it stands for); classes other than the point and the line
  // give their own class bytes.
  void InitObjectRecord(std::vector<BRepNodeRecord> nodes, const char* classHex = kWireRecordClass);
  // After InitObjectRecord: the record's flag byte is set from release index 2
  // on with no upper bound (the composite curve's record).
  void SetObjectRecordFlagUnbounded();
  // After InitObjectRecord: the record's flag byte is 0 at every release index
  // (the axis system's record).
  void SetObjectRecordFlagCleared();

  void SetReferenceGeometry(int i, const std::array<double, 6>& values);

  // The feature joins its body's feature list and takes the body's show flag.
  void JoinBodyFeatureList(int objectId);
  // Bound to a handle's body: the body id was given, not taken from the part.
  bool BoundToBody() const { return m_bound; }

  int m_bodyId = 0;

private:
  // A new geometrical set when the current body is a part body (or none), made current.
  void TakeCurrentBody();

  std::array<std::unique_ptr<std::array<double, 6>>, 3> m_referenceGeometry;
  BRepScopeRecord m_objectRecord;
  bool m_objectRecordPending = false;
  // Bound to a handle's body: the body step is skipped.
  bool m_bound = false;
};
