// Named views over camera objects built by hand: the matrix forms (12
// doubles, another count, no value, none), the "Kwe" overrides, the target
// from origin, focus and direction, the scalars and the display defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "reader/features/CC5NamedView.h"
#include "tests/reader/features/FeatureFixture.h"

namespace {

void DoublesAttribute(CC5SpecObject* o, const char* name, std::initializer_list<double> values) {
  auto* value = new CC5SpecValDouble;
  for (double v : values) CC5SpecValDouble::Append(value, v);
  auto* a = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(a, name);
  a->SetValue(value);
  CC5SpecObject::AddAttribute(o, a);
}

// A "Kwe" override: an object list whose first object is a double literal.
void Override(feature_test::Fixture& f, CC5SpecObject* camera, std::int32_t tag, const char* name, double value) {
  CC5SpecObject* literal = f.Add(tag, 5, 1);
  feature_test::Fixture::Doubles(literal, {value});
  feature_test::Fixture::Objects(camera, name, {literal});
}

}  // namespace

TEST(NamedView, MatrixFormsAndTarget) {
  feature_test::Fixture f;
  // origin (0, 0, 0), up (0, 1, 0), elements 6-8 (0, 0, 1): direction (0, 0, -1).
  CC5SpecObject* camera = f.Add(10, 0, 0, nullptr, "Camera.1");
  DoublesAttribute(camera, "matrix", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  DoublesAttribute(camera, "focus", {10});
  DoublesAttribute(camera, "viewAngle", {0.5});
  feature_test::Fixture::Ints(camera, "type", {1});
  CC5NamedView view(camera);
  double v[3];
  EXPECT_EQ(view.GetDirection(v), 1);
  EXPECT_EQ(v[2], -1.0);
  EXPECT_EQ(view.GetUpDirection(v), 1);
  EXPECT_EQ(v[1], 1.0);
  double t[3];
  ASSERT_EQ(view.GetTarget(t), 1);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_EQ(t[1], 0.0);
  EXPECT_EQ(t[2], -10.0);
  double angle = 0;
  EXPECT_EQ(view.GetViewAngle(&angle), 1);
  EXPECT_EQ(angle, 0.5);
  int type = 0;
  EXPECT_EQ(view.GetViewType(&type), 1);
  EXPECT_EQ(type, 1);
  double zoom = 7;
  EXPECT_EQ(view.GetZoom(&zoom), 0);
  char* name = nullptr;
  EXPECT_EQ(view.GetName(&name), 1);
  EXPECT_EQ(feature_test::Name(name), "Camera.1");
  f.Texts(camera, "Name", {"Front view"});
  EXPECT_EQ(view.GetName(&name), 1);
  EXPECT_EQ(feature_test::Name(name), "Front view");

  // Nine values: 16, and the origin from the "Kwe" values alone.
  CC5SpecObject* nine = f.Add(11, 0, 0);
  DoublesAttribute(nine, "matrix", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  CC5NamedView bad(nine);
  EXPECT_EQ(bad.GetDirection(v), 16);
  EXPECT_EQ(bad.GetOrigin(v), 0);
  Override(f, nine, 20, "KweOriginX", 1.5);
  Override(f, nine, 21, "KweOriginY", 2.5);
  EXPECT_EQ(bad.GetOrigin(v), 0);  // two of three
  Override(f, nine, 22, "KweOriginZ", 3.5);
  EXPECT_EQ(bad.GetOrigin(v), 1);
  EXPECT_EQ(v[0], 1.5);
  EXPECT_EQ(v[2], 3.5);
  EXPECT_EQ(bad.GetTarget(t), 0);  // no direction

  // "Kwe" targets win over the computed one; a "KweZoom" literal alone.
  Override(f, camera, 23, "KweTargetX", 4);
  Override(f, camera, 24, "KweTargetY", 5);
  Override(f, camera, 25, "KweTargetZ", 6);
  Override(f, camera, 26, "KweZoom", 2);
  ASSERT_EQ(view.GetTarget(t), 1);
  EXPECT_EQ(t[2], 6.0);
  EXPECT_EQ(view.GetZoom(&zoom), 1);
  EXPECT_EQ(zoom, 2.0);

  // No matrix, a matrix without value, no object.
  CC5SpecObject* none = f.Add(12, 0, 0);
  EXPECT_EQ(CC5NamedView(none).GetDirection(v), 5);
  feature_test::Fixture::Empty(none, "matrix");
  EXPECT_EQ(CC5NamedView(none).GetDirection(v), 13);
  CC5NamedView empty(nullptr);
  EXPECT_EQ(empty.GetDirection(v), 4);
  EXPECT_EQ(empty.GetName(&name), 4);
  EXPECT_EQ(name, nullptr);
  int shown = 0, layer = 0, rgb[3] = {0, 0, 0};
  EXPECT_EQ(empty.GetDisplay(&shown, &layer, rgb), 4);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(layer, -1);
  EXPECT_EQ(rgb[0], 1);
  // A camera without colour records: 1, 1, 1.
  EXPECT_EQ(CC5NamedView(none).GetDisplay(&shown, &layer, rgb), 1);
  EXPECT_EQ(rgb[0], 1);
  EXPECT_EQ(rgb[1], 1);
  EXPECT_EQ(rgb[2], 1);
}
