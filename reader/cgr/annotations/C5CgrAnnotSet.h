// The view planes, annotations and set the CGR annotation reader fills.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CGRAnnotationSet.h"
#include "reader/cgr/annotations/C5CgrAnnotReps.h"

class CC5CGRViewPlaneInside : public CC5CGRViewPlane {
public:
  CC5CGRViewPlaneInside() = default;
  CC5CGRViewPlaneInside(const CC5CGRViewPlaneInside&) = delete;
  CC5CGRViewPlaneInside& operator=(const CC5CGRViewPlaneInside&) = delete;
  ~CC5CGRViewPlaneInside() override;
  bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const override;
  bool GetPlaneMatrices(CC5CGRMatrix** first, CC5CGRMatrix** second) const override;
  bool GetFramePolygon(CC5CGRGraphicPrimitive** primitive) const override;
  bool GetAxisLine(CC5CGRGraphicPrimitive** primitive, int& axis) const override;
  bool GetAxisArrow(CC5CGRGraphicPrimitive** primitive, int& axis) const override;
  bool GetName(const char** name) const override;
  bool GetAnnotationList(int* count, const std::int32_t** indices) const override;
  // The view takes the rep (new), the name (malloc) and the array (malloc).
  void SetRep(CC5CGRReps* rep);
  void SetName(char* name);
  void SetAnnotationList(int count, std::int32_t* indices);
  const CC5CGRReps* GetRep() const { return m_rep; }

private:
  // The custom rep of an axis (0 to 2) with exactly two primitives; null.
  const CC5CGR2DCustomRepInside* AxisRep(int axis) const;

  CC5CGRReps* m_rep = nullptr;
  char* m_name = nullptr;
  std::int32_t m_count = 0;
  std::int32_t* m_indices = nullptr;
};

class CC5CGRAnnotationInside : public CC5CGRAnnotation {
public:
  CC5CGRAnnotationInside() = default;
  CC5CGRAnnotationInside(const CC5CGRAnnotationInside&) = delete;
  CC5CGRAnnotationInside& operator=(const CC5CGRAnnotationInside&) = delete;
  ~CC5CGRAnnotationInside() override;
  int GetType() const override { return m_type; }
  bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const override;
  bool GetMatrix(CC5CGRMatrix** matrix) const override;
  int GetPrimitiveCount() const override;
  bool GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const override;
  bool GetFrame(CC5CGRFrame** frame) const override;
  int GetLeaderCount() const override;
  bool GetLeader(CC5CGRLeader** leader, int& index) const override;
  bool GetName(const char** name) const override;
  bool GetFlag(std::uint8_t* flag) const;
  void SetType(int type) { m_type = type; }
  void SetName(char* name);
  void SetRep(CC5CGRReps* rep);
  const CC5CGRReps* GetRep() const { return m_rep; }

private:
  // The 2D bag of the leaders, or null.
  const CC5CGRReps* LeaderBag() const;

  std::int32_t m_type = 0;
  CC5CGRReps* m_rep = nullptr;
  char* m_name = nullptr;
};

class CC5CGRAnnotationSetInside : public CC5CGRAnnotationSet {
public:
  CC5CGRAnnotationSetInside() = default;
  CC5CGRAnnotationSetInside(const CC5CGRAnnotationSetInside&) = delete;
  CC5CGRAnnotationSetInside& operator=(const CC5CGRAnnotationSetInside&) = delete;
  ~CC5CGRAnnotationSetInside() override;
  const char* GetName() const override { return m_name; }
  int GetAnnotationCount() const override { return m_annotationCount; }
  bool GetAnnotation(CC5CGRAnnotation** annotation, int& index) const override;
  int GetViewCount() const override { return m_viewCount; }
  bool GetView(CC5CGRViewPlane** view, int& index) const override;
  // Copied.
  void SetName(const char* name);
  // The set takes the arrays (new[]) and their objects.
  void SetAnnotations(CC5CGRAnnotationInside** annotations, int count);
  void SetViews(CC5CGRViewPlaneInside** views, int count);
  // Removes the annotations of type 0 and renumbers the views' lists; throws
  // a new CC5Exception when a list cannot be allocated.
  void Compact();

private:
  char* m_name = nullptr;
  std::int32_t m_annotationCount = 0;
  CC5CGRAnnotationInside** m_annotations = nullptr;
  std::int32_t m_viewCount = 0;
  CC5CGRViewPlaneInside** m_views = nullptr;
};
