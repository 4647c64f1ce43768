// Digitised data of a part: a cloud body (record 400) holds one point set
// with the coordinates of all its points and a list of clouds that refer to
// those points by number: clouds of points, scans, grids, meshes and sets of
// scans or grids. Every entity made here belongs to the caller. A point
// group's member with two or more children stands as the placeholder CC5Cloud.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Entity.h"

class CC5CloudPointSet;
struct CgmElementEntry;

inline constexpr int kCC5CloudBodyType = 400;
inline constexpr int kCC5CloudOfPointsType = 401;
inline constexpr int kCC5CloudScanType = 402;
inline constexpr int kCC5CloudGridType = 403;
inline constexpr int kCC5CloudMeshType = 404;
inline constexpr int kCC5CloudSetOfScansType = 405;
inline constexpr int kCC5CloudSetOfGridsType = 406;
inline constexpr int kCC5CloudPointSetType = 420;
inline constexpr int kCC5CloudPlaceholderType = 1180;

// Results of the item queries.
inline constexpr int kCC5CloudNoData = 0;
inline constexpr int kCC5CloudDone = 1;
inline constexpr int kCC5CloudBadIndex = 3;
inline constexpr int kCC5CloudBadPoint = 13;

class CATV5_API CC5Cloud : public CC5Entity {
public:
  CC5Cloud(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
  CC5Cloud() = default;
  int GetType() const override { return kCC5CloudPlaceholderType; }
  int Traverse() override { return 1; }
};

class CATV5_API CC5CloudBody : public CC5Entity {
public:
  CC5CloudBody(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5CloudBody(std::int32_t recordIndex, CC5Entity* owner);
  int GetType() const override { return kCC5CloudBodyType; }
  int Traverse() override;
  bool GetEdgeLineType(int* value) override { return One(value); }
  bool GetEdgeLineThickness(int* value) override { return One(value); }
  bool GetLineThickness(int* value) override { return One(value); }
  bool GetLineType(int* value) override { return One(value); }

  int GetCloudCount() const;
  // A new cloud entity for child i + 1, or null.
  CC5Entity* GetCloud(int i);
  // out = a new point set (null when child 0 is none): 1; 0 without children.
  virtual int GetPointSet(CC5CloudPointSet** out);
  // count = the points, out = a new array (malloc) of 3 doubles per point,
  // handed over when count >= 1: 1.
  virtual int GetPoints(int* count, double** out);
  // Point p (from 1): 13 for a bad number, else 1.
  virtual int GetPoint(int p, double out[3]);
  // The box of the active items' points, else the box stored in the record.
  void GetBoundingBox(double box[6]);

  static bool One(int* value) {
    *value = 1;
    return true;
  }

private:
  std::int32_t PointSetRecord() const;
};

class CATV5_API CC5CloudPointSet : public CC5Entity {
public:
  CC5CloudPointSet(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
  int GetType() const override { return kCC5CloudPointSetType; }
  int GetColor(int rgb[3], int* found) override;
  int GetVisualColor(int rgb[3], int* found) override;
  int GetLayer() override;
  int GetSeeBodyFlag() const override;
  bool GetEdgeLineType(int* value) override { return CC5CloudBody::One(value); }
  bool GetEdgeLineThickness(int* value) override { return CC5CloudBody::One(value); }
  bool GetLineThickness(int* value) override { return CC5CloudBody::One(value); }
  bool GetLineType(int* value) override { return CC5CloudBody::One(value); }

  // Point p (from 1) as floats: 0 written, -2 for a bad number.
  int GetPointF(int p, float out[3]) const;
  int GetPointCount() const;
  // The 16-bit flags of the owner's clouds of points, concatenated up to the
  // point count (new array, malloc): their number; 0x80000001 without such a
  // cloud, 0 without points.
  int GetFlags(std::int16_t** out) const;
  int GetFlagCount() const;
  // The item point numbers of the owner's clouds of points, concatenated
  // (new array of the total, malloc): the total; 0x80000001 without such a
  // cloud.
  int GetCloudItems(std::int32_t** out) const;
  // The items whose flag is 1 (new array, malloc): their number; 0x80000001
  // without a cloud of points, 0 without points.
  int GetActivePointNumbers(std::int32_t** out) const;
  bool HasMeshes() const;

private:
  std::int32_t OwnerRecord() const;
};

class CATV5_API CC5CloudMesh : public CC5Entity {
public:
  CC5CloudMesh(std::int32_t recordIndex, CC5Entity* owner) : CC5Entity(recordIndex, owner) {}
  int GetType() const override { return kCC5CloudMeshType; }
  int GetColor(int rgb[3], int* found) override;
  int GetVisualColor(int rgb[3], int* found) override;
  bool GetTransparency(int* value) override;
  int GetLayer() override;
  int GetSeeBodyFlag() const override;
  bool GetEdgeLineType(int* value) override { return CC5CloudBody::One(value); }
  bool GetEdgeLineThickness(int* value) override { return CC5CloudBody::One(value); }
  bool GetLineThickness(int* value) override { return CC5CloudBody::One(value); }
  bool GetLineType(int* value) override { return CC5CloudBody::One(value); }

