// The implementation classes of the cloud entities: point lists, scans and
// grids read from their element records, and the sets of scans and grids.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Clouds.h"

struct CgmElementEntry;

// The decoded record (401, 402 or 403) behind an item list, taken at
// construction; null for a missing record or another type.
struct CC5CloudItemData {
  std::int32_t count = 0;
  const CgmElementEntry* items = nullptr;
  const double* box = nullptr;
  const void* record = nullptr;
};

template <class Base>
class CC5CloudItemsInside : public Base {
public:
  CC5CloudItemsInside(std::int32_t recordIndex, CC5Entity* owner, int type);
  ~CC5CloudItemsInside() override { m_data = CC5CloudItemData(); }
  int GetColor(int rgb[3], int* found) override { return GetVisualColor(rgb, found); }
  int GetVisualColor(int rgb[3], int* found) override;
  int GetItemCount(int* count) const override;
  int GetItemPointNumber(int i, std::int32_t* out) const override;
  int GetItemPoint(int i, double out[3]) const override;
  int GetBoundingBox(double box[6]) const override;
  int GetItemFlag0(int i, unsigned char* out) const override { return Flag(i, 0, out); }
  int GetItemFlag1(int i, unsigned char* out) const override { return Flag(i, 1, out); }
  int GetItemFlag3(int i, unsigned char* out) const override { return Flag(i, 3, out); }
  int GetItemFlag4(int i, unsigned char* out) const { return Flag(i, 4, out); }
  int GetItemColor(int i, unsigned char out[4]) const override;
  int GetItemSymbol(int i, unsigned char* out) const override;
  int GetItemLabel(int i, char** out) const override;

protected:
  // 0 without data, 3 for a bad index, else 1.
  int Check(int i) const;
  int Flag(int i, int bit, unsigned char* out) const;
  CC5CloudItemData m_data;
};

class CC5CloudOfPointsInside : public CC5CloudItemsInside<CC5CloudOfPoints> {
public:
  CC5CloudOfPointsInside(std::int32_t recordIndex, CC5Entity* owner)
      : CC5CloudItemsInside(recordIndex, owner, kCC5CloudOfPointsType) {}
  int GetType() const override { return kCC5CloudOfPointsType; }
};

class CC5CloudScanInside : public CC5CloudItemsInside<CC5CloudScan> {
public:
  CC5CloudScanInside(std::int32_t recordIndex, CC5Entity* owner)
      : CC5CloudItemsInside(recordIndex, owner, kCC5CloudScanType) {}
  int GetType() const override { return kCC5CloudScanType; }
  int HasVectors(unsigned char* out) const override;
  int GetVectors(double out[9]) const override;
  int IsStatus2Set(unsigned char* out) const override;
  int IsStatus0Set(unsigned char* out) const override;
};

class CC5CloudGridInside : public CC5CloudItemsInside<CC5CloudGrid> {
public:
  CC5CloudGridInside(std::int32_t recordIndex, CC5Entity* owner)
      : CC5CloudItemsInside(recordIndex, owner, kCC5CloudGridType) {}
  int GetType() const override { return kCC5CloudGridType; }
  int HasVectors(unsigned char* out) const override;
  int GetVectors(double out[12]) const override;
  int GetGridSize(int* perRow, int* rows) const override;
};

template <class Base, int Type, int MemberType>
class CC5CloudSetInside : public Base {
public:
  CC5CloudSetInside(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  int GetType() const override { return Type; }
  int Traverse() override;
  int GetMemberCount(int* count) const override;
  CC5Entity* GetMember(int i) override;
  int GetBoundingBox(double box[6]) const override;

private:
  CC5PartInside* m_part;
};

using CC5CloudSetOfScansInside = CC5CloudSetInside<CC5CloudSetOfScans, kCC5CloudSetOfScansType, kCC5CloudScanType>;
using CC5CloudSetOfGridsInside = CC5CloudSetInside<CC5CloudSetOfGrids, kCC5CloudSetOfGridsType, kCC5CloudGridType>;

// The cloud body entity for a listed cloud-body record with no owner, its
// see-body flag from the record; null for another record.
CC5CloudBody* CC5CreateCloudBody(std::int32_t recordIndex, CC5PartInside* document);

// ln(x + sqrt(x^2 - 1)).
double MathComputeAcosh(double x);
