/*
 * Lists the distinct curves and surfaces of a part with a sample point on each. InfoEntitiesMain
 * opens the files one by one, InfoCollectEntities sends a Walk down from every group, and
 * InfoFormatEntities turns the resulting summary into text. The walk deletes the children it is
 * handed as it goes, so rows hold copied numbers and no entity pointers. One set of record indexes
 * per part keeps shared geometry from being listed twice.
 */
#include "tools/v5info/InfoEntities.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

#include "catv5/catv5.h"
#include "tools/v5info/InfoOptions.h"
#include "tools/v5info/InfoGroups.h"

namespace catv5::tools {

namespace {

// Recursive visitor that gathers its results in out. Use one instance for a whole part: a fresh
// one per group would forget what earlier groups have listed.
class Walk {
public:
  InfoEntitySummary out;

  // Borrows e and leaves deletion to the caller. Null is ignored, so Owned can pass on whatever a
  // getter returned. Curves and surfaces end the descent; the other kinds recurse through their
  // children.
  void Entity(CC5Entity* e) {
    if (e == nullptr) return;
    if (auto* curve = dynamic_cast<CC5Curve*>(e)) return Curve(curve);
    if (auto* surface = dynamic_cast<CC5Surface*>(e)) return Surface(surface);
    if (auto* group = dynamic_cast<CC5Group*>(e)) {
      for (int k = 0; k < group->GetChildCount(); ++k) Owned(group->GetChild(k));
    } else if (auto* solid = dynamic_cast<CC5Solid*>(e)) {
      for (int b = 0; b < solid->GetBodyCount(); ++b) Owned(solid->GetBody(b));
    } else if (auto* body = dynamic_cast<CC5Body*>(e)) {
      for (int s = 0; s < body->GetSkinCount(); ++s) Owned(body->GetSkin(s));
    } else if (auto* skin = dynamic_cast<CC5Skin*>(e)) {
      for (int f = 0; f < skin->GetFaceCount(); ++f) Owned(skin->GetFace(f));
      // The call with two null pointers asks for the count alone; the arrays are fetched in
      // Unsupported when there is something to count.
      Unsupported(skin->GetUnsupportedFaces(nullptr, nullptr) > 0, skin, nullptr);
    } else if (auto* face = dynamic_cast<CC5Face*>(e)) {
      Face(face);
    } else if (auto* loop = dynamic_cast<CC5Loop*>(e)) {
      for (int k = 0; k < loop->GetEdgeCount(); ++k) Owned(loop->GetEdge(k));
    } else if (auto* composite = dynamic_cast<CC5CompositeCurve*>(e)) {
      for (int k = 0; k < composite->GetSegmentCount(); ++k) Owned(composite->GetSegment(k));
      // No count is asked for first here; a result of zero simply leaves the counting loop idle.
      Unsupported(true, nullptr, composite);
    } else if (auto* segment = dynamic_cast<CC5CurveSegment*>(e)) {
      // The segment's index is claimed before the curve is built, so a repeated segment builds
      // nothing. Curve is then told not to check, since a curve reporting that same index would be
      // taken for a duplicate and dropped.
      if (!seen_.insert(segment->GetCurveRecordIndex()).second) return;
      std::unique_ptr<CC5Curve> curve(segment->CreateCurve());
      if (curve != nullptr) Curve(curve.get(), false);
    }
  }

private:
  void Owned(CC5Entity* e) {
    // Takes ownership: the child is deleted once its whole subtree has been walked.
    std::unique_ptr<CC5Entity> held(e);
    Entity(e);
  }

  void Face(CC5Face* face) {
    // Face types lie 1000 above the key used for counting, so a face of type 1007 without a
    // surface is counted under 7. This count goes up per face, whereas a surface shared by two
    // faces gives one row.
    const int support = face->GetType() - 1000;
    std::unique_ptr<CC5Surface> surface(face->GetSurface());
    if (surface != nullptr)
      Surface(surface.get());
    else
      ++out.notYet[support];
    // The loops are walked even when the face has no surface, so its edge curves are still listed.
    for (int l = 0; l < face->GetLoopCount(); ++l) Owned(face->GetLoop(l));
  }

  // The faces of a skin or the segments of a composite curve that no class
  // covers, counted by their raw record type.
  void Unsupported(bool any, CC5Skin* skin, CC5CompositeCurve* composite) {
    if (!any) return;
    int* indexes = nullptr;
    int* types = nullptr;
    int n = 0;
    if (skin != nullptr)
      n = skin->GetUnsupportedFaces(&indexes, &types);
    else if (composite != nullptr)
      n = composite->GetUnsupportedSegments(&indexes, &types);
    for (int i = 0; i < n && types != nullptr; ++i) ++out.notYet[types[i]];
    // Both arrays belong to this method after the call and are released with free, not delete.
    std::free(indexes);
    std::free(types);
  }

  // Samples the curve halfway between its bounds: from 2 to 6 it evaluates at 4. The evaluator's
  // result is stored with the row, so a failed evaluation still leaves a row with its bounds.
  void Curve(CC5Curve* k, bool check = true) {
    if (check && !seen_.insert(k->GetRecordIndex()).second) return;
    InfoEntityRow row{k->GetRecordIndex(), 0, k->GetType(), false, {0, 0, 0, 0}, {0, 0, 0}, 0};
    row.bounds[0] = k->GetStartParameter();
    row.bounds[1] = k->GetEndParameter();
    row.evaluated = k->Eval((row.bounds[0] + row.bounds[1]) / 2.0, row.middle, nullptr, nullptr);
    Add(row);
  }

