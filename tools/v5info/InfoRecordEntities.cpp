#include "tools/v5info/InfoEntities.h"

#include <cstdio>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "tools/v5info/InfoGroups.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Surface.h"

namespace catv5::tools {

InfoEntitySummary InfoCollectEntities(CC5PartInside* part) {
  InfoEntitySummary out;
  const V5FileContext* c = part->GetFileContext();
  for (int i = 0; i < c->RecordCount; ++i) {
    const CgmRecord* r = CgmGetRecord(i, c);
    if (r == nullptr) continue;
    const int type = r->Type;
    const bool curve = type >= 100 && type <= 170;
    const bool surface = type >= 200 && type <= 251;
    if (!curve && !surface) continue;
    CC5Entity* made = curve ? part->CreateCurve(type, i, nullptr) : part->CreateSurface(type, i, nullptr);
    if (made == nullptr) {
      ++out.notYet[type];
      continue;
    }
    InfoEntityRow row{i, type, made->GetType(), surface, {0, 0, 0, 0}, {0, 0, 0}, 0};
    if (curve) {
      auto* k = static_cast<CC5Curve*>(made);
      row.bounds[0] = k->GetStartParameter();
      row.bounds[1] = k->GetEndParameter();
      row.evaluated = k->Eval((row.bounds[0] + row.bounds[1]) / 2.0, row.middle, nullptr, nullptr);
    } else {
      auto* s = static_cast<CC5Surface*>(made);
      row.bounds[0] = s->GetUStartParameter();
      row.bounds[1] = s->GetUEndParameter();
      row.bounds[2] = s->GetVStartParameter();
      row.bounds[3] = s->GetVEndParameter();
      row.evaluated = s->Eval((row.bounds[0] + row.bounds[1]) / 2.0, (row.bounds[2] + row.bounds[3]) / 2.0,
                              row.middle, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    }
    ++out.covered[row.typeId];
    out.rows.push_back(row);
    delete made;
  }
  return out;
}

std::string InfoFormatEntities(const InfoEntitySummary& summary) {
  std::string text;
  char line[256];
  for (const auto& [type, count] : summary.covered) {
    std::snprintf(line, sizeof line, "  type %d: %d\n", type, count);
    text += line;
    for (const InfoEntityRow& row : summary.rows) {
      if (row.typeId != type) continue;
      if (row.surface)
        std::snprintf(line, sizeof line, "    record %d: u [%.9g, %.9g] v [%.9g, %.9g]", row.record, row.bounds[0],
                      row.bounds[1], row.bounds[2], row.bounds[3]);
      else
        std::snprintf(line, sizeof line, "    record %d: t [%.9g, %.9g]", row.record, row.bounds[0], row.bounds[1]);
      text += line;
      if (row.evaluated == 1)
        std::snprintf(line, sizeof line, " middle (%.9g, %.9g, %.9g)\n", row.middle[0], row.middle[1], row.middle[2]);
      else
        std::snprintf(line, sizeof line, " middle not evaluated (%d)\n", row.evaluated);
      text += line;
    }
  }
  int notYet = 0;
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
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    int type = -3;
    CC5PartInside part(argv[i], nullptr, &type, nullptr, 0);
    if (type != 0 || part.LoadFailed() || part.GetFileContext()->RecordCount <= 0) {
      std::printf("%s: no geometry records to read (type %d)\n", argv[i], type);
      status = 1;
      continue;
    }
    const catv5::tools::InfoEntitySummary s = catv5::tools::InfoCollectEntities(&part);
    std::printf("%s: %zu curve and surface entities\n%s", argv[i], s.rows.size(),
                catv5::tools::InfoFormatEntities(s).c_str());
    std::fputs(catv5::tools::InfoFormatAxesAndClouds(&part).c_str(), stdout);
  }
  return status;
}
