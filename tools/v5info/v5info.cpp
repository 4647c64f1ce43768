// v5info: lists the streams of V5 files, or says why a file is not a readable
// V5 file; with --records, summarises the geometry record table of a part.
//
//   v5info FILE...
//   v5info --records FILE...
//
// For each file: one line per directory entry (number, kind, name, size), or
// the record table's level and its record count by type; the exit status is 0
// when every file was read, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "core/platform/Platform.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "tools/v5info/InfoGeomRecords.h"
#include "tools/v5info/InfoGeometry.h"
#include "tools/v5info/InfoCgr.h"

namespace {

std::string NameOf(const V5FileDirEntry& entry) {
  std::u16string wide;
  if (entry.Name != nullptr) {
    for (const char16_t* c = entry.Name; *c != u'\0'; ++c) {
      if (*c != 3) wide.push_back(*c);
    }
  }
  auto native = catv5::platform::NativeFromWide(wide);
  return native ? *native : std::string("?");
}

// The V5 signature stands at offset 0 or 4.
bool HasSignature(const char* path) {
  std::FILE* file = catv5::platform::OpenNarrow(path, "rb");
  if (file == nullptr) return false;
  char head[11] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return (got >= 7 && std::string(head, 7) == "V5_CFV2") || (got >= 11 && std::string(head + 4, 7) == "V5_CFV2");
}

// 0 when the file was read, 1 with the reason on standard error otherwise.
int Describe(const char* path) {
  if (catv5::platform::AccessNarrow(path, 4) != 0) {
    std::cerr << path << ": cannot be opened for reading\n";
    return 1;
  }
  if (!HasSignature(path)) {
    std::cerr << path << ": not a V5 file (no \"V5_CFV2\" signature at offset 0 or 4)\n";
    return 1;
  }
  V5FileContext context;
  V5FileInitContext(&context, 0);
  int status = 0;
  if (V5FileBindPath(path, nullptr, &context) != 0) {
    std::cerr << path << ": cannot be opened\n";
    status = 1;
  } else {
    const int directory = V5FileReadDirectory(&context);
    if (directory == -2) {
      std::cerr << path << ": too short to be a V5 file\n";
      status = 1;
    } else if (directory < 0) {
      std::cerr << path << ": its stream directory is missing or inconsistent\n";
      status = 1;
    } else {
      std::FILE* file = V5FileOpenRead(&context);
      std::cout << path << ": " << context.DirEntryCount << " entries\n";
      for (int i = 0; i < context.DirEntryCount; ++i) {
        const V5FileDirEntry& entry = context.DirEntries[i];
        const V5FileStreamEntry& stream = context.StreamEntries[i];
        unsigned char* bytes = nullptr;
        const int read = file != nullptr ? V5FileReadStreamData(file, i, &bytes, &context) : -1;
        std::free(bytes);
        std::printf("%4u  %-7s  %10d  %s%s\n", static_cast<unsigned>(entry.DirectoryId),
                    entry.TagWord1 == 1 ? "storage" : "stream", static_cast<int>(stream.Size), NameOf(entry).c_str(),
                    read < 0 ? "  (unreadable)" : "");
        if (read < 0) status = 1;
      }
      if (file != nullptr) std::fclose(file);
    }
  }
  V5FileFreeContext(&context);
  return status;
}

// The geometry record table of a document: level, counts, and records by type.
int Records(const char* path) {
  if (catv5::platform::AccessNarrow(path, 4) != 0 || !HasSignature(path)) {
    std::cerr << path << ": not a readable V5 file\n";
    return 1;
  }
  V5FileContext context;
  V5FileInitContext(&context, 0);
  int status = 1;
  if (V5FileOpen(path, &context, 1) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
  } else if (V5FileLoadCgrContSize(&context) != 0) {
    std::cerr << path << ": its \"CATCGRCont\" stream cannot be read\n";
  } else {
    const int parsed = InfoParseLoadedGeometry(&context);
    if (parsed == -2) {
      std::cerr << path << ": no \"CGMGeom\" stream\n";
    } else if (parsed != 0 || V5FileLinkCgmRecords(&context) != 0) {
      std::cerr << path << ": its \"CGMGeom\" stream cannot be parsed\n";
    } else {
      status = 0;
      if (context.CgmLevel == 0) {
        std::cerr << path << ": warning: CGM level 0 (no known release text), read with the oldest layout\n";
      }
      std::map<int, int> byType;
      long long links = 0;
      for (int i = 0; i < context.RecordCount; ++i) {
        ++byType[context.Records[i]->Type];
        links += context.Records[i]->ChildCount;
      }
      std::printf("%s: CGM level %d (%s), platform %s, modeller version %u\n", path, context.CgmLevel,
                  V5FileGetCgmLevelName(&context), V5FileGetPlatformName(&context),
                  static_cast<unsigned>(context.ModellerVersion));
      std::printf("%d records (%d coordinate-system), %d bodies, %d cloud bodies, %lld links\n", context.RecordCount,
                  context.TailRecordCount, context.Type500Count, context.Type400Count, links);
      for (const auto& [type, count] : byType) std::printf("  type %4d  %6d\n", type, count);
    }
  }
  V5FileClose(&context);
  return status;
}

}  // namespace

