// v5info --brep FILE...: reads each part's B-rep map ("CATMFBRP") over its
// feature block and prints the map's version and byte order, the scope and
// node counts, where the nodes end, the attribute count of its graph and its
// attributes by kind; then runs the linking passes and prints each collected
// body with its face and edge counts and each face's neighbour count.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "tools/v5info/InfoTopologyIds.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

// The first stream of the file with that name; empty when there is none.
std::vector<unsigned char> Stream(const char* wanted, V5FileContext* context) {
  std::vector<unsigned char> out;
  for (int k = 0; k < V5FileStreamCount(context) && out.empty(); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, context);
    if (std::strcmp(name, wanted) != 0) continue;
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(k, nullptr, &bytes, context);
    if (bytes != nullptr && size > 0) out.assign(bytes, bytes + size);
    std::free(bytes);
  }
  return out;
}

// Runs the call; false with the message when it throws the reader's exception.
template <typename F>
bool Guarded(F call, std::string* message) {
  try {
    call();
  } catch (CC5Exception* e) {
    *message = e->message;
    delete e;
    return false;
  }
  return true;
}

// The linking passes over the part's record table, then each collected
// body: faces, distinct edges, edge uses, and per face its edges and neighbours.
// False when the geometry records do not read.
bool ShowBodies(CC5MfBrpBlock* brep, const std::vector<unsigned char>& geometry) {
  V5FileContext records;
  V5FileInitContext(&records, 0);
  if (geometry.empty() || V5FileParseCgmStream(geometry.data(), geometry.size(), &records) != 0 ||
      V5FileLinkCgmRecords(&records) != 0 || V5FileDecodeLoadedRecords(&records) != 0) {
    std::printf("  bodies: the geometry records do not read\n");
    V5FileFreeContext(&records);
    return false;
  }
  CC5MfBrpBlock::CollectSolidBodies(brep, &records, nullptr);
  CC5MfBrpBlock::AddScopeFeatures(brep);
  CC5MfBrpBlock::LinkScopeTools(brep);
  CC5MfBrpBlock::BuildFeatureMaps(brep);
  CC5MfBrpBlock::CollectOperandTools(brep);
  std::printf("  bodies %d, feature maps %d\n", CC5MfBrpBlock::GetBodyCount(brep), CC5MfBrpBlock::GetFeatureMapCount(brep));
  for (int i = 0; i < CC5MfBrpBlock::GetBodyCount(brep); ++i) {
    const int record = CC5MfBrpBlock::GetBody(brep, i);
    const CC5MfBrpBody body(record, &records);
    const std::vector<std::int32_t>& faces = *CC5MfBrpBody::GetFaces(&body);
    std::printf("  body %d (record tag %d, body tag %d): %zu faces, %d edges (%zu uses)\n", i,
                CgmGetRecordTag(record, &records), CC5MfBrpBody::GetBodyTag(&body), faces.size(),
                CC5MfBrpBody::GetDistinctEdgeCount(&body), CC5MfBrpBody::GetEdges(&body)->size());
    for (const std::int32_t face : faces) {
      std::vector<std::int32_t> edges, adjacent;
      CC5MfBrpBody::GetFaceEdges(&body, face, edges);
      CC5MfBrpBody::GetAdjacentFaces(&body, face, adjacent);
      std::printf("    face %d: %zu edges, %zu neighbours\n", face, edges.size(), adjacent.size());
    }
  }
  V5FileFreeContext(&records);
  return true;
}

