// One round of the reader on arbitrary bytes: bind the bytes as a file, read
// its directory and every stream, then open it as a document (header streams,
// container table) and read every listed stream whole and in part, parsing and
// linking each "CGMGeom" stream into a geometry record table; the bytes
// themselves also go through the geometry parser as a "CGMGeom" stream, and
// through document identification as a CATPart and as a CATProduct. Shared by
// the fuzz target and the test that replays the corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "fuzz/ReaderFuzzGeometry.h"
#include "fuzz/ReaderFuzzScratch.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "fuzz/ReaderFuzzCgr.h"
#include "fuzz/ReaderFuzzCgrAnnot.h"
#include "fuzz/ReaderFuzzCgrParse.h"

#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "fuzz/ReaderFuzzSpec.h"
#include "fuzz/ReaderFuzzToolTree.h"
#include "fuzz/ReaderFuzzStandards.h"
#include "fuzz/ReaderFuzzRtf.h"
#include "fuzz/ReaderFuzzLoad.h"
#include "fuzz/ReaderFuzzBrep.h"
#include "fuzz/ReaderFuzzEntryPoints.h"
#include "fuzz/ReaderFuzzDocuments.h"
#include "fuzz/ReaderFuzzProductComponent.h"
#include "fuzz/ReaderFuzzEntities.h"
#include "fuzz/ReaderFuzzTopology.h"
#include "fuzz/ReaderFuzzGroups.h"
#include "fuzz/ReaderFuzzFeatures.h"
#include "fuzz/ReaderFuzzAnnotations.h"
#include "fuzz/ReaderFuzzProduct.h"
#include "fuzz/ReaderFuzzNames.h"
#include "fuzz/ReaderFuzzKnowledge.h"

namespace catv5::fuzz {

// The file the bytes are written to, in the process's scratch folder.
inline const std::string& ScratchPath() {
  static const std::string path = ScratchFile("input");
  return path;
}

// Scratch files named with a document extension, for identification.
inline const std::string& ScratchPathWith(const char* extension) {
  static const std::string part = ScratchFile("input.CATPart"), product = ScratchFile("input.CATProduct");
  return std::strcmp(extension, ".CATPart") == 0 ? part : product;
}

// Identifies the bytes as a document of each extension.
inline void Identify(const std::uint8_t* data, std::size_t size) {
  for (const char* extension : {".CATPart", ".CATProduct"}) {
    const std::string& path = ScratchPathWith(extension);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) continue;
    if (size != 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
    V5FileContext context;
    V5FileInitContext(&context, 0);
    int release = 0, servicePack = 0, extensionFlag = 0, platform = 0;
    V5FileIdentify(path.c_str(), &release, &servicePack, &extensionFlag, &platform, &context);
    V5FileFreeContext(&context);
  }
}

// Parses the bytes as a "CGMGeom" stream into the context's table and links it.
inline void ParseGeometry(const std::uint8_t* data, std::size_t size, V5FileContext* context) {
  if (V5FileParseCgmStream(data, size, context) == 0) V5FileLinkCgmRecords(context);
  ExerciseGeometry(context);
}

inline int ReadAsV5File(const std::uint8_t* data, std::size_t size) {
  SpecRound(data, size);
  ToolTreeRound(data, size);
  BrepRound(data, size);
  DecodeOneRecord(data, size);
  OpenAsCgr(data, size);
  CgrAnnotRound(data, size);
  CgrParseRound(data, size);
  {
    V5FileContext raw;
    V5FileInitContext(&raw, 0);
    ParseGeometry(data, size, &raw);
    V5FileFreeContext(&raw);
  }

  const std::string& path = ScratchPath();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  if (size != 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
  V5FileContext context;
  V5FileInitContext(&context, 0);
  if (V5FileBindPath(path.c_str(), nullptr, &context) == 0 && V5FileReadDirectory(&context) >= 0) {
    if (std::FILE* file = V5FileOpenRead(&context)) {
      for (int i = 0; i < context.DirEntryCount; ++i) {
        unsigned char* bytes = nullptr;
        V5FileReadStreamData(file, i, &bytes, &context);
        std::free(bytes);
      }
      std::fclose(file);
    }
  }
  V5FileFreeContext(&context);

  V5FileInitContext(&context, 0);
  if (V5FileOpen(path.c_str(), &context, 1) >= 0) {
    V5FileLoadCgrContSize(&context);
    for (int k = 0; k < V5FileStreamCount(&context); ++k) {
      char name[kV5NameBufferSize] = {0};
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, name, &bytes, &context);
      // Each geometry stream gets a table of its own.
      if (n > 0 && std::strcmp(name, "CGMGeom") == 0) {
        V5FileFreeCgmTable(&context);
        ParseGeometry(bytes, static_cast<std::size_t>(n), &context);
      }
      std::free(bytes);
      bytes = nullptr;
      V5FileReadStreamPrefix(k, nullptr, 5, &bytes, &context);
      std::free(bytes);
      int count = 0;
      int* linked = nullptr;
      V5FileGetLinkedRecords(k, &count, &linked, &context);
      std::free(linked);
    }
  }
  V5FileClose(&context);
  LoadAsDocument(path);
  EntryPointsRound(path, data, size);
  DocumentsRound(path, data, size);
  ProductComponentRound(data, size);
  EntitiesRound(path);
  TopologyRound(path);
  GroupsRound(path);
  FeatureContextRound(path);
  AnnotationsRound(path, data, size);
  ProductReaderRound(path, data, size);
  Identify(data, size);
  ReadAsStdContainer(data, size);
  ParseAsRichText(data, size);
  ParseAsStoredNames(data, size);
  KnowledgeRound(path, data, size);
  ResolveStoredNames(data, size);
  WeldGeometryRound(data, size);
  return 0;
}

}  // namespace catv5::fuzz