  void Surface(CC5Surface* s) {
    if (!seen_.insert(s->GetRecordIndex()).second) return;
    // The initialiser is positional and must follow the field order of InfoEntityRow; the true
    // marks a surface, which makes the formatter print u and v bounds.
    InfoEntityRow row{s->GetRecordIndex(), 0, s->GetType(), true, {0, 0, 0, 0}, {0, 0, 0}, 0};
    row.bounds[0] = s->GetUStartParameter();
    row.bounds[1] = s->GetUEndParameter();
    row.bounds[2] = s->GetVStartParameter();
    row.bounds[3] = s->GetVEndParameter();
    row.evaluated = s->Eval((row.bounds[0] + row.bounds[1]) / 2.0, (row.bounds[2] + row.bounds[3]) / 2.0, row.middle,
                            nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    Add(row);
  }

  void Add(const InfoEntityRow& row) {
    // Count and row are added together, so a type's count equals its number of rows.
    ++out.covered[row.typeId];
    out.rows.push_back(row);
  }

  // Record indexes already taken, shared by curves, surfaces and curve segments alike.
  std::unordered_set<std::int32_t> seen_;
};

}  // namespace

InfoEntitySummary InfoCollectEntities(CC5Part* part) {
  Walk walk;
  for (int i = 0; i < part->GetGroupCount(); ++i) {
    std::unique_ptr<CC5Entity> group(part->GetGroup(i));
    walk.Entity(group.get());
  }
  // Rows arrive in the order of the walk; sorting makes the listing follow the record table
  // instead.
  std::sort(walk.out.rows.begin(), walk.out.rows.end(),
            [](const InfoEntityRow& a, const InfoEntityRow& b) { return a.record < b.record; });
  return walk.out;
}

std::string InfoFormatEntities(const InfoEntitySummary& summary, bool withRows) {
  std::string text;
  char line[256];
  for (const auto& [type, count] : summary.covered) {
    std::snprintf(line, sizeof line, "  type %d: %d\n", type, count);
    text += line;
    for (const InfoEntityRow& row : summary.rows) {
      // All rows are scanned again for each type, which groups them by type while keeping record
      // order inside a group.
      if (!withRows || row.typeId != type) continue;
      if (row.surface)
        std::snprintf(line, sizeof line, "    record %d: u [%.9g, %.9g] v [%.9g, %.9g]", row.record, row.bounds[0],
                      row.bounds[1], row.bounds[2], row.bounds[3]);
      else
        std::snprintf(line, sizeof line, "    record %d: t [%.9g, %.9g]", row.record, row.bounds[0], row.bounds[1]);
      text += line;
      // Exactly 1 counts as evaluated; for another result the number is shown in place of the
      // point.
      if (row.evaluated == 1)
        std::snprintf(line, sizeof line, " middle (%.9g, %.9g, %.9g)\n", row.middle[0], row.middle[1], row.middle[2]);
      else
        std::snprintf(line, sizeof line, " middle not evaluated (%d)\n", row.evaluated);
      text += line;
    }
  }
  int notYet = 0;
  // The total is printed ahead of its parts, so it needs its own pass. Two of type 5 and one of
  // type 9 give "not yet: 3 5 x2 9 x1".
  for (const auto& [type, count] : summary.notYet) notYet += count;
  std::snprintf(line, sizeof line, "  not yet: %d", notYet);
  text += line;
  for (const auto& [type, count] : summary.notYet) {
    std::snprintf(line, sizeof line, " %d x%d", type, count);
    text += line;
  }
  text += "\n";
  return text;
}

}  // namespace catv5::tools

// v5info --entities FILE...: 1 when a file cannot be read as a part.
int InfoEntitiesMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: v5info --entities FILE...\n");
    return 2;
  }
  // The groups come from the feature tree.
  const catv5::tools::InfoKeptReadOptions kept;
  // Both switches are set before the first document is opened.
  CC5EnableReadGeometry();
  CC5EnableReadSpecifications();
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    CC5Object* opened = CC5OpenPartDocument(argv[i], nullptr, -3);
    auto* part = dynamic_cast<CC5Part*>(opened);
    // The cast also gives null when nothing was opened, so one test covers a failed open, a
    // document of another kind and a part without groups. The remaining files are still handled.
    if (part == nullptr || part->GetGroupCount() <= 0) {
      std::printf("%s: no geometry to read (%s)\n", argv[i], part == nullptr ? "not opened as a part" : "no group");
      CC5ReleaseObject(&opened);
      status = 1;
      continue;
    }
    const catv5::tools::InfoEntitySummary s = catv5::tools::InfoCollectEntities(part);
    std::printf("%s: %zu curve and surface entities\n%s", argv[i], s.rows.size(),
                catv5::tools::InfoFormatEntities(s).c_str());
    std::fputs(catv5::tools::InfoFormatAxesAndClouds(part).c_str(), stdout);
    // part points to the same object as opened, so the release has to follow its last use.
    CC5ReleaseObject(&opened);
  }
  return status;
}
