// Hermite records find the segment of a parameter by bisection when their
// knots never decrease, with the segment and local parameter the linear search
// gives, and fall back to the linear search for knots out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomRecords.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::geom::Out;
using test::geom::Table;

namespace {

// A level-21 cubic record through the knots (values and slopes 0).
Bytes Record(const std::vector<double>& knots) {
  Out o;
  o.U32(3).U32(0).U32(0).U32(static_cast<std::uint32_t>(knots.size())).U32(0);
  for (double t : knots) o.F64(t);
  for (std::size_t k = 0; k < knots.size(); ++k) o.U32(k == 0 || k + 1 == knots.size() ? 4 : 1);
  o.U16(static_cast<std::uint32_t>(knots.size()));
  for (int a = 0; a < 6; ++a) {
    for (std::size_t k = 0; k < knots.size(); ++k) o.F64(0.0);
  }
  o.U16(0).F64(knots.front()).F64(knots.back());
  return o.b;
}

}  // namespace

TEST(GeomHermiteLocateTest, BisectionFindsWhatTheLinearSearchFinds) {
  const std::vector<std::vector<double>> cases = {
      {0, 1, 2, 3, 4, 5, 6, 7},
      {0, 0.5, 0.5, 0.5, 2, 2, 3, 10, 10},  // repeated knots
      {-3, -1, 4},
      {0, 2, 1, 3, 2.5, 4},                   // out of order: the linear search
      {0, std::numeric_limits<double>::quiet_NaN(), 2, 3}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const std::vector<double>& knots : cases) {
    Table t(21);
    const int r = t.Add(120, Record(knots));
    ASSERT_EQ(CgmDecodePolynomialCurve(r, &t.c), 0);
    std::vector<double> probes = {nan, -1e300, 1e300};
    for (double k : knots) {
      probes.insert(probes.end(), {k, std::nextafter(k, -1e300), std::nextafter(k, 1e300), k + 0.25});
    }
    for (double p : probes) {
      double a = 0, b = 0;
      const int expected = CgmLocateSegment(knots.data(), static_cast<int>(knots.size()), p, &a);
      EXPECT_EQ(CgmLocatePolynomialCurveSegment(r, p, &b, &t.c), expected) << "t = " << p;
      if (!std::isnan(a)) {
        EXPECT_EQ(b, a) << "t = " << p;
      }
    }
  }
}
