/*
 * Opens parts, walks them from groups down to edges, and prints what it finds. Collecting and
 * formatting are kept apart: the collectors copy numbers and names into rows and release the
 * groups, solids, bodies, skins, faces, loops and edges they obtain, while the formatters see only
 * rows. The cell walk is a second pass made on request, for tags, persistent ids and features. The
 * read switches have to be set before a part is opened, and the part must stay open until its rows
 * are collected.
 */
#include "tools/v5info/InfoTopology.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "catv5/catv5.h"
#include "tools/v5info/InfoOptions.h"

namespace catv5::tools {

namespace {

InfoFaceRow FaceRow(CC5Face* face) {
  InfoFaceRow row;
  row.record = face->GetRecordIndex();
  row.typeId = face->GetType();
  row.loops = face->GetLoopCount();
  // The result is kept beside the four numbers because the box is printed only when it is 1; any
  // other value is shown in its place.
  row.boxResult = face->GetParameterBox(&row.box[0], &row.box[1], &row.box[2], &row.box[3]);
  row.bounded = face->IsBounded();
  row.orientation = face->GetSkinOrientation();
  row.colorResult = face->GetColor(row.rgb, &row.found);
  return row;
}

// Counts and lists what one body holds. The caller keeps ownership of the body; skins, faces and
// loops fetched here are deleted here.
InfoBodyRow BodyRow(CC5Body* body) {
  InfoBodyRow row;
  row.record = body->GetRecordIndex();
  // The number the body reports, so it includes a skin that comes back null; faces and loops are
  // counted only when they are obtained.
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
        // Counts edge uses, not edges: an edge shared by two faces is added once for each loop
        // that runs through it.
        row.edges += n;
        for (int e = 0; e < n; ++e) {
          const std::unique_ptr<CC5Entity> edge(loop->GetEdge(e));
          // The map size gives the distinct edges. A closed box with 4 edges on each of its 6
          // faces has 24 uses of 12 records. Edges that come back null share the key -1, which
          // then counts as one distinct entry.
          ++row.edgeUses[edge != nullptr ? edge->GetRecordIndex() : -1];
        }
        delete loop;
      }
      // The row has to be taken before the face is deleted on the next line.
      row.faceRows.push_back(FaceRow(face));
      delete face;
    }
    delete skin;
  }
  return row;
}

}  // namespace

std::vector<InfoSolidRow> InfoCollectTopology(CC5Part* part) {
  std::vector<InfoSolidRow> out;
  // A solid that two groups hold (a solid group and a compound one) is walked
  // under the first.
  std::set<std::int32_t> seen;
  for (int g = 0; g < part->GetGroupCount(); ++g) {
    const std::unique_ptr<CC5Entity> made(part->GetGroup(g));
    // A dynamic_cast of null, or of an entity that is no group, gives null, and the loop condition
    // below then skips it.
    auto* group = dynamic_cast<CC5Group*>(made.get());
    for (int k = 0; group != nullptr && k < group->GetChildCount(); ++k) {
      const std::unique_ptr<CC5Entity> child(group->GetChild(k));
      auto* solid = dynamic_cast<CC5Solid*>(child.get());
      // insert reports false for a record index that is already in the set, so the same call both
      // tests and marks the solid.
      if (solid == nullptr || !seen.insert(solid->GetRecordIndex()).second) continue;
      InfoSolidRow row;
      row.record = solid->GetRecordIndex();
      for (int b = 0; b < solid->GetBodyCount(); ++b) {
        const std::unique_ptr<CC5Body> body(solid->GetBody(b));
        if (body != nullptr) row.bodies.push_back(BodyRow(body.get()));
      }
      out.push_back(std::move(row));
    }
  }
  // Sorting by record index makes the order independent of how the groups are arranged. No two
  // rows compare equal, since each index was admitted once.
  std::sort(out.begin(), out.end(), [](const InfoSolidRow& a, const InfoSolidRow& b) { return a.record < b.record; });
  return out;
}

namespace {

// The flag must match the real type of the cell, because it selects an unchecked static_cast.
// InfoCollectCells passes true with a CC5Face and false only after testing for CC5CurveSegment.
void AddCell(CC5Entity* cell, bool face, std::vector<InfoCellRow>* out) {
  InfoCellRow row;
  row.face = face;
  row.tag = cell->GetRecordTag();
  CC5Object* made = nullptr;
  const bool has = face ? static_cast<CC5Face*>(cell)->GetPersistentID(&made)
                        : static_cast<CC5CurveSegment*>(cell)->GetPersistentID(&made);
  // Takes ownership before the type is tested, so an object that turns out not to be a
  // CC5PersistentID is released as well.
  const std::unique_ptr<CC5Object> held(made);
  if (auto* id = dynamic_cast<CC5PersistentID*>(made); has && id != nullptr) {
    for (int p = 0; p < id->GetPathCount(); ++p) {
      int count = 0;
      std::int32_t* values = nullptr;
      id->GetIds(p, &count, &values);
      // When no values are handed over the count is ignored and an empty path is added, so the row
      // keeps one entry per path.
      row.ids.emplace_back(values, values + (values != nullptr ? count : 0));
    }
  }
  row.feature = cell->GetFeatureTag();
  // Tags below 1 are folded into 0, the one value that InfoFormatCells prints as "feature none".
  if (row.feature < 1) row.feature = 0;
  if (char* name = cell->GetFeatureName()) {
    row.featureName = name;
    // The name is a C allocation that this function owns; the row has already made its own copy.
    std::free(name);
  }
  out->push_back(std::move(row));
}

}  // namespace

