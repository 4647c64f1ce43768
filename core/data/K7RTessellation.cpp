/*
 * Sets up the tessellation and CGR drawing records and releases the memory they own. The drawing
 * primitives get a kind from 0 to 6 in their constructors, which tells them apart behind a base
 * pointer. Frames and annotations own arrays of such pointers and hand them to DeletePrimitives,
 * while body tessellations free nothing.
 */
#include "catv5/K7RTessellation.h"

#include <cstdlib>

namespace {

// Destroys each of count primitives of an owned pointer array (made by malloc),
// then the array.
void DeletePrimitives(K7RCGRGraphicPrimitive**& primitives, int count) {
  // A null array ends the work before the count is used, so a count left positive does no harm.
  if (primitives == nullptr) return;
  // Deletion goes through the base class, so its destructor must be virtual for a polyline or a
  // text to free its own blocks. A null slot is passed over by delete.
  for (int i = 0; i < count; ++i) delete primitives[i];
  std::free(primitives);
  // The count arrived by value, so just the caller's pointer is cleared and its count keeps the
  // old number.
  primitives = nullptr;
}

}  // namespace

K7RBoundingSphere::K7RBoundingSphere() = default;

K7RFaceTess::K7RFaceTess() = default;

K7REdgeTess::K7REdgeTess() = default;

K7RCGRTexture::K7RCGRTexture() = default;

K7RCGRTexture::~K7RCGRTexture() {
  std::free(pixels);
  pixels = nullptr;
  std::free(pathName);
  pathName = nullptr;
  sizeX = sizeY = pixelLength = pixelSizeX = pixelSizeY = 0;
}

K7RCGRMaterial::K7RCGRMaterial() = default;
K7RCGRMaterial::~K7RCGRMaterial() = default;

K7RBodyTess::K7RBodyTess() = default;

// The arrays are the host's: only the counts and the material flag are reset.
K7RBodyTess::~K7RBodyTess() {
  vertexCount = normalCount = faceCount = edgeCount = 0;
  materialFlag = 0;
}

K7RWireTess::K7RWireTess() = default;

K7RCGRGraphicPrimitive::K7RCGRGraphicPrimitive() = default;
K7RCGRGraphicPrimitive::~K7RCGRGraphicPrimitive() = default;

K7RCGR2DPolyLine::K7RCGR2DPolyLine() { kind = 0; }

K7RCGR2DPolyLine::~K7RCGR2DPolyLine() {
  // The points are one malloc'ed block, not an array from new[], so free is the matching release;
  // the polygon follows the same rule.
  std::free(points);
  points = nullptr;
}

K7RCGR2DArcCircle::K7RCGR2DArcCircle() { kind = 1; }
K7RCGR2DArcCircle::~K7RCGR2DArcCircle() = default;

K7RCGR2DArcEllipse::K7RCGR2DArcEllipse() { kind = 2; }
K7RCGR2DArcEllipse::~K7RCGR2DArcEllipse() = default;

K7RCGR2DPolygon::K7RCGR2DPolygon() { kind = 3; }

K7RCGR2DPolygon::~K7RCGR2DPolygon() {
  std::free(points);
  points = nullptr;
}

K7RCGR2DRectangle::K7RCGR2DRectangle() { kind = 4; }
K7RCGR2DRectangle::~K7RCGR2DRectangle() = default;

K7RCGR2DGeometricText::K7RCGR2DGeometricText() { kind = 5; }

K7RCGR2DGeometricText::~K7RCGR2DGeometricText() {
  std::free(fontName);
  fontName = nullptr;
  std::free(text);
  text = nullptr;
}

K7RCGRArrowSymbol::K7RCGRArrowSymbol() { kind = 6; }
K7RCGRArrowSymbol::~K7RCGRArrowSymbol() = default;

K7RCGRLeader::K7RCGRLeader() = default;
K7RCGRLeader::~K7RCGRLeader() = default;

K7RCGRFrame::K7RCGRFrame() = default;

K7RCGRFrame::~K7RCGRFrame() { DeletePrimitives(shapes, shapeCount); }

K7RCGRAnnotation::K7RCGRAnnotation() = default;

K7RCGRAnnotation::~K7RCGRAnnotation() {
  // The leaders come from new[] and run their destructors here, whereas the primitives are a
  // malloc'ed array of separately created objects. The two ways of release cannot be swapped.
  delete[] leaders;
  leaders = nullptr;
  DeletePrimitives(primitives, primitiveCount);
}

K7RCGRViewPlane::K7RCGRViewPlane() = default;
K7RCGRViewPlane::~K7RCGRViewPlane() = default;
