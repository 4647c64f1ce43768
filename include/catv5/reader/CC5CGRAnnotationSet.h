// The 3D annotations of a CGR as a client sees them: view planes and
// annotations that answer questions about their scene graphs by walking them
// along a fixed shape, and the set that owns both lists. The set belongs to
// the CGR document that read it; what the set, a view or an annotation hands
// out stays its own.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5CGRReps.h"

class CATV5_API CC5CGRViewPlane {
public:
  virtual bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const = 0;
  virtual bool GetPlaneMatrices(CC5CGRMatrix** first, CC5CGRMatrix** second) const = 0;
  virtual bool GetFramePolygon(CC5CGRGraphicPrimitive** primitive) const = 0;
  virtual bool GetAxisLine(CC5CGRGraphicPrimitive** primitive, int& axis) const = 0;
  virtual bool GetAxisArrow(CC5CGRGraphicPrimitive** primitive, int& axis) const = 0;
  virtual bool GetName(const char** name) const = 0;
  virtual bool GetAnnotationList(int* count, const std::int32_t** indices) const = 0;
  virtual ~CC5CGRViewPlane() = default;
};

class CATV5_API CC5CGRAnnotation {
public:
  virtual int GetType() const = 0;
  virtual bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const = 0;
  virtual bool GetMatrix(CC5CGRMatrix** matrix) const = 0;
  virtual int GetPrimitiveCount() const = 0;
  virtual bool GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const = 0;
  virtual bool GetFrame(CC5CGRFrame** frame) const = 0;
  virtual int GetLeaderCount() const = 0;
  virtual bool GetLeader(CC5CGRLeader** leader, int& index) const = 0;
  // Delivers the name (null when none) and answers false.
  virtual bool GetName(const char** name) const = 0;
  virtual ~CC5CGRAnnotation() = default;
};

class CATV5_API CC5CGRAnnotationSet {
public:
  virtual const char* GetName() const = 0;
  virtual int GetAnnotationCount() const = 0;
  virtual bool GetAnnotation(CC5CGRAnnotation** annotation, int& index) const = 0;
  virtual int GetViewCount() const = 0;
  virtual bool GetView(CC5CGRViewPlane** view, int& index) const = 0;
  virtual ~CC5CGRAnnotationSet() = default;
};
