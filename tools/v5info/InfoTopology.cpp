#include "tools/v5info/InfoTopology.h"
#include "tools/v5info/InfoTopologyIds.h"

#include <cstdio>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geometry/CgmFaceLoop.h"

namespace catv5::tools {

namespace {

InfoFaceRow FaceRow(CC5Face* face, const V5FileContext* c) {
  InfoFaceRow row;
  row.record = face->GetRecordIndex();
  row.typeId = face->GetType();
  row.loops = face->GetLoopCount();
  row.boxResult = face->GetParameterBox(&row.box[0], &row.box[1], &row.box[2], &row.box[3]);
  row.bounded = face->IsBounded();
  row.orientation = face->GetSkinOrientation();
  row.colorResult = face->GetColor(row.rgb, &row.found);
  (void)c;
  return row;
}

InfoBodyRow BodyRow(CC5Body* body, const V5FileContext* c) {
  InfoBodyRow row;
  row.record = body->GetRecordIndex();
  row.skins = body->GetSkinCount();
  for (int s = 0; s < row.skins; ++s) {
    CC5Skin* skin = body->GetSkin(s);
    if (skin == nullptr) continue;
    for (int f = 0; f < skin->GetFaceCount(); ++f) {
      CC5Face* face = skin->GetFace(f);
      if (face == nullptr) continue;
      ++row.faces;
      for (int l = 0; l < face->GetLoopCount(); ++l) {
        CC5Loop* loop = face->GetLoop(l);
        if (loop == nullptr) continue;
        ++row.loops;
        const int n = loop->GetEdgeCount();
        row.edges += n;
        for (int e = 0; e < n; ++e) ++row.edgeUses[CgmGetLoopEdge(loop->GetRecordIndex(), e, c)];
        delete loop;
      }
      row.faceRows.push_back(FaceRow(face, c));
      delete face;
    }
    delete skin;
  }
  return row;
}

}  // namespace

std::vector<InfoSolidRow> InfoCollectTopology(CC5PartInside* part) {
  std::vector<InfoSolidRow> out;
  const V5FileContext* c = part->GetFileContext();
  for (int i = 0; i < c->RecordCount; ++i) {
    if (CgmGetRecordType(i, c) != kCgmTypeSolid) continue;
    CC5Solid solid(i, part);
    InfoSolidRow row;
    row.record = i;
    for (int b = 0; b < solid.GetBodyCount(); ++b) {
      CC5Body* body = solid.GetBody(b);
      if (body == nullptr) continue;
      row.bodies.push_back(BodyRow(body, c));
      delete body;
    }
    out.push_back(std::move(row));
  }
  return out;
}

std::string InfoFormatTopology(const std::vector<InfoSolidRow>& solids) {
  std::string text;
  char line[320];
  for (const InfoSolidRow& solid : solids) {
    std::snprintf(line, sizeof line, "  solid record %d: %zu bodies\n", solid.record, solid.bodies.size());
    text += line;
    for (const InfoBodyRow& body : solid.bodies) {
      std::snprintf(line, sizeof line, "    body record %d: %d skins, %d faces, %d loops, %d edges (%zu distinct)\n",
                    body.record, body.skins, body.faces, body.loops, body.edges, body.edgeUses.size());
      text += line;
      for (const InfoFaceRow& f : body.faceRows) {
        std::snprintf(line, sizeof line, "      face record %d: type %d, %d loops, box", f.record, f.typeId, f.loops);
        text += line;
        if (f.boxResult == 1)
          std::snprintf(line, sizeof line, " u [%.9g, %.9g] v [%.9g, %.9g]", f.box[0], f.box[1], f.box[2], f.box[3]);
        else
          std::snprintf(line, sizeof line, " none (%d)", f.boxResult);
        text += line;
        std::snprintf(line, sizeof line, ", bounded %d, orientation %d, colour %d %d %d found %d\n", f.bounded,
                      f.orientation, f.rgb[0], f.rgb[1], f.rgb[2], f.found);
        text += line;
      }
    }
  }
  return text;
}

}  // namespace catv5::tools

// v5info --topology FILE...: 1 when a file cannot be read as a part.
int InfoTopologyMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: v5info --topology FILE...\n");
    return 2;
  }
  // Geometry, features and graphic properties are read, so that faces find
  // their colours.
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int status = 0;
  // --ids adds each face's and edge's persistent id, feature and colour source.
  const bool ids = std::string(argv[2]) == "--ids";
  if (ids && argc < 4) {
    std::fprintf(stderr, "usage: v5info --topology --ids FILE...\n");
    return 2;
  }
  for (int i = ids ? 3 : 2; i < argc; ++i) {
    int type = -3;
    CC5PartInside part(argv[i], nullptr, &type, &options, 0);
    if (type != 0 || part.LoadFailed() || part.GetFileContext()->RecordCount <= 0) {
      std::printf("%s: no geometry records to read (type %d)\n", argv[i], type);
      status = 1;
      continue;
    }
    const std::vector<catv5::tools::InfoSolidRow> solids = catv5::tools::InfoCollectTopology(&part);
    std::printf("%s: %zu solids\n%s", argv[i], solids.size(), catv5::tools::InfoFormatTopology(solids).c_str());
    if (ids) {
      const std::vector<catv5::tools::InfoCellIdRow> rows = catv5::tools::InfoCollectCellIds(&part);
      std::printf("  persistent ids (%zu cells)\n%s", rows.size(), catv5::tools::InfoFormatCellIds(rows).c_str());
    }
  }
  return status;
}
