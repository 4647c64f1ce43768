// Deep copies of a host's tessellation and CGR annotation data. The writer keeps
// its own copy: nothing of the source is shared, so the host may destroy or
// reuse its objects right after the call, and the library frees only what it
// allocated itself.
//
// A positive count whose array is null, or a negative strip or fan length, is
// refused (false or null) without reading anything. What a refused copy built
// in its target is released with the target. Allocation failures throw
// std::bad_alloc.
#pragma once

#include <memory>

class K7RBodyTess;
class K7RFaceTess;
class K7REdgeTess;
class K7RCGRMaterial;
class K7RCGRGraphicPrimitive;
class K7RCGRViewPlane;
class K7RCGRAnnotation;
class CBodyCGR;
struct FaceTessRecord;
struct EdgeTessRecord;

// The point count and either the point indices (an indexed edge) or the
// coordinates (three per point and one spare value). The edge's colour is not
// taken over: the record keeps its own.
bool CopyEdgeTess(const K7REdgeTess& source, EdgeTessRecord& target);

// Planar flag, box, sphere, the normal of a planar face, colour bytes
// 255 - transparency, blue, green, red, the face id (0 when negative), and the
// triangles, strips and fans with their index arrays.
bool CopyFaceTess(const K7RFaceTess& source, FaceTessRecord& target);

// Every value of the material and, when its texture flag is set, the texture
// with a copy of its pixel bytes (one zero byte more) and its path name. A
// texture the target held is released first.
bool CopyCGRMaterial(const K7RCGRMaterial& source, K7RCGRMaterial& target);

// Vertices, normals, one record per face and per edge, the sphere, the
// texture dimension with the texture coordinates of a dimension of 1 to 3, and
// the material flag with the material when the flag is 1. Nothing beyond that
// is checked: the callers decide which vertex and face counts they accept.
bool CopyBodyTess(const K7RBodyTess& source, CBodyCGR& target);

// A new primitive of the source's kind with its colour and values; polylines
// and polygons get their points (two per point), a geometric text its two
// texts, the font defaulting to "Monos.pfb". Null for a kind outside 0..6 or
// one whose object is not of that kind's class.
std::unique_ptr<K7RCGRGraphicPrimitive> CopyCGRGraphicPrimitive(const K7RCGRGraphicPrimitive& source);

// Flags, matrices, the three axis polylines with their points, the arrows, the
// frame rectangle and the sphere. An axis polyline without points clears the
// copy's axis-lines flag.
std::unique_ptr<K7RCGRViewPlane> CopyCGRViewPlane(const K7RCGRViewPlane& source);

// Type, matrix, sphere, every primitive, the frame's shapes when it has a
// positive shape count, the leaders with their lines and arrows, and the view
// plane id. Null when any primitive or shape cannot be copied.
std::unique_ptr<K7RCGRAnnotation> CopyCGRAnnotation(const K7RCGRAnnotation& source);
