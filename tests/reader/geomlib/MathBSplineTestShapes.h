// B-spline shapes whose geometry is known by hand, shared by the evaluator and
// power-basis tests: the full circle as a rational quadratic, a straight line,
// a cubic Bezier, a cubic with interior knots, a plane patch and a quarter
// cylinder.
#pragma once

#include <cmath>
#include <vector>

namespace test::bspline {

struct Curve {
  std::vector<double> poles;  // 3 (plain) or 4 (rational) doubles each
  std::vector<double> knots;
  int order = 0;
  bool rational = false;
  int Knots() const { return static_cast<int>(knots.size()); }
};

// Circle of radius r about (cx, cy, cz) in the plane z = cz: nine poles on
// the square around it, weights 1 and sqrt(2)/2.
inline Curve Circle(double r, double cx = 1, double cy = -2, double cz = 3) {
  const double w = std::sqrt(2.0) / 2.0;
  const double square[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  Curve c;
  for (int i = 0; i < 9; ++i) {
    c.poles.insert(c.poles.end(), {cx + r * square[i][0], cy + r * square[i][1], cz, i % 2 == 0 ? 1.0 : w});
  }
  c.knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  c.order = 3;
  c.rational = true;
  return c;
}

// The same poles without their weights (or all weights 1).
inline Curve Plain(const Curve& rational) {
  Curve c = rational;
  c.rational = false;
  c.poles.clear();
  for (std::size_t i = 0; i + 3 < rational.poles.size(); i += 4) {
    c.poles.insert(c.poles.end(), {rational.poles[i], rational.poles[i + 1], rational.poles[i + 2]});
  }
  return c;
}

inline Curve WithUnitWeights(const Curve& plain) {
  Curve c = plain;
  c.rational = true;
  c.poles.clear();
  for (std::size_t i = 0; i + 2 < plain.poles.size(); i += 3) {
    c.poles.insert(c.poles.end(), {plain.poles[i], plain.poles[i + 1], plain.poles[i + 2], 1.0});
  }
  return c;
}

// A straight line from a to b as a degree-1 B-spline of three equal spans.
inline Curve Line() {
  Curve c;
  c.poles = {1, 2, 3, 2, 4, 7, 3, 6, 11, 4, 8, 15};  // a + i (1, 2, 4)
  c.knots = {0, 0, 1, 2, 3, 3};
  c.order = 2;
  return c;
}

inline Curve Bezier() {
  Curve c;
  c.poles = {0, 0, 0, 1, 3, -1, 4, 2, 5, 6, -1, 2};
  c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  c.order = 4;
  return c;
}

// A cubic with a simple and a double interior knot over [1, 5].
inline Curve Cubic() {
  Curve c;
  c.poles = {0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 1, 2, 6, 0, 1, 7, 2, -1, 9, 4, 0};
  c.knots = {1, 1, 1, 1, 2, 3.5, 3.5, 5, 5, 5, 5};
  c.order = 4;
  return c;
}

struct Surface {
  std::vector<std::vector<double>> rows;  // one per u index
  std::vector<const double*> pointers;
  std::vector<double> uKnots, vKnots;
  int uOrder = 0, vOrder = 0;
  bool rational = false;
  const double* const* Poles() {
    pointers.clear();
    for (const auto& r : rows) pointers.push_back(r.data());
    return pointers.data();
  }
  int NU() const { return static_cast<int>(uKnots.size()); }
  int NV() const { return static_cast<int>(vKnots.size()); }
};

// z = 2x + 3y + 1 over a 4 by 5 pole grid, quadratic in u, cubic in v, with
// interior knots and uneven pole spacing.
inline Surface Plane() {
  Surface s;
  s.uOrder = 3;
  s.vOrder = 4;
  s.uKnots = {0, 0, 0, 0.4, 1, 1, 1};
  s.vKnots = {0, 0, 0, 0, 0.3, 1, 1, 1, 1};
  const double xs[4] = {0, 0.7, 1.5, 3};
  const double ys[5] = {0, 0.5, 1.1, 2, 2.4};
  for (int i = 0; i < 4; ++i) {
    std::vector<double> row;
    for (int j = 0; j < 5; ++j) {
      const double x = xs[i] + 0.1 * j;
      const double y = ys[j] - 0.05 * i;
      row.insert(row.end(), {x, y, 2 * x + 3 * y + 1});
    }
    s.rows.push_back(row);
  }
  return s;
}

// A quarter of the cylinder x^2 + y^2 = R^2 between z = 0 and z = H: rational
// quadratic in u (the arc from (R, 0) to (0, R)), linear in v.
inline Surface QuarterCylinder(double R, double H) {
  Surface s;
  s.rational = true;
  s.uOrder = 3;
  s.vOrder = 2;
  s.uKnots = {0, 0, 0, 1, 1, 1};
  s.vKnots = {0, 0, 1, 1};
  const double w = std::sqrt(2.0) / 2.0;
  const double arc[3][3] = {{R, 0, 1}, {R, R, w}, {0, R, 1}};
  for (const auto& a : arc) s.rows.push_back({a[0], a[1], 0, a[2], a[0], a[1], H, a[2]});
  return s;
}

}  // namespace test::bspline