int ShowBrep(const char* path) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  if (V5FileOpen(path, &context, 1) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
    V5FileClose(&context);
    return 1;
  }
  std::printf("%s:\n", path);
  const std::vector<unsigned char> features = Stream("CATPrtCont", &context);
  const std::vector<unsigned char> geometry = Stream("CGMGeom", &context);
  const std::vector<unsigned char> map = Stream("CATMFBRP", &context);
  int status = 0;
  CC5SpecBlock block(&context, nullptr, 0);
  std::string message;
  if (!features.empty()) {
    const unsigned char* p = features.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(features.size()), kCC5PartContainer);
    if (!Guarded([&] { CC5SpecBlock::Parse(&block); }, &message)) {
      std::printf("  feature block: %s\n", message.c_str());
      status = 1;
    }
  }
  V5FileContext probe;
  V5FileInitContext(&probe, 0);
  const int level = geometry.empty() ? -1 : V5FileProbeCgmLevel(geometry.data(), geometry.size(), &probe);
  V5FileFreeContext(&probe);
  CC5MfBrpStream stream;
  if (map.empty() || stream.Attach(map.data(), static_cast<std::uint32_t>(map.size()), 0) == 0) {
    std::printf("  no readable CATMFBRP container (%zu bytes)\n", map.size());
    V5FileClose(&context);
    return 1;
  }
  CC5MfBrpBlock brep;
  CC5MfBrpBlock::SetSources(&brep, &stream, features.empty() ? nullptr : &block);
  CC5MfBrpBlock::SetOwnerLevel(&brep, level >= 0 ? level - 2 : -1);
  int result = 0;
  const bool read = Guarded([&] { result = CC5MfBrpBlock::Read(&brep); }, &message);
  std::printf("  map: %zu bytes, version %d, %s-endian, owner level %d\n", map.size(), stream.GetVersion(),
              stream.IsLittleEndian() ? "little" : "big", CC5MfBrpBlock::GetOwnerLevel(&brep));
  const std::uint32_t nodesEnd = CC5MfBrpBlock::GetNodeCount(&brep) > 0
      ? CC5MfBrpNode::GetRecordOffset(CC5MfBrpBlock::GetNode(&brep, CC5MfBrpBlock::GetNodeCount(&brep) - 1)) +
            CC5MfBrpNode::GetRecordLength(CC5MfBrpBlock::GetNode(&brep, CC5MfBrpBlock::GetNodeCount(&brep) - 1))
      : 0;
  std::printf("  scopes %d, nodes %d (ending at %u), read to offset %u\n", CC5MfBrpBlock::GetScopeCount(&brep),
              CC5MfBrpBlock::GetNodeCount(&brep), nodesEnd, stream.GetOffset());
  if (const CC5BrpGraph* graph = CC5MfBrpBlock::GetBrpGraph(&brep)) {
    std::printf("  attribute graph: %d attributes\n", CC5BrpGraph::GetAttributeCount(graph));
    // How many attributes of each kind (the first 4 key bytes, in the map's byte order).
    std::map<std::int32_t, int> kinds;
    for (int i = 0; i < CC5BrpGraph::GetAttributeCount(graph); ++i) {
      CC5RawBytes* key = nullptr;
      if (CC5BrpAttribute::GetKeyBytes(CC5BrpGraph::GetAttribute(graph, i), &key) != 0 ||
          CC5RawBytes::GetSize(key) < 4)
        continue;
      const unsigned char* k = key->GetData();
      const std::uint32_t kind = stream.IsLittleEndian()
          ? (k[0] | k[1] << 8 | k[2] << 16 | static_cast<std::uint32_t>(k[3]) << 24)
          : (k[3] | k[2] << 8 | k[1] << 16 | static_cast<std::uint32_t>(k[0]) << 24);
      ++kinds[static_cast<std::int32_t>(kind)];
    }
    std::printf("  attribute kinds:");
    for (const auto& [kind, count] : kinds) std::printf(" %d x%d", kind, count);
    std::printf("\n");
  }
  else
    std::printf("  attribute graph: none\n");
  if (read && result == 1 && !ShowBodies(&brep, geometry)) status = 1;
  if (!read) {
    std::printf("  read failed: %s\n", message.c_str());
    status = 1;
  } else if (result != 1) {
    std::printf("  not read: the part has no feature block\n");
    status = 1;
  }
  V5FileClose(&context);
  return status;
}

}  // namespace

namespace {

// --brep --ids: per face and edge of each solid group, the persistent id its
// B-rep map node names, the node's name text, the feature it is attributed
// to and the source of its colour.
int ShowCellIds(const char* path) {
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = -3;
  CC5PartInside part(path, nullptr, &type, &options, 0);
  if (type != 0 || part.LoadFailed() || part.GetFileContext()->RecordCount <= 0) {
    std::printf("%s: no geometry records to read (type %d)\n", path, type);
    return 1;
  }
  const std::vector<catv5::tools::InfoCellIdRow> rows = catv5::tools::InfoCollectCellIds(&part);
  std::printf("%s: persistent ids (%zu cells)\n%s", path, rows.size(), catv5::tools::InfoFormatCellIds(rows).c_str());
  return 0;
}

}  // namespace

int InfoBrepMain(int argc, char** argv) {
  const bool ids = argc > 2 && std::string(argv[2]) == "--ids";
  if (argc < (ids ? 4 : 3)) {
    std::cerr << (ids ? "usage: v5info --brep --ids FILE...\n" : "usage: v5info --brep FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = ids ? 3 : 2; i < argc; ++i) status |= ids ? ShowCellIds(argv[i]) : ShowBrep(argv[i]);
  return status;
}
