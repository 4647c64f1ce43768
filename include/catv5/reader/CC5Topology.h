// The reader's topology above the curve: solids hold bodies, bodies skins,
// skins faces, faces loops, loops edges. Each entity stands for one record of
// the part's geometry table and makes its children on request, with itself as
// owner; the caller deletes what it receives.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Entity.h"

class CC5Loop;
class CC5Surface;
struct SegmentEndRecord;

inline constexpr int kCC5LoopType = 1190;
inline constexpr int kCC5SkinType = 1300;
inline constexpr int kCC5BodyType = 1310;
inline constexpr int kCC5SolidType = 1320;

// One face record (512): child 0 its support surface, children 1.. its loops.
class CATV5_API CC5Face : public CC5Entity {
public:
  CC5Face(std::int32_t recordIndex, CC5Entity* owner);
  CC5Face();
  // Releases what the feature context caches under the support record.
  ~CC5Face() override;

  int Traverse() override;
  int GetColor(int rgb[3], int* found) override;
  bool GetTransparency(int* value) override;
  int GetLayer() override;
  // The colour the feature tree gives the face, without the CGR.
  int GetVisualColor(int rgb[3], int* found) override;
  // A new surface entity on child 0 (the caller deletes it), or null.
  virtual CC5Surface* GetSurface() = 0;
  // The (u, v) box of loop 0, kept once computed; 1 when it is there.
  virtual int GetParameterBox(double* umin, double* umax, double* vmin, double* vmax);
  virtual double GetUStartParameter();
  virtual double GetUEndParameter();
  virtual double GetVStartParameter();
  virtual double GetVEndParameter();

  // Children minus the support; -1 for a missing record.
  int GetLoopCount() const;
  CC5Loop* GetLoop(int i);
  // A new array of GetLoopCount loops (operator new[]), null for a negative count.
  CC5Loop** GetLoops();
  int IsBounded();
  // 1 reversed, 0 not, -1 when the owner is no skin or does not list the face.
  int GetSkinOrientation();
  // The cell ids and the persistent identifier of the face's B-rep node come
  // from the attribution of faces to features, not read yet: both outputs
  // zeroed, false.
  bool GetCellIds(int* count, int** ids);
  bool GetPersistentID(CC5Object** id);

protected:
  // The support through the part's surface factory, with the face as owner.
  CC5Surface* MakeSurface(int surfaceType);

private:
  // The support surface the feature context keeps for the bound slots.
  CC5Surface* CachedSurface();
  // The colour and transparency from the producing feature (CC5EntColor).
  void GetSpecColor(int rgb[3], int* found);
  void GetSpecTransparency(int* value, int* found);

  double m_uMin = 1e38;
  double m_uMax = -1e38;
  double m_vMin = 1e38;
  double m_vMax = -1e38;
};

// The face class of one support-surface type: type id 1000 + that type.
template <int SurfaceType>
class CATV5_API CC5FaceOn : public CC5Face {
public:
  CC5FaceOn(std::int32_t recordIndex, CC5Entity* owner) : CC5Face(recordIndex, owner) {}
  CC5FaceOn() = default;
  int GetType() const override { return SurfaceType + 1000; }
  CC5Surface* GetSurface() override { return MakeSurface(SurfaceType); }
};

using CC5PlanarFace = CC5FaceOn<200>;
using CC5CylindricalFace = CC5FaceOn<201>;
using CC5ConicalFace = CC5FaceOn<202>;
using CC5SphericalFace = CC5FaceOn<203>;
using CC5ToricFace = CC5FaceOn<204>;
using CC5ExtrudeFace = CC5FaceOn<210>;
using CC5RevolveFace = CC5FaceOn<211>;
using CC5SweepFace = CC5FaceOn<212>;
using CC5ProcOffsetFace = CC5FaceOn<215>;
using CC5FilletCRFace = CC5FaceOn<216>;
using CC5BSplineFace = CC5FaceOn<231>;
using CC5FilletFace = CC5FaceOn<241>;
using CC5DraftFace = CC5FaceOn<242>;
using CC5RuleFace = CC5FaceOn<243>;
using CC5ChamferFace = CC5FaceOn<244>;
using CC5NonLinTrfFace = CC5FaceOn<245>;
using CC5LinTrfFace = CC5FaceOn<246>;
using CC5SpecFace = CC5FaceOn<251>;

class CATV5_API CC5OffsetFace : public CC5FaceOn<214> {
public:
  using CC5FaceOn<214>::CC5FaceOn;
  // The first support down the chain of offsets that is no offset surface,
  // with the summed distance; null when a surface cannot be made.
  CC5Surface* GetBaseSurface(double* offset);
};

