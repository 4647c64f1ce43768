// Flag notes, datum features, datum targets and datum reference frames on
// arbitrary input: every query of these kinds, their semantics, compartments,
// datums and modifiers, with indexes in and out of range. Objects they hand
// out are asked for their type and name only, so the walk stays bounded.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5TPSDRFDatumInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSDatumTargetInside.h"
#include "reader/annotations/CC5TPSFlagNoteInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReferenceFrameInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/product/CC5ObjectCollection.h"

namespace catv5::fuzz {

inline const int kDatumIndexes[] = {-1, 0, 1, 2, 100, 0x7FFFFFFF};

// Asks a handed-out annotation its type and name, then deletes it.
inline void TouchShape(CC5TPSShape* s) {
  if (s == nullptr) return;
  std::int32_t v = 0;
  char* text = nullptr;
  s->GetType(&v);
  s->GetName(&text);
  std::free(text);
  delete s;
}

inline void DropCollection(CC5ObjectCollection* c) { delete c; }

inline void ExerciseModifiers(CC5TPSDRFDatum* datum) {
  CC5ObjectCollection* modifiers = nullptr;
  if (datum->GetModifiers(&modifiers) != 1 || modifiers == nullptr) return;
  int n = 0;
  modifiers->GetCount(n);
  for (int i = 0; i < n && i < 64; ++i) {
    CC5Object* o = nullptr;
    modifiers->GetObject(i, o);
    auto* m = dynamic_cast<CC5TPSDatumModifier*>(o);
    if (m == nullptr) continue;
    std::int32_t code = 0, present = 0;
    m->GetCode(&code);
    CC5UserSurface* surface = nullptr;
    m->GetSurface(&surface);
    delete surface;
    double* value = nullptr;
    m->GetValue(&present, &value);
    delete value;
  }
  delete modifiers;
}

inline void ExerciseFrameDatums(CC5ObjectCollection* datums, int depth) {
  if (datums == nullptr) return;
  int n = 0;
  datums->GetCount(n);
  for (int i = 0; i < n && i < 64; ++i) {
    CC5Object* o = nullptr;
    datums->GetObject(i, o);
    auto* datum = dynamic_cast<CC5TPSDRFDatum*>(o);
    if (datum == nullptr) continue;
    std::int32_t kind = 0;
    datum->GetKind(&kind);
    ExerciseModifiers(datum);
    if (auto* group = dynamic_cast<CC5TPSDRFDatumGroup*>(datum)) {
      CC5ObjectCollection* members = nullptr;
      group->GetDatums(&members);
      if (depth < 8) ExerciseFrameDatums(members, depth + 1);
      delete members;
    } else if (auto* single = dynamic_cast<CC5TPSDRFSingleDatum*>(datum)) {
      CC5TPSShape* shape = nullptr;
      single->GetDatum(&shape);
      TouchShape(shape);
    }
  }
}

inline void ExerciseDatumBase(CC5TPSDatum* d) {
  std::int32_t v = 0, anchor = 0, kind = 0;
  double x = 0, y = 0, sum = 0, normal[3], axis[9], angle = 0;
  d->IsShown(&v);
  d->GetLayer(&v);
  CC5TPSTextStyle style;
  d->GetTextStyle(&style);
  d->GetPositionAndAnchorKind(&anchor, &x, &y, &kind);
  d->GetPosition(&anchor, &x, &y);
  d->GetViewNormal(&sum, normal);
  d->GetAngle(&angle);
  d->GetLeaderCount(&v);
  for (int i : kDatumIndexes) {
    CC5TPSLeader* leader = nullptr;
    d->GetLeader(&leader, i);
    delete leader;
    CC5UserSurface* surface = nullptr;
    d->GetSurface(i, &surface);
    delete surface;
    CC5Entity* entity = nullptr;
    d->GetGeometry(i, &entity);
    delete entity;
  }
  CC5TPSShape* view = nullptr;
  d->GetView(&view);
  TouchShape(view);
  d->GetViewAxis(axis);
  d->GetSurfaceCount(&v, 0);
  d->GetSurfaceCount(&v, 1);
  d->GetTextFrameMode(&v);
}

inline void ExerciseDatumKinds(CC5TPSShape* s) {
  if (s == nullptr) return;
  std::int32_t v = 0;
  char* text = nullptr;
  if (auto* note = dynamic_cast<CC5TPSFlagNote*>(s)) {
    note->IsShown(&v);
    note->GetLayer(&v);
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    note->GetText(&info, &style);
    delete style;
    CC5TPSTextFrame frame;
    note->GetTextFrame(&frame);
    note->GetHyperlinkCount(&v);
    for (int i : kDatumIndexes) {
      const char* link = nullptr;
      note->GetHyperlink(&link, i);
      CC5TPSLeader* leader = nullptr;
      note->GetLeader(&leader, i);
      delete leader;
      CC5Entity* entity = nullptr;
      note->GetGeometry(i, &entity);
      delete entity;
    }
    CC5TPSShape* view = nullptr;
    note->GetView(&view);
    TouchShape(view);
    double axis[9];
    note->GetViewAxis(axis);
    note->GetSurfaceCount(&v, 0);
    note->GetTextBlocString(&text);
    std::free(text);
    text = nullptr;
  }
  if (auto* datum = dynamic_cast<CC5TPSSimpleDatum*>(s)) {
    ExerciseDatumBase(datum);
    datum->GetLabel(&text);
    std::free(text);
    text = nullptr;
    datum->GetTargetCount(&v);
    for (int i : kDatumIndexes) {
      CC5TPSShape* target = nullptr;
      datum->GetTarget(i, &target);
      TouchShape(target);
    }
    CC5TPSShape* dimension = nullptr;
    datum->GetDimension(&dimension);
    TouchShape(dimension);
    datum->IsSemantic(&v);
    CC5TPSSimpleDatumSemantic* semantic = nullptr;
    if (datum->GetSemantic(&semantic) == 1 && semantic != nullptr) {
      CC5Parameter* parameter = nullptr;
      semantic->GetLabelParameter(&parameter);
      delete parameter;
      std::uint8_t f1 = 0, f2 = 0;
      CC5TPSShape *d1 = nullptr, *d2 = nullptr;
      semantic->GetExactDimensions(&f1, &d1, &f2, &d2);
      TouchShape(d1);
      TouchShape(d2);
      d1 = nullptr;
      semantic->GetExactDimension(&f1, &d1);
      TouchShape(d1);
      CC5UserSurface* surface = nullptr;
      semantic->GetCFSurface(&surface);
      delete surface;
      surface = nullptr;
      CC5ObjectCollection* collection = nullptr;
      semantic->GetProjectedExtension(&f1, &f2, &collection);
      DropCollection(collection);
      semantic->GetRepresentedSurface(&surface);
      delete surface;
      CC5TPSShape* visu = nullptr;
      semantic->GetTextVisu(&v, &visu);
      TouchShape(visu);
      semantic->GetDatumType(&v);
      visu = nullptr;
      semantic->GetTargetTextVisu(&visu);
      TouchShape(visu);
      delete semantic;
    }
  }
  if (auto* target = dynamic_cast<CC5TPSDatumTarget*>(s)) {
    ExerciseDatumBase(target);
    target->GetUpperText(&text, &v);
    std::free(text);
    text = nullptr;
    target->GetLowerText(&text);
    std::free(text);
    text = nullptr;
    target->GetMovable(&v);
    target->IsSemantic(&v);
    CC5TPSDatumTargetSemantic* semantic = nullptr;
    if (target->GetSemantic(&semantic) == 1 && semantic != nullptr) {
      std::uint8_t flag = 0;
      semantic->GetTargetLabel(&flag, &text);
      std::free(text);
      text = nullptr;
      CC5Parameter *a = nullptr, *b = nullptr;
      semantic->GetLabelParameter(&a);
      delete a;
      a = nullptr;
      semantic->GetTargetForm(&v, &a, &b);
      delete a;
      delete b;
      semantic->GetSizeDisplay(&v);
      CC5TPSShape* visu = nullptr;
      semantic->GetTextVisu(&visu);
      TouchShape(visu);
      CC5UserSurface* surface = nullptr;
      semantic->GetMovableSurface(&v, &surface);
      delete surface;
      delete semantic;
    }
  }
  if (auto* frame = dynamic_cast<CC5TPSReferenceFrame*>(s)) {
    char* texts[3] = {nullptr, nullptr, nullptr};
    frame->GetFrameBoxTexts(texts);
    for (char* t : texts) std::free(t);
    CC5TPSDRFSemantic* semantic = nullptr;
    if (frame->GetSemantic(&semantic) == 1 && semantic != nullptr) {
      for (int k = 0; k < 3; ++k) {
        CC5TPSDRFElements* elements = nullptr;
        if (k == 0) semantic->GetPrimaryElements(&elements);
        if (k == 1) semantic->GetSecondaryElements(&elements);
        if (k == 2) semantic->GetTertiaryElements(&elements);
        if (elements == nullptr) continue;
        CC5ObjectCollection* datums = nullptr;
        elements->GetDatums(&datums);
        ExerciseFrameDatums(datums, 0);
        delete datums;
        std::uint8_t dof[6];
        std::uint8_t flag = 0;
        elements->GetDegreesOfFreedom(dof);
        elements->GetCompartmentFlag(&flag);
        delete elements;
      }
      CC5UserSurface* surface = nullptr;
      semantic->GetSurface(&surface);
      delete surface;
      delete semantic;
    }
  }
}

}  // namespace catv5::fuzz
