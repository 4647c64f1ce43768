/*
 * Walks a part's record table in index order, has the part's factories build an entity for each
 * curve or surface record, and keeps one row of plain numbers per entity. Records for which a
 * factory gives nothing are only counted. The entities are deleted along the way, so the summary
 * returned holds no reader objects.
 */
#include "tools/v5info/InfoRecordEntities.h"

#include <cstdio>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Surface.h"

namespace catv5::tools {

InfoEntitySummary InfoCollectRecordEntities(CC5PartInside* part) {
  InfoEntitySummary out;
  const V5FileContext* c = part->GetFileContext();
  for (int i = 0; i < c->RecordCount; ++i) {
    const CgmRecord* r = CgmGetRecord(i, c);
    if (r == nullptr) continue;
    const int type = r->Type;
    const bool curve = type >= 100 && type <= 170;
    const bool surface = type >= 200 && type <= 251;
    // The two ranges do not overlap, so past this line a record that is not a curve is a surface;
    // the factory choice and the casts below rely on it.
    if (!curve && !surface) continue;
    CC5Entity* made = curve ? part->CreateCurve(type, i, nullptr) : part->CreateSurface(type, i, nullptr);
    if (made == nullptr) {
      // Keyed by the record's type, as there is no entity to ask; covered is keyed by the entity's
      // own type id.
      ++out.notYet[type];
      continue;
    }
    InfoEntityRow row{i, type, made->GetType(), surface, {0, 0, 0, 0}, {0, 0, 0}, 0};
    if (curve) {
      auto* k = static_cast<CC5Curve*>(made);
      row.bounds[0] = k->GetStartParameter();
      row.bounds[1] = k->GetEndParameter();
      // A curve bounded by 0 and 4 is evaluated at 2; its bounds[2] and bounds[3] stay 0.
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

}  // namespace catv5::tools