// A loop record (521): for edge i, child 2i its curve and child 2i + 1 the edge.
class CATV5_API CC5Loop : public CC5Entity {
public:
  CC5Loop(std::int32_t recordIndex, CC5Entity* owner);
  CC5Loop();
  ~CC5Loop() override;

  int GetType() const override { return kCC5LoopType; }
  int Traverse() override;

  int GetEdgeCount() const;
  // A new curve segment through the part's factory, or null (no such edge,
  // or no class for its curve yet).
  CC5CurveSegment* GetEdge(int i);
  CC5CurveSegment** GetEdges();
  // 0 when the record query fails.
  int GetEdgeSense(int edgeRecord, int i) const;
  int GetCurveSense(int edgeRecord, int i) const;
  // One value per edge into out (GetEdgeCount of them); 1.
  int GetCurveSenses(int* out) const;
  int GetEdgeSenses(int* out) const;
  int IsSignNegative() const;
  int IsSecondSignNegative() const;
  // The union of the edges' (u, v) boxes; 1 with the presets (1e300 and
  // -1e300) for a loop without edges, 0 when an edge cannot be made.
  int GetParameterBox(double* umin, double* umax, double* vmin, double* vmax);
  // The end record of edge i, the records of all edges built on first use;
  // owned by the loop. Null when i is outside them or they cannot be built.
  SegmentEndRecord* GetEdgeEndRecord(int i);
  // 1 built (or already there), -1 when an edge's record cannot be computed.
  int BuildEdgeEndRecords();

private:
  SegmentEndRecord* m_records = nullptr;
  int m_recordCount = 0;
};

// A skin record (520): its children are faces.
class CATV5_API CC5Skin : public CC5Entity {
public:
  CC5Skin(std::int32_t recordIndex, CC5Entity* owner);
  CC5Skin();
  ~CC5Skin() override = default;

  int GetType() const override { return kCC5SkinType; }
  int Traverse() override;

  int GetFaceCount() const;
  // A new face of the class its support's type names, or null.
  CC5Face* GetFace(int i);
  CC5Face** GetFaces();
  // The children whose support type has no face class: their child indexes
  // and their first child's record type (0 when missing), as two new arrays
  // (malloc) of n entries; 0 and both null when there is none.
  int GetUnsupportedFaces(int** indexes, int** types) const;
  // 1 when the skin's word for the face is 0xFFFF, 0 when not, -1 when the
  // record is no skin or does not list the face.
  int GetFaceOrientation(int faceRecord) const;
  // The flag of every face in child order; out untouched unless the stored
  // count is positive and within the children. 1.
  int GetFaceOrientations(int* out) const;
  // 1 for the three reference planes of an axis system's surface group.
  int IsReferencePlaneSet();
  // For such a set: the origin and the x and y directions of face 0's plane
  // and the z direction (face 1's plane's v direction): 1; 0 for another
  // skin or when a face or its plane cannot be made.
  int GetAxisSystem(double origin[3], double x[3], double y[3], double z[3]);
};

// A body record: its children are skins.
class CATV5_API CC5Body : public CC5Entity {
public:
  CC5Body(std::int32_t recordIndex, CC5Entity* owner);
  CC5Body();
  ~CC5Body() override = default;

  int GetType() const override { return kCC5BodyType; }
  int Traverse() override;
  // The body colour (preset 210, 210, 255, found 0) and transparency (preset
  // 0) of the feature of the solid's group (the record two steps up the body
  // record's second index list), with specifications and graphic properties
  // read: 1 / true, found 1 when no channel is -1; 0 / false otherwise.
  int GetColor(int rgb[3], int* found) override;
  bool GetTransparency(int* value) override;

  int GetSkinCount() const;
  CC5Skin* GetSkin(int i);
  CC5Skin** GetSkins();
};

// A solid record (525): its children are bodies.
class CATV5_API CC5Solid : public CC5Entity {
public:
  CC5Solid(std::int32_t recordIndex, CC5Entity* owner);
  CC5Solid();
  ~CC5Solid() override = default;

  int GetType() const override { return kCC5SolidType; }
  int Traverse() override;

  int GetBodyCount() const;
  CC5Body* GetBody(int i);
  CC5Body** GetBodies();
  // A new identifier (the caller deletes it) from the feature context's
  // persistent-id paths, built on first use; false with null when the solid's
  // record has no path.
  bool GetPersistentID(CC5Object** id);
};