// Rows stay in walk order, each face followed by the edges of its loops. An edge used by two faces
// therefore gets a row under each.
std::vector<InfoCellRow> InfoCollectCells(CC5Part* part) {
  std::vector<InfoCellRow> out;
  std::set<std::int32_t> seen;  // a solid two groups hold, once
  for (int g = 0; g < part->GetGroupCount(); ++g) {
    const std::unique_ptr<CC5Entity> made(part->GetGroup(g));
    auto* group = dynamic_cast<CC5Group*>(made.get());
    // Only solid groups are walked here, whereas InfoCollectTopology looks for solids in groups of
    // every type.
    if (group == nullptr || group->GetType() != kCC5SolidGroupType) continue;
    for (int k = 0; k < group->GetChildCount(); ++k) {
      const std::unique_ptr<CC5Entity> child(group->GetChild(k));
      auto* solid = dynamic_cast<CC5Solid*>(child.get());
      if (solid == nullptr || !seen.insert(solid->GetRecordIndex()).second) continue;
      for (int b = 0; b < solid->GetBodyCount(); ++b) {
        const std::unique_ptr<CC5Body> body(solid->GetBody(b));
        // The null tests in these loop conditions stand in for early exits: a missing body, skin
        // or loop simply gives no passes.
        for (int s = 0; body != nullptr && s < body->GetSkinCount(); ++s) {
          const std::unique_ptr<CC5Skin> skin(body->GetSkin(s));
          for (int f = 0; skin != nullptr && f < skin->GetFaceCount(); ++f) {
            const std::unique_ptr<CC5Face> face(skin->GetFace(f));
            if (face == nullptr) continue;
            AddCell(face.get(), true, &out);
            for (int l = 0; l < face->GetLoopCount(); ++l) {
              const std::unique_ptr<CC5Loop> loop(face->GetLoop(l));
              for (int e = 0; loop != nullptr && e < loop->GetEdgeCount(); ++e) {
                const std::unique_ptr<CC5Entity> edge(loop->GetEdge(e));
                // Edges of another class get no row; this test is also what makes the cast in
                // AddCell valid.
                if (dynamic_cast<CC5CurveSegment*>(edge.get()) != nullptr) AddCell(edge.get(), false, &out);
              }
            }
          }
        }
      }
    }
  }
  return out;
}

std::string InfoFormatCells(const std::vector<InfoCellRow>& rows) {
  std::string text;
  char line[512];
  for (const InfoCellRow& r : rows) {
    std::snprintf(line, sizeof line, "    %s tag %d: id", r.face ? "face" : "edge", r.tag);
    text += line;
    if (r.ids.empty()) text += " none";
    // Values within a path are joined by dots and paths by bars: {1, 2, 3} and {4} print as "id
    // 1.2.3 | 4".
    for (std::size_t p = 0; p < r.ids.size(); ++p) {
      text += p == 0 ? " " : " | ";
      for (std::size_t k = 0; k < r.ids[p].size(); ++k) {
        if (k > 0) text += '.';
        text += std::to_string(r.ids[p][k]);
      }
    }
    if (r.feature != 0)
      std::snprintf(line, sizeof line, ", feature %d \"%s\"\n", r.feature, r.featureName.c_str());
    else
      std::snprintf(line, sizeof line, ", feature none\n");
    text += line;
  }
  return text;
}

// Each piece is formatted into the same buffer and appended to the text before the buffer is
// written again, so that order must be kept.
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
  // --ids adds each face's and edge's tag, persistent id and feature; the
  // B-rep map's names and the colour sources are listed by --brep --ids.
  const bool ids = std::string(argv[2]) == "--ids";
  if (ids && argc < 4) {
    std::fprintf(stderr, "usage: v5info --topology --ids FILE...\n");
    return 2;
  }
  // Geometry, features and graphic properties are read, so that faces find
  // their colours.
  const catv5::tools::InfoKeptReadOptions kept;
  // These switches must come before the open call below, as reading happens under the options then
  // in force.
  CC5EnableReadGeometry();
  CC5EnableReadSpecifications();
  CC5SetReadGraphicProperties(1);
  int status = 0;
  for (int i = ids ? 3 : 2; i < argc; ++i) {
    // The pointer is kept in its base type because CC5ReleaseObject takes its address, and the
    // object has to be released even when it is not a part.
    CC5Object* opened = CC5OpenPartDocument(argv[i], nullptr, -3);
    auto* part = dynamic_cast<CC5Part*>(opened);
    if (part == nullptr || part->GetGroupCount() <= 0) {
      std::printf("%s: no geometry to read (%s)\n", argv[i], part == nullptr ? "not opened as a part" : "no group");
      CC5ReleaseObject(&opened);
      // One unreadable file sets the exit status, but the files after it are still listed.
      status = 1;
      continue;
    }
    const std::vector<catv5::tools::InfoSolidRow> solids = catv5::tools::InfoCollectTopology(part);
    std::printf("%s: %zu solids\n%s", argv[i], solids.size(), catv5::tools::InfoFormatTopology(solids).c_str());
    if (ids) {
      const std::vector<catv5::tools::InfoCellRow> rows = catv5::tools::InfoCollectCells(part);
      std::printf("  persistent ids (%zu cells)\n%s", rows.size(), catv5::tools::InfoFormatCells(rows).c_str());
    }
    // Released only after both collectors have run; the rows hold copies and do not need the part.
    CC5ReleaseObject(&opened);
  }
  return status;
}
