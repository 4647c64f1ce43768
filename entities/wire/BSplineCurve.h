// The B-spline curve entity: a "GSMMonoDim" feature, eleven geometry objects
// (the B-spline curve and the wire topology of one edge) and one object record
// with three sub-records. A member B-spline of a composite curve carries only
// its data block, which the composite curve writes as a segment.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/SingleEdgeCurve.h"

// Degree, knots with multiplicities, poles and optional weights.
struct BSplineData {
  int degree = 0;
  int knotCount = 0;
  std::vector<double> knots;
  std::vector<int> multiplicities;
  std::uint16_t rational = 0;
  // x, y, z of each pole copied, pole by pole.
  std::vector<double> poles;
  // One per pole copied, rational curves only.
  std::vector<double> weights;
  std::uint16_t firstSegment = 1;
  std::uint16_t lastSegment = 0;
  double startLocal = 0.0;
  // Length of the last knot span.
  double endLocal = 0.0;
  // Sum of the multiplicities - degree - 1.
  int poleCount = 0;
  std::optional<std::string> name;
};

// How the rational flag follows the multiplicities from release index 13: the
// standalone curve writes one byte (5 rational, 1 not), a composite segment
// the byte 8 and the 16-bit flag.
enum class BSplinePayloadForm : std::uint8_t { Standalone, Segment };

class CBSpline : public CSingleEdgeCurve {
public:
  CBSpline();
  // A member of a composite curve: fills the data block as CreateEntity does but
  // tests nothing and is never built, registered or written by itself; one
  // journal record when the document's journal is on. The caller checks the
  // counts (a single knot gives an end local parameter of 0.0).
  CBSpline(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
           const K7RVector* points, const double* weights, CCatiaV5File* document);
  ~CBSpline() override;

  // Tests, stores, builds, registers and writes the curve; the geometry id, or
  // kErrDegree, kErrKnotCount, kErrPointCount, kErrMultiplicities (nothing
  // stored), kErrWireNoPart, kErrSecondCreation.
  int CreateEntity(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                   const K7RVector* points, const double* weights, const char* name);

  // The data block; null once the geometry was written.
  const BSplineData* GetData() const { return m_data.get(); }

  int Build() override;

  // Tests shared with the composite curve's B-spline member, in check order:
  // degree, knot count (at least 2: the end local parameter reads the knot
  // before the last), point count, then the multiplicity sum and the end
  // multiplicities. 0 or the code.
  static int CheckInput(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                        const K7RVector* points);

  // The B-spline curve object's payload after its link count.
  static void EmitCurvePayload(const BSplineData& data, int releaseIndex, RecordSink& sink, BSplinePayloadForm form);

  static constexpr int kErrDegree = -5012;
  static constexpr int kErrKnotCount = -5013;
  static constexpr int kErrPointCount = -5014;
  static constexpr int kErrMultiplicities = -5020;
  static constexpr int kErrSecondCreation = -12003;

protected:
  void EmitCurve(RecordSink& sink) const override;
  void DomainRange(double& t0, double& t1) const override;
  CurvePoint StartPoint() const override;
  CurvePoint EndPoint() const override;
  void ReleaseData() override;

private:
  // Copies the input into the data block (counts already tested or taken as given).
  void Store(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
             const K7RVector* points, const double* weights);

  std::unique_ptr<BSplineData> m_data;
};
