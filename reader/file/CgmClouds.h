// Point clouds of a part: the records of cloud bodies, clouds of points,
// scans, grids, meshes, sets of scans and grids and point sets, decoded into
// their structures; the decoders of the cloud attribute bindings; and the
// queries the reader's cloud classes use. Arrays handed out are new (malloc):
// the caller frees them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmRecords.h"

struct V5FileContext;

// Decoded cloud records, by type. The owned arrays come first, in the order
// the release of their type walks them.
struct CgmCloudBodyData {  // 400
  double Values[7];
};
struct CgmCloudOfPointsData {  // 401
  CgmPointCloudArrays Owned;   // Arrays: N integers (int32), N 16-bit values (int16); the elements
  std::uint8_t Flags;
  double Box[6];
};
struct CgmCloudScanData {  // 402
  CgmElementArrays Owned;
  unsigned char Bytes[4];
  double Frame[9];
  double Box[6];
};
struct CgmCloudGridData {  // 403
  CgmElementArrays Owned;
  unsigned char Bytes[2];
  double Frame[12];
  std::int32_t Value;
  double Box[6];
};
struct CgmCloudMeshData {  // 404
  CgmOwnedArrays<4> Owned;  // vertex integers (N int32), vertex bytes (N), 3 x M vertex numbers, 3 x M second triples
  unsigned char Bytes[5];
  std::int32_t VertexCount;
  std::int32_t TriangleCount;
};
struct CgmCloudSetData {  // 405, 406
  std::uint8_t Byte;
  double Box[6];
};
struct CgmPointSetData {    // 420, 421
  CgmOwnedArrays<3> Owned;  // N item integers (int32), 3 x N floats (420), 3 x N doubles (421)
  std::int32_t Count;
  std::int32_t Value;
  double Box[6];
};

// Record decoders: 0, or -1 (missing or other record, short payload, a count
// the payload cannot hold, no memory); nothing is kept on -1.
int CgmDecodeCloudBody(int index, V5FileContext* context);
int CgmDecodeCloudOfPoints(int index, V5FileContext* context);
int CgmDecodeCloudScan(int index, V5FileContext* context);
int CgmDecodeCloudGrid(int index, V5FileContext* context);
int CgmDecodeCloudMesh(int index, V5FileContext* context);
int CgmDecodeCloudSetOfScans(int index, V5FileContext* context);
int CgmDecodeCloudSetOfGrids(int index, V5FileContext* context);
int CgmDecodePointSet(int index, V5FileContext* context);
// The attribute of one element after its flags byte: 4 raw bytes (flag 0x08),
// a byte value (0x20), a text of a 32-bit length (0x40). The bytes left after
// it, or -1 when they run short.
std::int64_t CgmDecodeElementAttribute(const unsigned char* bytes, std::size_t left, CgmElementEntry* entry,
                                       const V5FileContext* context);

// Binding decoders, by the binding's position in the context's cloud table:
// 0, or -1 (nothing kept).
int CgmDecodeDisplayModes(int binding, V5FileContext* context);
int CgmDecodeCellAttributes(int binding, V5FileContext* context);
int CgmDecodeVectorsModes(int binding, V5FileContext* context);

// 401-406 for those types, 420 for a point set; 0x80000001 otherwise.
int CgmGetCloudKind(int index, const V5FileContext* context);
int CgmGetCloudBodyCount(const V5FileContext* context);
// The k-th entry of the cloud-body list; 0x80000001 outside it.
int CgmGetCloudBodyRecord(int k, const V5FileContext* context);
// Index of the first listed cloud body above index 0 with the tag; -1 when
// none matches or a listed record is missing.
int CgmFindCloudBodyByTag(std::uint32_t tag, const V5FileContext* context);
// Doubles 2 to 7 of a cloud body: 0 (nothing copied for a missing or other
// record), 0x80000001 for a cloud body not decoded.
int CgmGetCloudBodyBox(int index, double box[6], const V5FileContext* context);
// Arrays of a cloud of points: the count N (0 for another or undecoded record).
int CgmGetCloudOfPointsItems(int index, std::int32_t** items, const V5FileContext* context);
int CgmGetCloudOfPointsKinds(int index, std::int16_t** kinds, const V5FileContext* context);
// Mesh counts and arrays (0 for another or undecoded record).
int CgmGetMeshVertexCount(int index, const V5FileContext* context);
int CgmGetMeshTriangleCount(int index, const V5FileContext* context);
int CgmGetMeshVertices(int index, std::int32_t** vertices, const V5FileContext* context);
// 3 x M vertex numbers: 0; -1 for another record, 0x80000001 undecoded.
int CgmGetMeshTriangles(int index, std::int32_t** triangles, const V5FileContext* context);
// The vertex integers of triangle i (0-based), all 0 for a triangle of three
// 0s: 0; nothing written and 0x80000001 for i outside the triangles, a vertex
// number outside 1..N or a mesh not decoded; -1 for another record.
int CgmGetMeshTriangle(int index, int i, std::int32_t out[3], const V5FileContext* context);
// The first child of type 420 or 421; 0x80000001 when none.
int CgmFindPointSetChild(int index, const V5FileContext* context);
// Point sets: N (0 for another or undecoded record).
int CgmGetPointSetCount(int index, const V5FileContext* context);
int CgmGetPointSetItems(int index, std::int32_t** items, const V5FileContext* context);
// Type 420 only: 3 x N floats; N.
int CgmGetPointSetFloats(int index, float** floats, const V5FileContext* context);
// 3 x N doubles (the floats of 420 widened); N.
int CgmGetPointSetCoordinates(int index, double** coordinates, const V5FileContext* context);
// Point p (1-based) as doubles, the output first set to -1e38: 0 (also for
// another record), -2 for p outside 1..N, 0x80000001 for a set not decoded.
int CgmGetPointSetPoint(int index, int p, double out[3], const V5FileContext* context);
// Point p as floats: 0; -2 (nothing written) for p outside 1..N; nothing
// written for another or undecoded record.
int CgmGetPointSetPointF(int index, int p, float out[3], const V5FileContext* context);
// A new array of child-count entries (zeroed) holding the children of the
// type in child order; their number. 0x80000001 for a missing record, no
// children or an unreadable child index.
int CgmCollectChildrenOfType(CgmRecordType type, int index, std::int32_t** children, const V5FileContext* context);
// The colour bytes of the enabled cell attributes attached to the tag: 0; -1
// without such a binding, decoded and enabled.
int CgmGetCloudCellColor(std::uint32_t ownerTag, std::int32_t out[3], const V5FileContext* context);
