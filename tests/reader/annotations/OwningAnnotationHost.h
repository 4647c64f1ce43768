// A host written against the installed headers alone: it walks an annotation
// set, asks every annotation for the objects, texts and arrays it hands out,
// and frees exactly what it owns (new objects deleted, texts and arrays freed;
// the geometry of tolerances and roughness symbols, the formatted text of a
// text record and the hyperlinks of flag notes are not its own). Under the
// sanitizer a leak or a second free of anything the library hands out fails.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Entity.h"

namespace owning_host {

// What the walk met, so that a test can tell it reached the kinds.
struct Tally {
  // Counts the annotations walked. WalkSet deletes these itself with a plain delete, so they do
  // not show up in objects.
  int annotations = 0;
  int objects = 0;  // objects handed out and deleted
  // Counts allocations, not elements: a run array of five records adds one here, just as a single
  // string does.
  int texts = 0;    // texts and arrays handed out and freed
  int keptGeometry = 0;
  int ownGeometry = 0;
};

// For buffers to be released with std::free. A null pointer is neither freed nor counted, so the
// tally shows what was really handed out.
inline void Free(Tally* t, void* p) {
  if (p == nullptr) return;
  std::free(p);
  ++t->texts;
}

// For objects to be released with delete. The pointer is passed by value, so the caller's variable
// still holds the old address afterwards and must be reset to null before it serves as an out
// parameter again.
template <class T>
void Delete(Tally* t, T* object) {
  if (object == nullptr) return;
  delete object;
  ++t->objects;
}

// Takes ownership of the record: it is deleted at the end, so callers must not touch it
// afterwards. What it hands out is fetched and released first, while the record is still alive.
inline void FormattedText(Tally* t, CC5TPSFormattedText* text) {
  if (text == nullptr) return;
  int n = 0;
  CC5RtfRunRecord* runs = nullptr;
  if (text->GetRuns(&n, &runs) == 1 && runs != nullptr) {
    // Runs go back through the library's own function, which needs the count. This has to happen
    // before GetSymbols below reuses n.
    CC5FreeRunRecords(runs, n);
    ++t->texts;
  }
  CC5RtfSymbolRecord* symbols = nullptr;
  if (text->GetSymbols(&n, &symbols) == 1 && symbols != nullptr) {
    CC5FreeSymbolRecords(symbols, n);
    ++t->texts;
  }
  CC5RtfFrameRecord* frames = nullptr;
  // Unlike runs and symbols, the frame array is one plain block and goes to std::free without a
  // count.
  if (text->GetFrames(&n, &frames) == 1) Free(t, frames);
  char* plain = nullptr;
  text->GetPlainText(&plain);
  Free(t, plain);
  Delete(t, text);
}

// The members every annotation kind shares (slots 1 to 7).
inline void Common(Tally* t, CC5TPSShape* shape) {
  char* name = nullptr;
  shape->GetName(&name);
  Free(t, name);
  CC5TPSShape* other = nullptr;
  shape->GetAssocPos(&other);
  Delete(t, other);
  // Cleared because the first shape is already deleted: if the next call left the pointer
  // unwritten, the old address would be deleted a second time.
  other = nullptr;
  shape->GetAssocOri(&other);
  Delete(t, other);
  CC5TPSAnnotApplicationMode* mode = nullptr;
  shape->GetApplicationMode(&mode);
  if (mode != nullptr) {
    CC5Parameter* parameter = nullptr;
    mode->GetParameter(&parameter);
    // The parameter is an object of its own, not part of the mode, so both are deleted.
    Delete(t, parameter);
    Delete(t, mode);
  }
}

// Asks the geometry of components 0 and 1; kept: the document keeps it.
template <class A>
void Geometry(Tally* t, A* a, bool kept) {
  for (int i = 0; i < 2; ++i) {
    CC5Entity* entity = nullptr;
    // A component without geometry is no failure here; it is skipped and neither counter moves.
    if (a->GetGeometry(i, &entity) != 1 || entity == nullptr) continue;
    // The result is dropped on purpose: the call makes the entity get used, so that a dangling
    // pointer has a chance to show under the sanitizer.
    entity->GetType();
    // The flag decides ownership. Text, flag note and datum callers pass false and the entity is
    // deleted; tolerance and roughness callers pass true, where a delete would be a second free.
    if (kept) {
      ++t->keptGeometry;
    } else {
      ++t->ownGeometry;
      delete entity;
    }
  }
}

// For kinds that have a single view and surfaces by component index. Capture has indexed views
// instead and does not come through here.
template <class A>
void ViewAndSurfaces(Tally* t, A* a) {
  CC5TPSShape* view = nullptr;
  a->GetView(&view);
  Delete(t, view);
  for (int i = 0; i < 2; ++i) {
    CC5UserSurface* surface = nullptr;
    a->GetSurface(i, &surface);
    Delete(t, surface);
  }
}

// Works for kinds whose GetLeader takes the out pointer first and the index second. Capture has
// the arguments the other way round and runs its own loop.
template <class A>
void LeadersOf(Tally* t, A* a) {
  std::int32_t n = 0;
  a->GetLeaderCount(&n);
  // At most eight leaders are visited, which bounds the walk: a count of 20 still stops after
  // index 7.
  for (int i = 0; i < n && i < 8; ++i) {
    CC5TPSLeader* leader = nullptr;
    a->GetLeader(&leader, i);
    if (leader == nullptr) continue;
    CC5TPSLeader* branch = nullptr;
    double start[2] = {0, 0};
    leader->GetBranch(&branch, start, 0);
    // Branch and orientation shape are each the caller's, separate from the leader, so all three
    // are deleted.
    Delete(t, branch);
    CC5TPSShape* orientation = nullptr;
    double values[4];
    leader->GetOrientation(&orientation, values);
    Delete(t, orientation);
    Delete(t, leader);
  }
}

inline void Text(Tally* t, CC5TPSText* a) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  a->GetText(&info, &style);
  Delete(t, style);
  LeadersOf(t, a);
  ViewAndSurfaces(t, a);
  Geometry(t, a, false);
}

