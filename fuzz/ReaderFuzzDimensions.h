// Every query of the dimension classes on whatever a fuzzed annotation set
// hands out; the records, texts and objects they return are released.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5UserSurface.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"

namespace catv5::fuzz {

inline void ExerciseDimension(CC5TPSDimension* d) {
  if (d == nullptr) return;
  std::int32_t v = 0;
  std::uint8_t b = 0;
  double axis[9];
  double sum = 0.0, normal[3];
  d->IsShown(&v);
  d->GetLayer(&v);
  CC5TPSShape* view = nullptr;
  d->GetView(&view);
  delete view;
  d->GetViewAxis(axis);
  d->GetSurfaceCount(&v, 0);
  d->GetSurfaceCount(&v, 1);
  CC5UserSurface* surface = nullptr;
  d->GetSurface(0, &surface);
  delete surface;
  CC5Entity* entity = nullptr;
  d->GetGeometry(0, &entity);
  delete entity;
  d->GetViewNormal(&sum, normal);
  d->GetTextFrameMode(&v);
  d->GetDimensionKind(&v);
  d->GetDimensionBlocFlag(&b);
  if (auto* l = dynamic_cast<CC5TPSLinearDimension*>(d)) {
    DimensionValueInfo value;
    DimensionValueLayout layout;
    DimensionLineInfo line;
    ExtensionLineInfo ext;
    DimensionToleranceInfo tol;
    DimensionShortLineInfo shortLine;
    double values[2];
    l->GetDimensionType(&v);
    l->GetMainValue(&value);
    l->GetDualValue(&value);
    l->GetValueLayout(&layout);
    l->GetValueMode(&v);
    l->GetDimensionLine(&line);
    l->GetExtensionLines(&ext);
    l->GetMainTolerance(&tol);
    l->GetDualTolerance(&tol);
    l->IsOneSided(&v);
    l->GetDimensionStyleCode(&v);
    l->GetDimensionLineMode(&v);
    l->GetShortLine(&b, &shortLine);
    l->GetDimensionValues(&v, values);
    l->TestSurfaceClass(&b);
    l->TestSurfaceComposition(&b);
  }
  if (auto* c = dynamic_cast<CC5TPSCoordDimension*>(d)) {
    char *t0 = nullptr, *t1 = nullptr, *t2 = nullptr;
    c->GetTexts(&t0, &t1, &t2);
    std::free(t0);
    std::free(t1);
    std::free(t2);
    double position[2];
    c->GetAnchorPosition(&v, position);
    double angle = 0.0;
    c->GetAngle(&angle);
    CC5TPSTextStyle style;
    c->GetTextStyle(&style);
    c->GetLeaderCount(&v);
    for (int i = -1; i <= v && i < 8; ++i) {
      CC5TPSLeader* leader = nullptr;
      c->GetLeader(&leader, i);
      delete leader;
    }
  }
}

}  // namespace catv5::fuzz
