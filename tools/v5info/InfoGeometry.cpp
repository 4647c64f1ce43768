/*
 * Reports what the reader makes of a file's "CGMGeom" stream: level, record counts by type,
 * bodies, clouds and, on request, single records. InfoGeometryMain runs Geometry once per file,
 * each time with a new context, so no state passes from one file to the next. Within a file the
 * steps build on each other: open, read the stream, parse, link, decode, then print from the
 * record table.
 */
#include "tools/v5info/InfoGeometry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

#include "reader/file/CgmClouds.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "tools/v5info/InfoGeomRecords.h"
#include "tools/v5info/InfoCurvePoints.h"

namespace {

// What the dispatch table does with a type.
const char* DecoderState(CgmRecordType type) {
  const CgmDispatchRow* row = CgmFindDispatchRow(type);
  // A missing row and a row without a Decode function are different answers: the type is unknown
  // to the table, or listed but not decoded.
  if (row == nullptr) return "no decoder";
  return row->Decode != nullptr ? "decoder" : "decoder to come";
}

// Elements of a cloud record: points, elements or vertices; -1 when it has none.
long long CloudElements(int i, const V5FileContext* c) {
  // Indexes the table directly, so i must lie below RecordCount.
  const CgmRecord* r = c->Records[i];
  if (r->Data == nullptr) return -1;
  switch (r->Type) {
    case 401: return static_cast<const CgmCloudOfPointsData*>(r->Data)->Owned.ElementCount;
    case 402: return static_cast<const CgmCloudScanData*>(r->Data)->Owned.ElementCount;
    case 403: return static_cast<const CgmCloudGridData*>(r->Data)->Owned.ElementCount;
    case 404: return CgmGetMeshVertexCount(i, c);
    case 420:
    case 421: return CgmGetPointSetCount(i, c);
    default: return -1;
  }
}

int Geometry(const char* path, bool verbose) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  // Failure is assumed from the start; only a successful decode sets 0, so the error branches need
  // no assignment of their own.
  int status = 1;
  if (V5FileOpen(path, &context, 1) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
    V5FileClose(&context);
    return 1;
  }
  int stream = -1;
  // Stops at the first stream of the name; stream stays -1 when there is none.
  for (int k = 0; k < V5FileStreamCount(&context) && stream < 0; ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &context);
    if (std::strcmp(name, "CGMGeom") == 0) stream = k;
  }
  unsigned char* bytes = nullptr;
  const int size = stream >= 0 ? V5FileReadStream(stream, nullptr, &bytes, &context) : 0;
  // This step precedes parsing, and its message wins when "CGMGeom" is missing as well.
  if (V5FileLoadCgrContSize(&context) != 0) {
    std::cerr << path << ": its \"CATCGRCont\" stream cannot be read\n";
  } else if (stream < 0) {
    std::cerr << path << ": no \"CGMGeom\" stream\n";
  } else if (size <= 0 || V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &context) != 0 ||
             V5FileLinkCgmRecords(&context) != 0) {
    std::cerr << path << ": its \"CGMGeom\" stream cannot be parsed\n";
  } else {
    // A failed decode changes the status but does not stop the report, so the counts below show
    // how far decoding came.
    const int decoded = V5FileDecodeLoadedRecords(&context);
    status = decoded == 0 ? 0 : 1;
    std::printf("%s: CGM level %d (%s), %d records, decoding %s\n", path, context.CgmLevel,
                V5FileGetCgmLevelName(&context), context.RecordCount,
                decoded == 0 ? "succeeded" : "failed (see the trace log)");
    struct Count {
      int records = 0;
      int decoded = 0;
    };
    std::map<int, Count> byType;
    for (int i = 0; i < context.RecordCount; ++i) {
      // The first record of a type creates its entry with both counts at zero. Three records of
      // which two have Data show as 3 and 2 decoded.
      Count& count = byType[context.Records[i]->Type];
      ++count.records;
      if (context.Records[i]->Data != nullptr) ++count.decoded;
    }
    for (const auto& [type, count] : byType) {
      std::printf("  type %4d  %6d  %6d decoded  %s\n", type, count.records, count.decoded, DecoderState(type));
    }
    std::printf("%d bodies\n", CgmGetRootRecordCount(&context));
    for (int k = 0; k < CgmGetRootRecordCount(&context); ++k) {
      const int i = CgmGetRootRecord(k, &context);
      std::printf("  body record %d (tag %d): %d entries\n", i, CgmGetRecordTag(i, &context),
                  CgmGetType500EntryCount(i, &context));
    }
    int clouds = 0;
    // The comparison adds 1 for a cloud record and 0 for another.
    for (int i = 0; i < context.RecordCount; ++i) clouds += CgmGetCloudKind(i, &context) != kV5FileInvalid;
    std::printf("%d cloud bodies, %d cloud records\n", CgmGetCloudBodyCount(&context), clouds);
    for (int i = 0; i < context.RecordCount; ++i) {
      if (CgmGetCloudKind(i, &context) == kV5FileInvalid) continue;
      const long long elements = CloudElements(i, &context);
      // A negative count marks a cloud without a known number of elements, which is listed without
      // one.
      if (elements < 0) {
        std::printf("  cloud record %d (tag %d): type %d\n", i, CgmGetRecordTag(i, &context), context.Records[i]->Type);
      } else {
        std::printf("  cloud record %d (tag %d): type %d, %lld elements\n", i, CgmGetRecordTag(i, &context),
                    context.Records[i]->Type, elements);
      }
    }
    // Two full passes, so the lines of the second printer follow all those of the first; each
    // skips the types it has no case for.
    for (int i = 0; verbose && i < context.RecordCount; ++i) InfoPrintGeomRecord(i, &context);
    for (int i = 0; verbose && i < context.RecordCount; ++i) InfoPrintCurvePointRecord(i, &context);
  }
  // Reached by every branch after a successful open, including those that failed to parse.
  std::free(bytes);
  V5FileClose(&context);
  return status;
}

}  // namespace

int InfoGeometryMain(int argc, char** argv) {
  // The option is recognised only directly after the mode; elsewhere it is taken as a file name.
  const bool verbose = argc > 2 && std::strcmp(argv[2], "--verbose") == 0;
  if (argc < (verbose ? 4 : 3)) {
    std::cerr << "usage: v5info --geometry [--verbose] FILE...\n";
    return 2;
  }
  int status = 0;
  // One failing file makes the exit status 1, whatever the later files return.
  for (int i = verbose ? 3 : 2; i < argc; ++i) status |= Geometry(argv[i], verbose);
  return status;
}
