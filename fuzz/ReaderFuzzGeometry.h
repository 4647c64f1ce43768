// The geometry rounds of the reader's fuzz entry: every parsed "CGMGeom" table
// is decoded as the loader does and asked every record and cloud query; and
// one record whose type, level, byte order and payload come from the input is
// handed to its decoder twice, then queried, so that each decoder of the
// dispatch table is fuzzed at every level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmClouds.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "fuzz/ReaderFuzzCurves.h"
#include "fuzz/ReaderFuzzOneRecord.h"
#include "fuzz/ReaderFuzzGeomRecords.h"
#include "fuzz/ReaderFuzzPointsLaws.h"
#include "fuzz/ReaderFuzzSurfaces.h"
#include "fuzz/ReaderFuzzGeomTransforms.h"

namespace catv5::fuzz {

// Every query on one record index, the arrays handed out freed.
inline void QueryRecord(int i, const V5FileContext* c) {
  CgmGetRecordType(i, c);
  CgmGetRecordTag(i, c);
  const int children = CgmGetChildCount(i, c);
  for (int k = -1; k <= children; ++k) {
    CgmGetChild(i, k, c);
    CgmGetChildIndex(c, i, k);
    CgmGetLinkedRecord(c, i, k);
  }
  CgmGetGroupKind(i, c);
  CgmIsMapOfMap(i, c);
  CgmGetType500EntryCount(i, c);
  float* entries = nullptr;
  CgmCopyType500Entries(i, &entries, c);
  std::free(entries);
  CgmIsSeeBodyElement(i, 1, c, nullptr);
  CgmGetCloudKind(i, c);
  double box[6];
  CgmGetCloudBodyBox(i, box, c);
  std::int32_t* ints = nullptr;
  CgmGetCloudOfPointsItems(i, &ints, c);
  std::free(ints);
  std::int16_t* shorts = nullptr;
  CgmGetCloudOfPointsKinds(i, &shorts, c);
  std::free(shorts);
  CgmGetMeshVertexCount(i, c);
  const int triangles = CgmGetMeshTriangleCount(i, c);
  CgmGetMeshVertices(i, &ints, c);
  std::free(ints);
  CgmGetMeshTriangles(i, &ints, c);
  std::free(ints);
  std::int32_t triple[3];
  for (int t = -1; t <= triangles && t < 64; ++t) CgmGetMeshTriangle(i, t, triple, c);
  CgmFindPointSetChild(i, c);
  const int points = CgmGetPointSetCount(i, c);
  CgmGetPointSetItems(i, &ints, c);
  std::free(ints);
  float* floats = nullptr;
  CgmGetPointSetFloats(i, &floats, c);
  std::free(floats);
  double* doubles = nullptr;
  CgmGetPointSetCoordinates(i, &doubles, c);
  std::free(doubles);
  double point[3];
  float pointF[3];
  for (int p = 0; p <= points + 1 && p < 64; ++p) {
    CgmGetPointSetPoint(i, p, point, c);
    CgmGetPointSetPointF(i, p, pointF, c);
  }
  QueryGeomRecord(i, c);
  QueryGeomTransforms(i, c);
  CgmCollectChildrenOfType(520, i, &ints, c);
  std::free(ints);
  const CgmRecord* record = CgmGetRecord(i, c);
  std::int32_t colour[3];
  if (record != nullptr) CgmGetCloudCellColor(record->Tag, colour, c);
  QueryCurves(i, c);
  QueryPointsAndLaws(i, c);
  QuerySurfaces(i, c);
}

// Decodes the table as the loader does (twice: a second decoding replaces the
// first) and queries every record, the body list and the cloud-body list.
inline void ExerciseGeometry(V5FileContext* c) {
  V5FileDecodeLoadedRecords(c);
  V5FileDecodeLoadedRecords(c);
  for (int i = -1; i <= c->RecordCount; ++i) QueryRecord(i, c);
  for (int k = -1; k <= CgmGetRootRecordCount(c); ++k) CgmGetRootRecord(k, c);
  for (int k = -1; k <= CgmGetCloudBodyCount(c); ++k) {
    CgmGetCloudBodyRecord(k, c);
    CgmFindCloudBodyByTag(static_cast<std::uint32_t>(k), c);
  }
}

// Input: a row selector, a type offset, the level, the swap flag, then the payload.
inline void DecodeOneRecord(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  static const auto decodable = [] {
    struct List {
      CgmRecordType types[1024];
      int count = 0;
    } list;
    for (CgmRecordType t = 0; t < 1024; ++t) {
      const CgmDispatchRow* row = CgmFindDispatchRow(t);
      if (row != nullptr && row->Decode != nullptr) list.types[list.count++] = t;
    }
    return list;
  }();
  if (decodable.count == 0) return;
  const CgmRecordType type = decodable.types[(data[0] | (data[1] << 8)) % decodable.count];
  V5FileContext context;
  V5FileInitContext(&context, 0);
  context.CgmLevel = data[2] % 31;
  context.SwapBytes = data[3] & 1;
  if (!SetOneRecord(&context, type, data + 4, size - 4, 10)) return;
  const CgmDecoder decode = CgmFindDispatchRow(type)->Decode;
  decode(0, &context);
  decode(0, &context);
  CgmDecodeOnDemand(0, &context);
  QueryRecord(0, &context);
  V5FileFreeContext(&context);
  DecodeLinkedRecords(data, size);
  SurfaceRecordRound(data, size);
}

}  // namespace catv5::fuzz