inline void FlagNote(Tally* t, CC5TPSFlagNote* a) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  a->GetText(&info, &style);
  Delete(t, style);
  const char* hyperlink = nullptr;  // the document properties keep it
  a->GetHyperlink(&hyperlink, 0);
  char* bloc = nullptr;
  a->GetTextBlocString(&bloc);
  Free(t, bloc);
  LeadersOf(t, a);
  ViewAndSurfaces(t, a);
  Geometry(t, a, false);
}

// The parts shared by both datum kinds come first, then the casts pick out what a simple datum or
// a datum target adds.
inline void Datum(Tally* t, CC5TPSDatum* a) {
  LeadersOf(t, a);
  ViewAndSurfaces(t, a);
  Geometry(t, a, false);
  if (auto* d = dynamic_cast<CC5TPSSimpleDatum*>(a)) {
    char* label = nullptr;
    d->GetLabel(&label);
    Free(t, label);
    std::int32_t n = 0;
    d->GetTargetCount(&n);
    for (int i = 0; i < n && i < 8; ++i) {
      CC5TPSShape* target = nullptr;
      d->GetTarget(i, &target);
      Delete(t, target);
    }
    CC5TPSShape* dimension = nullptr;
    d->GetDimension(&dimension);
    Delete(t, dimension);
    CC5TPSSimpleDatumSemantic* semantic = nullptr;
    d->GetSemantic(&semantic);
    // The semantic hands out further objects, so these are fetched before it is deleted. Its
    // surface pointer is cleared between the two calls for the same reason as in Common.
    if (semantic != nullptr) {
      CC5Parameter* p = nullptr;
      semantic->GetLabelParameter(&p);
      Delete(t, p);
      CC5UserSurface* s = nullptr;
      semantic->GetCFSurface(&s);
      Delete(t, s);
      s = nullptr;
      semantic->GetRepresentedSurface(&s);
      Delete(t, s);
      Delete(t, semantic);
    }
  }
  if (auto* d = dynamic_cast<CC5TPSDatumTarget*>(a)) {
    char* text = nullptr;
    std::int32_t diameter = 0;
    d->GetUpperText(&text, &diameter);
    Free(t, text);
    text = nullptr;
    d->GetLowerText(&text);
    Free(t, text);
    CC5TPSDatumTargetSemantic* semantic = nullptr;
    d->GetSemantic(&semantic);
    Delete(t, semantic);
  }
}

