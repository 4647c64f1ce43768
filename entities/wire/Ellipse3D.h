// The ellipse entity: a "GSMMonoDim" feature, an elliptic arc of eleven or a
// whole ellipse of thirteen geometry objects, and its object record. Member
// ellipses of a composite curve only hold their data.
#pragma once

#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/ConicCurve3D.h"

class CCatV5Part;

struct EllipseData {
  K7RVector centre;
  K7RVector u;  // major-axis direction, unchanged
  K7RVector v;  // minor-axis direction, unchanged
  double a = 0.0;  // major radius
  double b = 0.0;  // minor radius
  double s = 0.0;  // start angle in radians times sqrt(a^2 + b^2)
  double e = 0.0;  // end angle likewise
  double scale = 1.0;
  std::optional<std::string> name;  // released once the geometry is written
};

class CEllipse3D : public CConicCurve3D {
public:
  CEllipse3D();
  // A member ellipse of a composite curve: its data only (nothing is checked,
  // built or written); journals itself when the document's journal is on.
  CEllipse3D(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b, double startAngle,
             double endAngle, CCatiaV5File* document, CCatV5Part* part);
  ~CEllipse3D() override;

  // Angles in degrees. Builds, registers and writes the ellipse; the geometry
  // id or the code of the first failing check (nothing stored), kErrWireNoPart
  // or kErrSecondCreation.
  int CreateEntity(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b,
                   double startAngle, double endAngle, const char* name);

  // The creation checks in their order: 0 when the arguments make an
  // ellipse, else the code of the first that fails (also for members of a
  // composite curve, which are checked as standalone ellipses).
  static int CheckArguments(const K7RVector& u, const K7RVector& v, double a, double b, double startAngle,
                            double endAngle);

  const EllipseData& GetData() const { return m_data; }
  bool IsFullEllipse() const { return m_fullEllipse != 0; }

  int Build() override;

  static constexpr int kErrStartAngle = -5030;
  static constexpr int kErrEndAngle = -5031;
  static constexpr int kErrRadii = -5032;
  static constexpr int kErrTooShort = -5033;
  static constexpr int kErrSecondCreation = -12003;


protected:
  void EmitCurveValues(RecordSink& sink) const override;
  catv5::wire::CurveTypeCode CurveType() const override;
  void ReleaseData() override;

private:
  void Fill(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b, double startAngle,
            double endAngle);

  EllipseData m_data;
  std::uint8_t m_fullEllipse = 0;
};
