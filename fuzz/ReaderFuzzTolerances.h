// Every query of a geometrical tolerance (rows, boxes and texts with indexes
// in and out of range, frame, leaders, view, surfaces, dimension, auxiliary
// feature indicators), of its GD&T semantics and composite segments, and of a
// roughness symbol; everything handed out is released.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5TPSGDTSemanticInside.h"
#include "reader/annotations/CC5TPSGeometricToleranceInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSRoughnessInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/product/CC5ObjectCollection.h"

namespace catv5::fuzz {

// Releases the two strings that one query hands out together; either may be null, which free
// ignores.
inline void FreePair(char* a, char* b) {
  std::free(a);
  std::free(b);
}

// Borrows the semantic: the caller deletes it afterwards. Null is accepted, so a tolerance without
// semantics needs no test at the call.
inline void ExerciseSemantic(CC5TPSGDTSemantic* s) {
  if (s == nullptr) return;
  std::int32_t v = 0, w = 0;
  std::uint8_t b = 0;
  CC5Parameter *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
  CC5UserSurface *u1 = nullptr, *u2 = nullptr;
  CC5TPSShape *a1 = nullptr, *a2 = nullptr;
  // The parameters and user surfaces handed out are the caller's.
  const auto drop = [&] {
    delete p1;
    delete p2;
    delete p3;
    delete u1;
    delete u2;
    p1 = p2 = p3 = nullptr;
    u1 = u2 = nullptr;
  };
  s->GetToleranceType(&v);
  s->GetToleranceCode(&v);
  s->GetValueSelector(&v);
  s->GetToleranceValue(&p1);
  drop();
  s->GetZoneSurfaces(&u1, &u2);
  drop();
  // Before the list, so that the projected-zone flag may come first.
  CC5ObjectCollection* collection = nullptr;
  s->GetProjectedZoneExtensions(&collection, &b);
  delete collection;
  s->GetProjectedZoneDimensions(&a1, &a2);
  delete a1;
  delete a2;
  std::int32_t* list = nullptr;
  // The modifiers are asked for twice on the same object, so a repeated query is exercised too.
  // The list is freed and set to null between the two.
  for (int k = 0; k < 2; ++k) {
    s->GetModifiers(&v, &list);
    std::free(list);
    list = nullptr;
  }
  s->GetIntersectionPlane(&v, &a1);
  delete a1;
  // This query gives out two kinds of object: the shape is deleted directly, the parameter through
  // drop.
  s->GetOrientationPlane(&v, &a1, &p1);
  delete a1;
  drop();
  s->GetOrientationPlaneElements(&a1, &a2);
  delete a1;
  delete a2;
  s->GetThreadModifier(&v);
  s->GetControlledElement(&v, &u1);
  drop();
  s->GetUnitBasisFlag(&b);
  s->GetUnitBasis(&v, &p1, &p2, &w, &p3);
  drop();
  s->GetProjectedZone(&u1, &p1, &p2);
  drop();
  s->GetShiftedProfile(&v, &p1);
  drop();
  s->GetReferenceFrame(&a1);
  delete a1;
  CC5GDTCompositeTolerance* c = nullptr;
  // The composite tolerance is the caller's and is deleted last. p1 is reused for both segments,
  // so it is dropped after segment 2 before segment 3 fills it again.
  if (s->GetCompositeTolerance(&c) == 1 && c != nullptr) {
    std::uint8_t f[3];
    c->GetSegment2Value(&v, &p1);
    drop();
    c->GetSegment2Flags(f);
    c->GetSegment3Value(&v, &p1);
    drop();
    c->GetSegment3Flags(f);
    delete c;
  }
}

// Borrows the tolerance and deletes what its queries hand out, apart from the geometry. The
// variables for numbers and flags are shared scratch: later queries overwrite them.
inline void ExerciseTolerance(CC5TPSGeometricTolerance* t) {
  if (t == nullptr) return;
  std::int32_t v = 0;
  std::uint8_t b = 0;
  double d[9];
  char *c1 = nullptr, *c2 = nullptr;
  t->IsShown(&v);
  t->GetLayer(&v);
  t->GetPositionAndAngle(d);
  CC5TPSTextFrame frame;
  t->GetTextFrame(&frame);
  CC5TPSTextStyle* style = nullptr;
  t->GetTextStyle(&style);
  delete style;
  CC5TPSFormattedText* text = nullptr;
  t->GetUpperText(&text);
  delete text;
  t->GetLowerText(&text);
  delete text;
  t->GetUpperString(&c1, &c2);
  FreePair(c1, c2);
  t->GetLowerString(&c1, &c2);
  FreePair(c1, c2);
  std::int32_t rows = 0;
  t->GetRowCount(&rows);
  // Goes from one below the first row to one beyond the count: with two rows, r takes -1, 0, 1, 2
  // and 3. The limit of 16 holds whatever count the file claims.
  for (int r = -1; r <= rows + 1 && r < 16; ++r) {
    std::int32_t boxes = 0;
    t->GetBoxCount(r, &boxes);
    t->GetRowToleranceType(r, &v);
    // The box count is reset to 0 for each row, so a row that reports none is still asked for
    // boxes -1, 0 and 1.
    for (int k = -1; k <= boxes + 1 && k < 16; ++k) {
      t->GetBoxText(r, k, &text);
      delete text;
      t->GetBoxString(r, k, &c1, &c2);
      FreePair(c1, c2);
    }
    CC5TPSAuxiliaryFeatureIndicator* aux = nullptr;
    if (t->GetAuxiliaryFeatureIndicator(r, &aux) == 1 && aux != nullptr) {
      std::int32_t n = 0;
      aux->GetIndicatorCount(&n);
      // Ends at the count itself, so with two indicators i takes -1, 0, 1 and 2. The captions are
      // deleted in each pass, and the indicator object only after its last query.
      for (int i = -1; i <= n && i < 16; ++i) {
        aux->GetIndicatorType(i, &v);
        aux->GetIndicatorSymbol(i, &v);
        aux->GetIndicatorCaption(i, &text);
        delete text;
      }
      aux->GetIndicationCaption(&text);
      delete text;
      delete aux;
    }
  }
  std::int32_t leaders = 0;
  t->GetLeaderCount(&leaders);
  for (int i = -1; i <= leaders && i < 8; ++i) {
    CC5TPSLeader* leader = nullptr;
    t->GetLeader(&leader, i);
    delete leader;
  }
  CC5TPSShape* shape = nullptr;
  t->GetView(&shape);
  delete shape;
  t->GetViewAxis(d);
  // Both values of the second argument are asked for; the second count overwrites the first.
  t->GetSurfaceCount(&v, 0);
  t->GetSurfaceCount(&v, 1);
  CC5UserSurface* surface = nullptr;
  t->GetSurface(0, &surface);
  delete surface;
  // The tolerance's geometry belongs to the feature-interpretation context.
  CC5Entity* entity = nullptr;
  t->GetGeometry(0, &entity);
  t->GetDimension(&shape);
  delete shape;
  t->IsSemantic(&b);
  CC5TPSGDTSemantic* semantic = nullptr;
  t->GetSemantic(&semantic);
  // The semantic is exercised before it is deleted, and both steps accept null.
  ExerciseSemantic(semantic);
  delete semantic;
}

inline void ExerciseRoughness(CC5TPSRoughness* r) {
  if (r == nullptr) return;
  std::int32_t v = 0, w = 0;
  std::uint8_t b = 0;
  double d[9];
  r->IsShown(&v);
  r->GetLayer(&v);
  r->GetPositionAndAngle(d);
  CC5TPSTextFrame frame;
  r->GetTextFrame(&frame);
  CC5TPSTextStyle* style = nullptr;
  r->GetTextStyle(&style);
  delete style;
  r->GetRoughType(&v, &w);
  r->GetRoughInvert(&v);
  r->GetRoughMode(&v);
  // No count is queried for these texts, so the range is fixed: eleven indexes from -1 to 9, each
  // asked for as a formatted text and as a pair of strings.
  for (int i = -1; i <= 9; ++i) {
    CC5TPSFormattedText* text = nullptr;
    r->GetText(i, &text);
    delete text;
    char *c1 = nullptr, *c2 = nullptr;
    r->GetString(i, &c1, &c2);
    FreePair(c1, c2);
  }
  CC5TPSShape* shape = nullptr;
  r->GetView(&shape);
  delete shape;
  r->GetViewAxis(d);
  r->GetSurfaceCount(&v, 0);
  r->GetSurfaceCount(&v, 1);
  CC5UserSurface* surface = nullptr;
  r->GetSurface(0, &surface);
  delete surface;
  CC5Entity* entity = nullptr;
  r->GetGeometry(0, &entity);  // kept by the document, like a tolerance's
  std::int32_t leaders = 0;
  r->GetLeaderCount(&leaders);
  // The same margins as for a tolerance's leaders: one index before the first and one past the
  // last, with at most index 7 reached.
  for (int i = -1; i <= leaders && i < 8; ++i) {
    CC5TPSLeader* leader = nullptr;
    r->GetLeader(&leader, i);
    delete leader;
  }
  // The shape variable is used again here, which is possible because the view it held has already
  // been deleted.
  r->GetOrientation(&shape, d);
  delete shape;
  double overrun = 0, gap = 0;
  r->GetExtensionLine(&overrun, &gap, &b);
  r->GetLeaderAnchor(&b, &gap);
}

}  // namespace catv5::fuzz