inline void Tolerance(Tally* t, CC5TPSGeometricTolerance* a) {
  CC5TPSTextStyle* style = nullptr;
  a->GetTextStyle(&style);
  Delete(t, style);
  CC5TPSFormattedText* text = nullptr;
  a->GetUpperText(&text);
  FormattedText(t, text);
  text = nullptr;
  a->GetLowerText(&text);
  FormattedText(t, text);
  // The characters and their flags come as two separate buffers, each freed on its own.
  char* characters = nullptr;
  char* flags = nullptr;
  a->GetUpperString(&characters, &flags);
  Free(t, characters);
  Free(t, flags);
  // Rows count from 1 and boxes from 0, so the loops ask for six boxes, each both as a formatted
  // record and as plain strings.
  for (int row = 1; row <= 2; ++row) {
    for (int box = 0; box < 3; ++box) {
      text = nullptr;
      a->GetBoxText(row, box, &text);
      FormattedText(t, text);
      // Both were just freed, by the upper string or by the previous box, so they must not carry
      // old addresses into the next call.
      characters = flags = nullptr;
      a->GetBoxString(row, box, &characters, &flags);
      Free(t, characters);
      Free(t, flags);
    }
    CC5TPSAuxiliaryFeatureIndicator* indicator = nullptr;
    a->GetAuxiliaryFeatureIndicator(row, &indicator);
    Delete(t, indicator);
  }
  LeadersOf(t, a);
  ViewAndSurfaces(t, a);
  Geometry(t, a, true);
  CC5TPSShape* dimension = nullptr;
  a->GetDimension(&dimension);
  Delete(t, dimension);
  CC5TPSGDTSemantic* semantic = nullptr;
  a->GetSemantic(&semantic);
  Delete(t, semantic);
}

inline void Roughness(Tally* t, CC5TPSRoughness* a) {
  CC5TPSTextStyle* style = nullptr;
  a->GetTextStyle(&style);
  Delete(t, style);
  // The text fields are numbered 1 to 8, not from 0, and each is asked in both forms.
  for (int i = 1; i <= 8; ++i) {
    CC5TPSFormattedText* text = nullptr;
    a->GetText(i, &text);
    FormattedText(t, text);
    char* characters = nullptr;
    char* flags = nullptr;
    a->GetString(i, &characters, &flags);
    Free(t, characters);
    Free(t, flags);
  }
  LeadersOf(t, a);
  ViewAndSurfaces(t, a);
  Geometry(t, a, true);
  CC5TPSShape* orientation = nullptr;
  double values[4];
  a->GetOrientation(&orientation, values);
  Delete(t, orientation);
}

