/*
 * Puts the tessellation records back to an empty state and frees what they own. Both Release
 * methods can be called at any time and again by the destructors, because each leaves null
 * pointers and empty arrays behind.
 */
#include "cgr/BodyCGR.h"

#include <cstdlib>

#include "core/document/CatiaV5File.h"

namespace {

// Frees the texture a material owns and leaves its other values.
void ReleaseTexture(K7RCGRTexture& texture) {
  std::free(texture.pixels);
  texture.pixels = nullptr;
  std::free(texture.pathName);
  texture.pathName = nullptr;
  texture.pixelLength = 0;
}

void ClearSphere(K7RBoundingSphere& sphere) {
  sphere.radius = 0.0f;
  sphere.centerX = sphere.centerY = sphere.centerZ = 0.0f;
}

}  // namespace

// Colours, their set flags, box, sphere and faceId keep their old values, so a record that is
// filled again must set them anew.
void FaceTessRecord::Release() {
  triangles = {};
  stripLengths = {};
  stripIndices = {};
  fanLengths = {};
  fanIndices = {};
  triangleCount = stripCount = fanCount = 0;
  polylines.clear();
  kind = 1;
  planar = 1;
  normal[0] = 1.0f;
  normal[1] = normal[2] = 0.0f;
}

// Kind 0 and no document: the form that stays outside any representation tree.
CBodyCGR::CBodyCGR() : CRep(nullptr, 0) { ClearSphere(boundingSphere); }

CBodyCGR::CBodyCGR(CCatiaV5File* document) : CRep(document, kRepKindBody) { ClearSphere(boundingSphere); }

CBodyCGR::~CBodyCGR() { Release(); }

void CBodyCGR::Release() {
  vertices = {};
  normals = {};
  textureCoordinates = {};
  vertexCount = normalCount = textureDimension = 0;
  faces.clear();
  edges.clear();
  ReleaseTexture(material.texture);
  // The other material values stay; flag 0 is what stops them from applying.
  materialFlag = 0;
  ClearSphere(boundingSphere);
}

void BodyTessRecordDelete::operator()(BodyTessRecord* record) const { delete record; }
