// Weld symbols and captures on arbitrary input: every query asked with
// indexes in and out of range; what they hand out is released.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "catv5/reader/CC5Entity.h"
#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5TPSWeldInside.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/features/CC5NamedView.h"

namespace catv5::fuzz {

// Puts each query to one weld, which stays the caller's. Pointers start null, so a query that
// stores nothing leaves a release without effect. Objects are released with delete, strings with
// std::free.
inline void ExerciseWeld(CC5TPSWeld* w) {
  if (w == nullptr) return;
  std::int32_t v = 0;
  double d = 0;
  w->IsShown(&v);
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  w->GetText(&info, &style);
  delete style;
  CC5TPSTextFrame frame;
  w->GetTextFrame(&frame);
  std::int32_t n = 0;
  w->GetLeaderCount(&n);
  // The list is built once from the count just read: n = 2 asks -1, 0, 1, 2, 3 and INT_MAX.
  for (int i : {-1, 0, 1, n, n + 1, INT_MAX}) {
    CC5TPSLeader* leader = nullptr;
    w->GetLeader(&leader, i);
    delete leader;
  }
  CC5TPSShape* view = nullptr;
  w->GetView(&view);
  delete view;
  WeldViewAxis axis;
  w->GetViewAxis(&axis);
  w->GetIdentificationLineState1(&v);
  w->GetIdentificationLineState2(&v);
  w->GetIdentificationLineState3(&v);
  w->GetAnchorLeaderSymbol1(&v);
  w->GetAnchorLeaderSymbol2(&v);
  for (int i : {-1, 0, 1, 4, 5, 14, 15, INT_MAX, INT_MIN}) {
    CC5TPSFormattedText* formatted = nullptr;
    w->GetFormattedString(i, &formatted);
    delete formatted;
    char* text = nullptr;
    w->GetString(i, &text);
    std::free(text);
    // Nulled because the first string is already freed; if the next query stored nothing, the old
    // pointer would be freed twice.
    text = nullptr;
    w->GetStringAttributes(i, &text);
    std::free(text);
    w->GetSymbol(&v, i);
    w->GetSymbolModifier(&v, i);
    w->GetSideModifier(&v, i);
  }
  w->GetStaggered(&v);
  w->GetStaggeredDisplay(&v);
  w->GetStaggeredDisplayOffset(&d);
  w->IsExtendedLayout(&v);
}

// Follows the same release rules as the weld round. The count variable is reused for leaders,
// views, annotations and bodies, so each count has to be read just before the loop that uses it.
inline void ExerciseCapture(CC5TPSCapture* c) {
  if (c == nullptr) return;
  std::int32_t v = 0;
  std::uint8_t b = 0;
  c->IsShown(&v);
  c->GetLayer(&v);
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  c->GetText(&info, &style);
  delete style;
  CC5TPSTextFrame frame;
  c->GetTextFrame(&frame);
  std::int32_t n = 0;
  c->GetLeaderCount(&n);
  for (int i : {-1, 0, n, n + 1, INT_MAX}) {
    CC5TPSLeader* leader = nullptr;
    // Index first, then the result, the reverse of the weld's GetLeader.
    c->GetLeader(i, &leader);
    delete leader;
  }
  c->GetThreeDState(&b);
  c->GetClippingPlaneState(&b);
  c->GetActiveViewState(&b);
  c->GetCurrentState(&b);
  CC5TPSShape* shape = nullptr;
  c->GetCaptureView(&shape);
  delete shape;
  char* text = nullptr;
  c->GetHiddenText(&text);
  std::free(text);
  std::int32_t kind = 0;
  CaptureCamera camera;
  CC5NamedView* named = nullptr;
  c->GetCamera(&kind, &camera, &named);
  delete named;
  // Counts asked twice: the listings are made once.
  for (int round = 0; round < 2; ++round) {
    c->GetViewCount(&n);
    // Runs from one below the range to the count itself, so n = 2 asks -1, 0, 1 and 2. From 64
    // views on, the cap ends the loop at 63 and the index past the end is not asked.
    for (int i = -1; i <= n && i < 64; ++i) {
      // The variable is shared by all iterations and still holds the shape deleted last, so it
      // must be nulled before each call.
      shape = nullptr;
      c->GetView(i, &shape);
      delete shape;
    }
    c->GetAnnotationCount(&n);
    for (int i = -1; i <= n && i < 64; ++i) {
      shape = nullptr;
      c->GetAnnotation(i, &shape);
      delete shape;
    }
  }
  c->GetManageHideShowBody(&b);
  c->GetPartBodyCount(&n);
  for (int i : {-1, 0, n, INT_MAX}) {
    std::int32_t count = 0;
    CC5Entity** array = nullptr;
    c->GetPartBody(i, &count, &array);
    // Only the array is released here; the entities it points to are not deleted.
    std::free(array);
  }
  c->GetProductBodyCount(&n);
  // The result is a plain integer, so nothing has to be released.
  for (int i : {-1, 0, n, INT_MAX}) c->GetProductBody(i, &v);
}

}  // namespace catv5::fuzz