inline void Capture(Tally* t, CC5TPSCapture* a) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  a->GetText(&info, &style);
  Delete(t, style);
  std::int32_t n = 0;
  a->GetLeaderCount(&n);
  for (int i = 0; i < n && i < 8; ++i) {
    CC5TPSLeader* leader = nullptr;
    a->GetLeader(i, &leader);
    Delete(t, leader);
  }
  // The same n serves leaders, views, annotations and part bodies in turn; each loop must end
  // before the next count overwrites it.
  a->GetViewCount(&n);
  for (int i = 0; i < n && i < 8; ++i) {
    CC5TPSShape* view = nullptr;
    a->GetView(i, &view);
    Delete(t, view);
  }
  CC5TPSShape* view = nullptr;
  a->GetCaptureView(&view);
  Delete(t, view);
  char* hidden = nullptr;
  a->GetHiddenText(&hidden);
  Free(t, hidden);
  a->GetAnnotationCount(&n);
  for (int i = 0; i < n && i < 8; ++i) {
    CC5TPSShape* member = nullptr;
    a->GetAnnotation(i, &member);
    // Members are deleted but not walked. WalkSet reaches annotations by type, and following
    // members here could lead from view to annotation and back again.
    Delete(t, member);
  }
  a->GetPartBodyCount(&n);
  for (int i = 0; i < n && i < 8; ++i) {
    std::int32_t count = 0;
    CC5Entity** bodies = nullptr;  // the array is the caller's, its entities the part's
    a->GetPartBody(i, &count, &bodies);
    Free(t, bodies);
  }
}

inline void View(Tally* t, CC5TPSProjectedView* a) {
  std::int32_t n = 0;
  a->GetAnnotationCount(&n);
  for (int i = 0; i < n && i < 16; ++i) {
    CC5TPSShape* member = nullptr;
    a->GetAnnotation(i, &member);
    Delete(t, member);
  }
  // Only index 0 of each type is asked, and the last type is included. A type with no member in
  // this view leaves the pointer null, which Delete ignores.
  for (int type = kTPSText; type <= kTPSConstructionPlane; ++type) {
    CC5TPSShape* member = nullptr;
    a->GetAnnotationOfType(type, 0, &member);
    Delete(t, member);
  }
}

inline void Walk(Tally* t, CC5TPSShape* shape) {
  ++t->annotations;
  Common(t, shape);
  // The casts are independent tests, not an else chain. A shape that matches none of them still
  // gets the common members checked.
  if (auto* a = dynamic_cast<CC5TPSText*>(shape)) Text(t, a);
  if (auto* a = dynamic_cast<CC5TPSFlagNote*>(shape)) FlagNote(t, a);
  if (auto* a = dynamic_cast<CC5TPSDatum*>(shape)) Datum(t, a);
  if (auto* a = dynamic_cast<CC5TPSGeometricTolerance*>(shape)) Tolerance(t, a);
  if (auto* a = dynamic_cast<CC5TPSRoughness*>(shape)) Roughness(t, a);
  if (auto* a = dynamic_cast<CC5TPSCapture*>(shape)) Capture(t, a);
  if (auto* a = dynamic_cast<CC5TPSProjectedView*>(shape)) View(t, a);
}

// Every annotation of the set, by type and index; each is deleted after its walk.
inline Tally WalkSet(CC5TPSSet* set) {
  Tally t;
  char* name = nullptr;
  set->GetName(&name);
  Free(&t, name);
  char* standard = nullptr;
  set->GetStandardName(&standard);
  Free(&t, standard);
  std::int32_t infos = 0;
  set->GetToleranceInfoCount(&infos);
  for (int i = 0; i < infos && i < 8; ++i) {
    CC5TolDisplayInfo* info = nullptr;
    set->GetToleranceInfo(i, &info);
    Delete(&t, info);
  }
  // Here the upper bound is exclusive, and the annotations of a type are all visited without a
  // cap.
  for (int type = kTPSView; type < kTPSTypeCount; ++type) {
    std::int32_t n = 0;
    set->GetAnnotationCount(type, &n);
    for (int i = 0; i < n; ++i) {
      CC5TPSShape* shape = nullptr;
      if (set->GetAnnotation(type, i, &shape) != 1 || shape == nullptr) continue;
      Walk(&t, shape);
      // A plain delete, since Walk has already counted the shape under annotations. It comes last
      // because everything in Walk was asked through this pointer.
      delete shape;
    }
  }
  return t;
}

}  // namespace owning_host