int InfoNames(int argc, char** argv);  // v5info --names KEY [LANG], in InfoNames.cpp
int DescribeStandards(const char* path);  // v5info --standards FILE..., in InfoStandards.cpp
int InfoSpecsMain(int argc, char** argv);  // v5info --specs FILE..., in InfoSpecs.cpp
int InfoLoadMain(int argc, char** argv);  // v5info --load FILE..., in InfoLoad.cpp

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--names") return InfoNames(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--cgr-annotations") { int InfoCgrAnnotationsMain(int, char**); return InfoCgrAnnotationsMain(argc, argv); }  // InfoCgrAnnotations.cpp
  if (argc >= 2 && std::string(argv[1]) == "--load") return InfoLoadMain(argc, argv);
  if (argc >= 3 && std::string(argv[1]) == "--standards") {
    int status = 0;
    for (int i = 2; i < argc; ++i) status |= DescribeStandards(argv[i]);
    return status;
  }
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::cout << "usage: v5info FILE...\n"
                 "       v5info --records FILE...\n"
                 "       v5info --specs FILE...\n"
                 "       v5info --geometry FILE...\n"
                 "       v5info --cgr FILE...\n"
                 "       v5info --cgr-annotations FILE...\n"
                 "       v5info --cgr-reps FILE...\n"
                 "       v5info --cgr-bodies FILE...\n"
                 "       v5info --standards FILE...   (the standards container: layers, filters, standards)\n"
                 "       v5info --brep FILE...\n"
                 "       v5info --entities FILE...\n"
                 "       v5info --topology [--ids] FILE...\n"
                 "       v5info --load FILE...\n"
                 "       v5info --open FILE...\n"
                 "       v5info --tree [--lang N] FILE...\n"
                 "       v5info --annotations FILE...\n"
                 "       v5info --product-features FILE...\n"
                 "       v5info --names KEY [LANG]\n"
                 "       v5info --materials FILE...\n"
                 "       v5info --knowledge FILE...   (parameters, design tables, publications, selection sets)\n"
                 "Lists the streams of each V5 file (number, kind, size, name), or says why\n"
                 "a file cannot be read; with --records, gives the geometry record table of\n"
                 "each part (its CGM level and its record count by type). The exit status is\n"
                 "1 when any file could not be read.\n";
    return argc < 2 ? 2 : 0;
  }
  if (std::string(argv[1]) == "--specs") return InfoSpecsMain(argc, argv);
  if (std::string(argv[1]) == "--open") { int InfoOpenMain(int, char**); return InfoOpenMain(argc, argv); }  // InfoOpen.cpp
  if (std::string(argv[1]) == "--annotations") { int InfoAnnotationsMain(int, char**); return InfoAnnotationsMain(argc, argv); }  // InfoAnnotations.cpp
  if (std::string(argv[1]) == "--product-features") { int InfoProductFeaturesMain(int, char**); return InfoProductFeaturesMain(argc, argv); }  // InfoProductFeatures.cpp
  if (std::string(argv[1]) == "--tree") { int InfoTreeMain(int, char**); return InfoTreeMain(argc, argv); }  // InfoTree.cpp
  if (std::string(argv[1]) == "--brep") { int InfoBrepMain(int, char**); return InfoBrepMain(argc, argv); }  // InfoBrep.cpp
  if (std::string(argv[1]) == "--geometry") return InfoGeometryMain(argc, argv);
  if (std::string(argv[1]) == "--cgr") return catv5::tools::CgrInfoMain(argc, argv);
  if (std::string(argv[1]) == "--entities") { int InfoEntitiesMain(int, char**); return InfoEntitiesMain(argc, argv); }  // InfoEntities.cpp
  if (std::string(argv[1]) == "--topology") { int InfoTopologyMain(int, char**); return InfoTopologyMain(argc, argv); }  // InfoTopology.cpp
  if (std::string(argv[1]) == "--cgr-reps") { int InfoCgrRepsMain(int, char**); return InfoCgrRepsMain(argc, argv); }  // InfoCgrReps.cpp
  if (std::string(argv[1]) == "--materials") { int InfoMaterialsMain(int, char**); return InfoMaterialsMain(argc, argv); }  // InfoMaterials.cpp
  if (std::string(argv[1]) == "--knowledge") { int InfoKnowledgeMain(int, char**); return InfoKnowledgeMain(argc, argv); }  // InfoKnowledge.cpp
  if (std::string(argv[1]) == "--cgr-bodies") { int InfoCgrBodiesMain(int, char**); return InfoCgrBodiesMain(argc, argv); }  // InfoCgrBodies.cpp
  const bool records = std::string(argv[1]) == "--records";
  if (records && argc < 3) {
    std::cerr << "usage: v5info --records FILE...\n";
    return 2;
  }
  int status = 0;
  for (int i = records ? 2 : 1; i < argc; ++i) status |= records ? Records(argv[i]) : Describe(argv[i]);
  return status;
}
