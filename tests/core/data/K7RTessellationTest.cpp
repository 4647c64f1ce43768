/*
 * Pins the defaults, copy rules and memory ownership of the tessellation and annotation classes.
 * Helpers allocate text, float and pointer arrays with the C allocator, and the tests hang these
 * on objects next to others made with new. The release tests then delete the outermost object and
 * expect nothing explicitly: a double or mismatched release shows as a crash or under a memory
 * checker. Static asserts keep classes that own buffers, directly or through a member, from being
 * copied.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "catv5/K7RData.h"

namespace {

// Returns a malloc copy including the terminator, sized by bytes and not characters, so that the
// object receiving it can release it with free. Ownership passes to the field it is stored in.
char* HostText(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// The count is in floats, not points: two points with two coordinates each need 4. The memory is
// zeroed and belongs to whoever stores the pointer.
float* HostFloats(int count) {
  return static_cast<float*>(std::calloc(static_cast<std::size_t>(count), sizeof(float)));
}

// Gives a zeroed array, so slots that are not filled stay null. The array comes from calloc while
// the primitives put into it come from new, so their owner must delete each primitive before it
// frees the array.
K7RCGRGraphicPrimitive** HostPrimitives(int count) {
  return static_cast<K7RCGRGraphicPrimitive**>(std::calloc(static_cast<std::size_t>(count), sizeof(void*)));
}

// Expects ones at indices 0, 5, 10 and 15 and zeros elsewhere. Taking the array by reference keeps
// its length in the type, so a matrix of another size does not compile. The identity is symmetric,
// so this says nothing about row or column order.
void ExpectIdentity(const float (&m)[16]) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(m[4 * row + column], row == column ? 1.0f : 0.0f) << row << "," << column;
    }
  }
}

}  // namespace

static_assert(std::is_copy_assignable_v<K7RBoundingSphere> && std::is_move_assignable_v<K7RBoundingSphere>);
static_assert(std::is_copy_assignable_v<K7RFaceTess>);
static_assert(std::is_copy_assignable_v<K7REdgeTess> && std::is_move_assignable_v<K7REdgeTess>);
static_assert(std::is_copy_assignable_v<K7RWireTess> && std::is_move_assignable_v<K7RWireTess>);
// Copyable, unlike the polyline, polygon and text below, which hold pointers to memory that they
// release.
static_assert(std::is_copy_assignable_v<K7RCGRArrowSymbol>);
static_assert(!std::is_copy_assignable_v<K7RCGRTexture>);
// Holds a texture by value, so it inherits the texture's ban on copying; the body below is barred
// through its material in the same way.
static_assert(!std::is_copy_assignable_v<K7RCGRMaterial>);
static_assert(!std::is_copy_assignable_v<K7RBodyTess>);  // its material's texture owns buffers
static_assert(!std::is_copy_assignable_v<K7RCGR2DPolyLine>);
static_assert(!std::is_copy_assignable_v<K7RCGR2DPolygon>);
static_assert(!std::is_copy_assignable_v<K7RCGR2DGeometricText>);
static_assert(!std::is_copy_assignable_v<K7RCGRLeader>);
static_assert(!std::is_copy_assignable_v<K7RCGRFrame>);
static_assert(!std::is_copy_assignable_v<K7RCGRAnnotation>);
static_assert(!std::is_copy_assignable_v<K7RCGRViewPlane>);
// Annotations and frames keep their primitives as base pointers, so deletion through the base has
// to reach the derived destructor.
static_assert(std::has_virtual_destructor_v<K7RCGRGraphicPrimitive>);

TEST(K7RTessellation, FaceAndEdgeDefaults) {
  K7RFaceTess face;
  EXPECT_EQ(face.red, 210);
  EXPECT_EQ(face.green, 210);
  EXPECT_EQ(face.blue, 255);
  EXPECT_EQ(face.transparency, 0);
  EXPECT_EQ(face.planar, 1);
  EXPECT_EQ(face.normal[0], 1.0f);
  EXPECT_EQ(face.normal[1], 0.0f);
  EXPECT_EQ(face.normal[2], 0.0f);
  EXPECT_EQ(face.faceId, -1);
  // No real sphere has a negative radius, so an unset sphere stays distinct from one shrunk to a
  // point with radius 0.
  EXPECT_EQ(face.boundingSphere.radius, -1.0f);
  EXPECT_EQ(face.triangleCount, 0);
  EXPECT_EQ(face.stripCount, 0);
  EXPECT_EQ(face.fanCount, 0);
  EXPECT_EQ(face.triangles, nullptr);

  K7RBoundingSphere sphere;
  EXPECT_EQ(sphere.radius, -1.0f);
  EXPECT_EQ(sphere.centerX, 0.0f);
  EXPECT_EQ(sphere.centerY, 0.0f);
  EXPECT_EQ(sphere.centerZ, 0.0f);

  K7REdgeTess edge;
  EXPECT_EQ(edge.red, 255);
  EXPECT_EQ(edge.green, 255);
  EXPECT_EQ(edge.blue, 255);
  EXPECT_EQ(edge.indexed, 0);
  EXPECT_EQ(edge.pointIndices, nullptr);
}

TEST(K7RTessellation, BodyWireAndMaterialDefaults) {
  K7RBodyTess body;
  EXPECT_EQ(body.vertexCount, 0);
  EXPECT_EQ(body.faceCount, 0);
  EXPECT_EQ(body.faces, nullptr);
  EXPECT_EQ(body.boundingSphere.radius, -1.0f);
  EXPECT_EQ(body.materialFlag, 0);

  K7RWireTess wire;
  // The wire refers to its sphere by pointer and starts without one, whereas a face or body holds
  // the sphere by value.
  EXPECT_EQ(wire.boundingSphere, nullptr);
  EXPECT_EQ(wire.edgeCount, 0);
  EXPECT_EQ(wire.red, 0);
  EXPECT_EQ(wire.green, 255);
  EXPECT_EQ(wire.blue, 255);
  EXPECT_EQ(wire.transparency, 255);

  const K7RCGRMaterial& m = body.material;
  // The list turns each array into a pointer to its first element, so the loop bound 3 is what
  // limits the comparison.
  for (const float* colour : {m.ambient, m.diffuse, m.specular, m.blend}) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colour[i], 1.0f);
  }
  // All four planes start with the same values; they are not set to one axis each.
  for (const float* plane : {m.texturePlaneS, m.texturePlaneT, m.texturePlaneR, m.texturePlaneQ}) {
    EXPECT_EQ(plane[0], 1.0f);
    EXPECT_EQ(plane[1], 0.0f);
    EXPECT_EQ(plane[3], 0.0f);
  }
  EXPECT_EQ(m.specularExponent, 0.0f);
  EXPECT_EQ(m.transparencyCoefficient, 0.0f);
  for (int value : m.furtherValues) EXPECT_EQ(value, 0);
  EXPECT_EQ(m.textureFlag, 0);
  EXPECT_EQ(m.texture.pixels, nullptr);
  EXPECT_EQ(m.texture.pathName, nullptr);
  EXPECT_EQ(m.texture.pixelLength, 0);
}

TEST(K7RTessellation, TextureReleasesItsBuffers) {
  auto* body = new K7RBodyTess;
  body->material.textureFlag = 1;
  body->material.texture.pixelLength = 16;
  body->material.texture.pixels = static_cast<unsigned char*>(std::malloc(16));
  body->material.texture.pathName = HostText("wood.png");
  // This array is on the stack, so a destructor that tried to free the vertices would fail at the
  // delete below.
  float hostVertices[9] = {};
  body->vertices = hostVertices;  // the host's: not released
  body->vertexCount = 3;
  delete body;
}

TEST(K7RCGRPrimitives, KindsAndDefaults) {
  struct Case { int kind; int expected; int red; };
  K7RCGR2DPolyLine line;
  K7RCGR2DArcCircle circle;
  K7RCGR2DArcEllipse ellipse;
  K7RCGR2DPolygon polygon;
  K7RCGR2DRectangle rectangle;
  K7RCGR2DGeometricText text;
  K7RCGRArrowSymbol arrow;
  // Kind and red are read through each concrete class, so the loop confirms that every class sets
  // its own kind number and shares the same default red.
  const Case cases[] = {{line.kind, 0, line.red},       {circle.kind, 1, circle.red},
                        {ellipse.kind, 2, ellipse.red}, {polygon.kind, 3, polygon.red},
                        {rectangle.kind, 4, rectangle.red}, {text.kind, 5, text.red},
                        {arrow.kind, 6, arrow.red}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.kind, c.expected);
    EXPECT_EQ(c.red, 255);
  }
  EXPECT_EQ(line.points, nullptr);
  EXPECT_EQ(circle.radius, 1.0f);
  EXPECT_EQ(circle.startAngle, 0.0f);
  // This is 2 * pi as a float: angles are in radians, and the default arc from 0 is a full circle.
  EXPECT_EQ(circle.endAngle, 6.2831855f);
  EXPECT_EQ(ellipse.firstRadius, 1.0f);
  EXPECT_EQ(ellipse.secondRadius, 1.0f);
  EXPECT_EQ(ellipse.endAngle, 6.2831855f);
  EXPECT_EQ(ellipse.lastValue, 0.0f);
  EXPECT_EQ(polygon.points, nullptr);
  EXPECT_EQ(text.characterHeight, 3.5f);
  EXPECT_EQ(text.furtherValues[0], 0.0f);
  EXPECT_EQ(text.furtherValues[1], 1.0f);
  EXPECT_EQ(text.furtherValues[2], 0.0f);
  EXPECT_EQ(text.fontName, nullptr);
  EXPECT_EQ(arrow.size, 2.0f);
  EXPECT_EQ(arrow.angle, 22.5f);
  EXPECT_EQ(arrow.green, 255);
  EXPECT_EQ(arrow.blue, 255);
}

TEST(K7RCGRAnnotation, DefaultsOfAnnotationFrameAndViewPlane) {
  K7RCGRAnnotation annotation;
  ExpectIdentity(annotation.transformation);
  EXPECT_EQ(annotation.viewPlaneId, -1);
  EXPECT_EQ(annotation.primitiveCount, 0);
  EXPECT_EQ(annotation.leaderCount, 0);
  EXPECT_EQ(annotation.boundingSphere.radius, -1.0f);
  // The count starts at -1 and not 0, so code that walks the shapes must test for a positive
  // count; a test for non-zero would take an empty frame for a filled one.
  EXPECT_EQ(annotation.frame.shapeCount, -1);
  EXPECT_EQ(annotation.frame.shapes, nullptr);

  K7RCGRViewPlane plane;
  ExpectIdentity(plane.firstTransformation);
  ExpectIdentity(plane.secondTransformation);
  EXPECT_EQ(plane.axisLinesFlag, 1);
  EXPECT_EQ(plane.viewFrameFlag, 1);
  // The axis lines and arrows are arrays inside the plane itself, so they are constructed with it
  // and need no null check.
  for (const K7RCGR2DPolyLine& axis : plane.axisLines) EXPECT_EQ(axis.kind, 0);
  for (const K7RCGRArrowSymbol& arrow : plane.arrows) EXPECT_EQ(arrow.size, 2.0f);
  // The same kind number as a rectangle constructed on its own.
  EXPECT_EQ(plane.frameRectangle.kind, 4);
  EXPECT_EQ(plane.boundingSphere.radius, -1.0f);
}

// Each primitive is released whole through the base, with what it owns.
TEST(K7RCGRAnnotation, ReleasesPrimitivesLeadersAndFrame) {
  auto* annotation = new K7RCGRAnnotation;
  auto* line = new K7RCGR2DPolyLine;
  line->pointCount = 2;
  // Two points with two coordinates each make 4 floats.
  line->points = HostFloats(4);
  auto* text = new K7RCGR2DGeometricText;
  text->fontName = HostText("Monos.pfb");
  // UTF-8 text in which each accented letter takes two bytes: five bytes for three characters,
  // plus the terminator that the helper adds.
  text->text = HostText("\xC3\xA9t\xC3\xA9");
  // The count has to match the slots filled below, since it tells the destructor how many
  // primitives to delete.
  annotation->primitiveCount = 3;
  annotation->primitives = HostPrimitives(3);
  annotation->primitives[0] = line;
  annotation->primitives[1] = text;
  annotation->primitives[2] = new K7RCGR2DArcCircle;
  annotation->leaderCount = 2;
  // Made with new[], unlike the primitive array from calloc, so the two arrays need different
  // releases.
  annotation->leaders = new K7RCGRLeader[2];
  // The first leader keeps its line without points, so the release meets both a set and an unset
  // pointer.
  annotation->leaders[1].line.points = HostFloats(4);
  annotation->frame.shapeCount = 1;
  annotation->frame.shapes = HostPrimitives(1);
  auto* polygon = new K7RCGR2DPolygon;
  polygon->points = HostFloats(6);
  annotation->frame.shapes[0] = polygon;
  // This one delete must reach the primitives and their buffers, both leaders, the frame's polygon
  // and the arrays that hold them.
  delete annotation;
}

TEST(K7RCGRAnnotation, FrameWithoutShapesReleasesOnlyTheArray) {
  auto* frame = new K7RCGRFrame;
  frame->shapes = HostPrimitives(2);  // count still -1: no shape is deleted
  delete frame;

  auto* plane = new K7RCGRViewPlane;
  // The lines are members of the plane, so their own destructors free these points when the plane
  // is deleted.
  for (K7RCGR2DPolyLine& axis : plane->axisLines) axis.points = HostFloats(4);
  delete plane;
}