  int GetVertexCount() const;
  int GetTriangleCount() const;
  // A new array (malloc) of the vertex point numbers: the vertex count.
  int GetVertices(std::int32_t** out) const;
  // The point numbers of triangle i's vertices: 1; 0 with zeros for a
  // triangle outside the list or a vertex position outside 1..vertex count.
  int GetTriangle(int i, std::int32_t out[3]) const;
  // Point p of the owner's point set as floats: 1, or 0 (nothing written).
  int GetPointF(int p, float out[3]) const;
};

// The item queries clouds of points, scans and grids share (i from 0):
// 0 without decoded data, 3 for an index outside the items.
class CATV5_API CC5CloudItems : public CC5Entity {
public:
  using CC5Entity::CC5Entity;
  virtual int GetItemCount(int* count) const = 0;
  virtual int GetItemPointNumber(int i, std::int32_t* out) const = 0;
  virtual int GetItemPoint(int i, double out[3]) const = 0;
  virtual int GetBoundingBox(double box[6]) const = 0;
  virtual int GetItemFlag0(int i, unsigned char* out) const = 0;
  virtual int GetItemFlag1(int i, unsigned char* out) const = 0;
  virtual int GetItemFlag3(int i, unsigned char* out) const = 0;
  virtual int GetItemColor(int i, unsigned char out[4]) const = 0;
  virtual int GetItemSymbol(int i, unsigned char* out) const = 0;
  virtual int GetItemLabel(int i, char** out) const = 0;
};

class CATV5_API CC5CloudOfPoints : public CC5CloudItems {
public:
  using CC5CloudItems::CC5CloudItems;
};

class CATV5_API CC5CloudScan : public CC5CloudItems {
public:
  using CC5CloudItems::CC5CloudItems;
  virtual int HasVectors(unsigned char* out) const = 0;
  // Three 3-vectors.
  virtual int GetVectors(double out[9]) const = 0;
  virtual int IsStatus2Set(unsigned char* out) const = 0;
  virtual int IsStatus0Set(unsigned char* out) const = 0;
};

class CATV5_API CC5CloudGrid : public CC5CloudItems {
public:
  using CC5CloudItems::CC5CloudItems;
  virtual int HasVectors(unsigned char* out) const = 0;
  // Four 3-vectors.
  virtual int GetVectors(double out[12]) const = 0;
  virtual int GetGridSize(int* perRow, int* rows) const = 0;
};

class CATV5_API CC5CloudSet : public CC5Entity {
public:
  using CC5Entity::CC5Entity;
  virtual int GetMemberCount(int* count) const = 0;
  // A new member entity for child i + 1, or null.
  virtual CC5Entity* GetMember(int i) = 0;
  virtual int GetBoundingBox(double box[6]) const = 0;
};

class CATV5_API CC5CloudSetOfScans : public CC5CloudSet {
public:
  using CC5CloudSet::CC5CloudSet;
};

class CATV5_API CC5CloudSetOfGrids : public CC5CloudSet {
public:
  using CC5CloudSet::CC5CloudSet;
};
