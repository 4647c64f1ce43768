// The circle entity: a "GSMCircle" feature, an arc of eleven or a whole circle
// of thirteen geometry objects, and its object record. Member circles of a
// composite curve only hold their data.
#pragma once

#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/ConicCurve3D.h"

class CCatV5Part;
class K7RAxisLine;

struct CircleData {
  K7RVector centre;
  K7RVector u;  // the plane's directions, unchanged
  K7RVector v;
  double radius = 0.0;
  double s = 0.0;  // start angle as an arc length
  double e = 0.0;  // end angle as an arc length
  double scale = 1.0;
  std::optional<std::string> name;  // released once the geometry is written
};

class CCircle3D : public CConicCurve3D {
public:
  CCircle3D();
  // A member circle of a composite curve: its data only (nothing is checked,
  // built or written); journals itself when the document's journal is on.
  CCircle3D(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle, double endAngle,
            CCatiaV5File* document, CCatV5Part* part);
  ~CCircle3D() override;

  // Angles in degrees, either order. Builds, registers and writes the circle;
  // the geometry id, kErrCircleTooSmall (nothing stored), kErrWireNoPart or
  // kErrSecondCreation.
  int CreateEntity(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                   double endAngle, const char* name);

  // Creates an axis line through the centre (the circle must have been
  // created): along u x v (type 0), the unit reference direction (type 1 and
  // any other but 2) or their cross product (type 2); the axis line's entity
  // id, or kErrAxisDirection with nothing created when a non-zero type's
  // reference direction is zero, not finite or not perpendicular to u x v;
  // kErrWireNoPart before the circle is created.
  int SetAxisLine(const K7RAxisLine* axis, const char* name);

  const CircleData& GetData() const { return m_data; }
  bool IsFullCircle() const { return m_fullCircle != 0; }

  int Build() override;

  static constexpr int kErrCircleTooSmall = -5022;
  static constexpr int kErrSecondCreation = -12003;
  static constexpr int kErrAxisDirection = -5211;


protected:
  void EmitCurveValues(RecordSink& sink) const override;
  catv5::wire::CurveTypeCode CurveType() const override { return catv5::wire::kTypeCircleCurve; }
  bool CompactCurveHeader() const override;
  void ReleaseData() override;

private:
  // Centre, plane directions, radius and the angles as arc lengths.
  void Fill(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle, double endAngle);

  CircleData m_data;
  std::uint8_t m_fullCircle = 0;
};
