// The 3D annotation reader on arbitrary bytes: the file opened as a part with
// its annotation set, and the bytes parsed as a feature container and as a
// drawing container put together into a part; every set query, annotation,
// view, leader, construction element and tolerance information is asked
// with indexes in and out of range. Shared by the fuzz target and the tests
// that feed the reader malformed containers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSApplicationModeInside.h"
#include "reader/annotations/CC5TPSConstructionGeometryInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5Parameter.h"
#include "catv5/reader/CC5LinkedEntity.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/annotations/ToleranceInfoInside.h"
#include "fuzz/ReaderFuzzDimensions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "fuzz/ReaderFuzzDatums.h"
#include "fuzz/ReaderFuzzTolerances.h"
#include "reader/spec/CC5SpecVal.h"
#include "fuzz/ReaderFuzzWeldCapture.h"

namespace catv5::fuzz {

// Every query of a user surface, its sub-TTRS (two levels) and components,
// and the linked entities of the components on the part when one is given;
// the surface is deleted.
inline void ExerciseUserSurface(CC5UserSurface* surface, CC5PartInside* part, int depth) {
  // Callers pass on whatever a query left in its out pointer, so null here means that nothing was
  // handed out.
  if (surface == nullptr) return;
  std::int32_t n = 0;
  std::int32_t pair[2] = {0, 0};
  surface->GetSurfCan(&n);
  if (auto* inside = dynamic_cast<CC5UserSurfaceInside*>(surface)) {
    inside->GetTTRSClass(pair);
    inside->GetAdmisType(pair);
    inside->GetNature(pair);
  }
  surface->GetTTRSCount(&n);
  // The walk goes one index past either end: with n = 2 it asks for -1, 0, 1 and 2. The limit of
  // 16 holds when malformed data yields a huge count. Surfaces at depth 0 and 1 list their
  // sub-surfaces, those at depth 2 do not, so data that nests without end still terminates. The
  // recursive call deletes sub.
  for (int i = -1; i <= n && i < 16 && depth < 2; ++i) {
    CC5UserSurface* sub = nullptr;
    surface->GetTTRS(i, &sub);
    ExerciseUserSurface(sub, part, depth + 1);
  }
  surface->GetComponentCount(&n);
  for (int i = -1; i <= n && i < 16; ++i) {
    CC5GeometricComponent* c = nullptr;
    // An index that yields no component is skipped, so the delete at the end of the body is
    // reached with a real component.
    if (surface->GetComponent(i, &c) != 1 || c == nullptr) continue;
    std::int32_t v = 0;
    c->GetType(&v);
    c->GetFeatureTag(&v);
    CC5Product* product = nullptr;
    c->GetProduct(&product);
    delete product;
    CC5LinkedEntity* link = nullptr;
    if (c->GetLinkedEntity(&link) == 1 && link != nullptr) {
      // The pointer still holds the product deleted above. Without the reset, a GetProduct that
      // leaves its argument untouched would lead to a second delete of it.
      product = nullptr;
      link->GetProduct(&product);
      delete product;
      CC5ObjectCollection* entities = nullptr;
      // The part is null when the walk starts from ExerciseShape, so the entities are also asked
      // for without one.
      link->GetEntities(part, &entities);
      delete entities;
      delete link;
    }
    delete c;
  }
  delete surface;
}

// Every query of a knowledge parameter; the parameter is deleted.
inline void ExerciseParameter(CC5Parameter* p) {
  if (p == nullptr) return;
  char* text = nullptr;
  p->GetDefaultName(&text);
  // Texts and value buffers of a parameter are released with free, while handles such as the
  // parameter itself go through delete.
  std::free(text);
  int v = 0;
  p->GetValueType(&v);
  void* value = nullptr;
  p->GetValue(&value);
  std::free(value);
  value = nullptr;
  // The count lands in v and the list in value; v must stay unchanged until the entries have been
  // freed below.
  p->GetListOfValues(&v, &value);
  // A String literal's list holds texts of its own.
  auto* inside = dynamic_cast<CC5ParameterInside*>(p);
  const CC5SpecObject* literal = inside != nullptr ? inside->GetParameterObject() : nullptr;
  // The entries may be treated as char pointers only for a literal of string kind. For another
  // kind the list holds plain values, and freeing those as pointers would corrupt the heap. The
  // entries go first, the list itself after them.
  if (value != nullptr && CC5SpecObject::GetTypeCode(literal) == 5 &&
      CC5SpecVal::GetKind(CC5SpecObject::GetLiteralValue(literal)) == kCC5SpecValString) {
    for (int i = 0; i < v; ++i) std::free(static_cast<char**>(value)[i]);
  }
  std::free(value);
  unsigned char b = 0;
  p->HasFlags28(&b);
  p->HasName(&b);
  char* comment = nullptr;
  int count = 0;
  char** names = nullptr;
  char** texts = nullptr;
  // The names and texts are parallel arrays of count entries. Each array is tested by itself, as
  // one may be null while the other is filled; the entries are freed before the arrays.
  p->GetUserInfo(&comment, &count, &names, &texts);
  std::free(comment);
  for (int i = 0; i < count; ++i) {
    if (names != nullptr) std::free(names[i]);
    if (texts != nullptr) std::free(texts[i]);
  }
  std::free(names);
  std::free(texts);
  double minimum = 0.0, maximum = 0.0;
  unsigned char minimumIncluded = 0, maximumIncluded = 0;
  p->GetRange(&b, &minimum, &maximum, &minimumIncluded, &maximumIncluded);
  delete p;
}

// Asks the queries common to all shapes, then casts the handle to each special kind and asks what
// that kind adds. The shape stays with the caller. Shapes it hands out are deleted without being
// walked in turn, so annotations that refer to each other cannot cause endless recursion.
inline void ExerciseShape(CC5TPSShape* s) {
  if (s == nullptr) return;
  std::int32_t v = 0;
  std::uint8_t b = 0;
  char* text = nullptr;
  CC5TPSShape* other = nullptr;
  CC5TPSAnnotApplicationMode* mode = nullptr;
  s->GetType(&v);
  s->GetName(&text);
  std::free(text);
  text = nullptr;
  s->GetAssocPos(&other);
  delete other;
  // Cleared after the delete, so that a GetAssocOri that writes nothing does not cause the first
  // shape to be deleted twice.
  other = nullptr;
  s->GetAssocOri(&other);
  delete other;
  s->GetId(&v);
  s->GetLeaderStd(&b);
  if (s->GetApplicationMode(&mode) == 1 && mode != nullptr) {
    mode->GetMode(&v);
    mode->GetModeValue(&v);
    CC5Parameter* parameter = nullptr;
    mode->GetParameter(&parameter);
    ExerciseParameter(parameter);
    mode->GetUserSurfaceCount(&v);
    CC5UserSurface* surface = nullptr;
    // Index 0 is asked for whatever the count was, which also covers a mode without surfaces.
    mode->GetUserSurface(0, &surface);
    ExerciseUserSurface(surface, nullptr, 0);
    delete mode;
  }
  if (auto* view = dynamic_cast<CC5TPSProjectedView*>(s)) {
    double axis[9];
    double ratio = 0;
    view->GetAbsoluteAxis(axis);
    view->IsShown(&v);
    view->GetDisplayRatio(&ratio);
    std::int32_t n = 0;
    view->GetAnnotationCount(&n);
    // Runs to n + 1, two indexes past the last member: with n = 3 it asks for -1 to 4. At most 65
    // calls are made, however large the count.
    for (int i = -1; i <= n + 1 && i < 64; ++i) {
      CC5TPSShape* member = nullptr;
      view->GetAnnotation(i, &member);
      delete member;
    }
    for (int t = -1; t <= kTPSTypeCount; ++t) {
      view->GetAnnotationCountOfType(t, &n);
      for (int i = -1; i <= n + 1 && i < 16; ++i) {
        CC5TPSShape* member = nullptr;
        view->GetAnnotationOfType(t, i, &member);
        delete member;
      }
    }
  }
  if (auto* cylinder = dynamic_cast<CC5TPSCGExtendedCylinder*>(s)) {
    CC5UserSurface* surface = nullptr;
    CC5Parameter* parameter = nullptr;
    CC5TPSShape* own = nullptr;
    CC5TPSShape* plane = nullptr;
    cylinder->GetReferencePlane(&surface);
    ExerciseUserSurface(surface, nullptr, 0);
    cylinder->GetRepresentedSurface(&surface);
    ExerciseUserSurface(surface, nullptr, 0);
    cylinder->GetOffset(&parameter);
    ExerciseParameter(parameter);
    cylinder->GetLength(&parameter);
    ExerciseParameter(parameter);
    cylinder->GetBasicDimensions(&own, &plane);
    delete own;
    delete plane;
    cylinder->IsShown(&v);
  }
  // The cast gives null for a shape of another kind, so the helpers called this way have to accept
  // null.
  ExerciseTolerance(dynamic_cast<CC5TPSGeometricTolerance*>(s));
  ExerciseRoughness(dynamic_cast<CC5TPSRoughness*>(s));
  if (auto* plane = dynamic_cast<CC5TPSCGPlane*>(s)) {
    CC5Parameter* parameter = nullptr;
    plane->GetAngle(&parameter);
    ExerciseParameter(parameter);
    plane->IsShown(&v);
  }
  if (auto* dimension = dynamic_cast<CC5TPSDimension*>(s)) ExerciseDimension(dimension);
  ExerciseDatumKinds(s);
  ExerciseWeld(dynamic_cast<CC5TPSWeld*>(s));
  ExerciseCapture(dynamic_cast<CC5TPSCapture*>(s));
}

// Asks a leader's queries and walks its branches. The leader is not deleted here; whoever obtained
// it releases it. The depth is 0 for the leader of an annotation and grows by one with each level
// of branches.
inline void ExerciseLeader(CC5TPSLeader* l, int depth) {
  if (l == nullptr) return;
  ExerciseShape(l);
  std::int32_t v = 0;
  std::uint8_t b = 0;
  double d[6];
  l->GetHeadSymbol(&v);
  l->GetGeometry(d);
  l->GetAnchorPoint(&v);
  std::int32_t n = 0;
  l->GetPointCount(&n);
  // Takes indexes around both ends of the list and the largest int, where index arithmetic inside
  // the reader could overflow.
  for (int i : {-1, 0, 1, n, n + 1, 0x7FFFFFFF}) l->GetPoint(d, i);
  l->GetGapCount(&n);
  for (int i : {-1, 0, n, n + 1}) l->GetGap(d, i);
  l->HasTailSymbol(&b);
  l->GetTailSymbol(&v);
  CC5TPSShape* oriented = nullptr;
  l->GetOrientation(&oriented, d);
  delete oriented;
  // The smallest int is written as a subtraction because 2147483648 does not fit an int: the
  // literal would get a wider type, and the braced list needs one type throughout.
  for (int i : {-2147483647 - 1, -2, 0, 1, 3, 0x7FFFFFFF}) l->GetAnchorDelta(i, d);
  l->GetBranchCount(&n);
  for (int i = -1; i <= n && i < 8; ++i) {
    CC5TPSLeader* branch = nullptr;
    l->GetBranch(&branch, d, i);
    // A leader list may name its own leader: the walk stops at a depth.
    if (depth < 3) ExerciseLeader(branch, depth + 1);
    // Runs at the depth limit too, where the branch is fetched but not walked.
    delete branch;
  }
}

// Every query of the set and of what it hands out; leaders of the drawing
// container through the common attributes of the annotations.
inline void ExerciseAnnotationSet(CC5TPSSetInside* set) {
  if (set == nullptr) return;
  // The set is itself a shape, so it answers the common queries as well. It is not deleted in this
  // function; ExerciseAssembledPart passes one that lives on the stack.
  ExerciseShape(set);
  std::int32_t v = 0;
  std::uint8_t b = 0;
  char* text = nullptr;
  set->IsShown(&v);
  set->GetStandardName(&text);
  std::free(text);
  text = nullptr;
  set->GetParentStandardName(&text);
  std::free(text);
  text = nullptr;
  set->GetStandardVersion(&v);
  set->GetEditorVisu(&b);
  CC5TPSDataBlockValue values[kTPSDataBlockValueCount];
  set->GetDataBlockValues(values);
  std::int32_t n = 0;
  set->GetToleranceInfoCount(&n);
  for (int i = -1; i <= n && i < 64; ++i) {
    CC5TolDisplayInfo* info = nullptr;
    if (set->GetToleranceInfo(i, &info) != 1 || info == nullptr) continue;
    info->GetKind(&v);
    info->GetName(&text);
    std::free(text);
    text = nullptr;
    if (auto* simple = dynamic_cast<CC5SimpleTolInfo*>(info)) {
      CC5SimpleTolValues s;
      simple->GetValues(&s);
    }
    if (auto* combo = dynamic_cast<CC5ComboTolInfo*>(info)) {
      CC5ComboTolValues c;
      combo->GetValues(&c);
    }
    delete info;
  }
  // Holds the containers and nodes the set works on, from which the loop below builds the inner
  // annotation object directly.
  const CC5TPSContext c = set->GetContext();
  for (int t = -1; t <= kTPSTypeCount; ++t) {
    set->GetAnnotationCount(t, &n);
    for (int i = -1; i <= n + 1 && i < 256; ++i) {
      CC5TPSShape* shape = nullptr;
      set->GetAnnotation(t, i, &shape);
      ExerciseShape(shape);
      delete shape;
      std::int32_t tag = 0;
      // Indexes out of range end here: they test the lookups by index, and only an annotation with
      // a tag goes on to the inner queries.
      if (set->GetAnnotationTag(t, i, &tag) != 1) continue;
      set->FindViewTagOf(tag);
      CC5SpecObject* feature = CC5SpecBlock::GetDataObjectById(c.annotationContainer, tag);
      CC5TPSAppInside app(feature, c.document, c.annotationContainer, c.drawingContainer, c.docProp,
                          c.productContainer, c.productNode, c.setFeature);
      std::int32_t anchor = 0, kind = 0;
      double x = 0, y = 0, sum = 0, normal[3];
      app.GetPositionAndAnchorKind(&anchor, &x, &y, &kind);
      app.FindViewTag(app.GetDrawingAnnotation());
      app.GetViewAxis(&sum, normal);
      CC5TPSTextStyle style;
      app.GetTextStyle(&style, 0);
      app.GetConstructionName(&text);
      std::free(text);
      text = nullptr;
      app.GetDrwStandardParentName(&text);
      std::free(text);
      text = nullptr;
      app.GetDrwStandardVersion(&v);
      app.GetStandardVersion(&v);
      app.CollectUserSurfaces(1);
      app.CollectComponents();
      for (int k = -1; k < 3; ++k) app.GetComponentCellTag(k, &v);
      for (const char* association : {"AssocPos", "AssocOri"}) {
        CC5TPSShape* associated = nullptr;
        app.GetAssociatedAnnotation(association, &associated, nullptr);
        delete associated;
      }
      CC5TPSAnnotApplicationMode* mode = nullptr;
      app.GetApplicationMode(&mode);
      delete mode;
      // The leaders under this annotation's drawing object.
      const int features = CC5SpecBlock::GetFeatureCount(c.drawingContainer);
      // Scans the whole drawing container for each annotation but stops after eight leaders, which
      // bounds the work on inputs with many of them.
      for (int f = 0, leaders = 0; f < features && leaders < 8; ++f) {
        CC5SpecObject* o = CC5SpecBlock::GetFeature(c.drawingContainer, f);
        // Without the null test, an annotation lacking a drawing object would match every object
        // whose owner is null.
        if (app.GetDrawingAnnotation() == nullptr || CC5SpecObject::GetOwner(o) != app.GetDrawingAnnotation()) continue;
        CC5TPSReference reference(o);
        // The pointer owns the leader, as ExerciseLeader does not delete it. Being declared last,
        // it is destroyed before the reference and app it was created from.
        std::unique_ptr<CC5TPSLeaderInside> leader(reference.CreateLeader(1, &app));
        if (leader != nullptr) ++leaders;
        ExerciseLeader(leader.get(), 0);
      }
    }
  }
}

// A container parsed from the bytes; what a parse that throws read stays in it.
inline CC5SpecBlock* ParseAnnotationContainer(const std::uint8_t* data, std::size_t size, int kind,
                                              V5FileContext* context) {
  auto* block = new CC5SpecBlock(context, nullptr, 0);
  const unsigned char* p = data;
  CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(size), kind);
  try {
    CC5SpecBlock::Parse(block);
  } catch (CC5Exception* e) {
    // The reader throws its exceptions by pointer, so the handler has to delete them. The partly
    // filled block is kept on purpose: the queries then meet half-read containers.
    delete e;
  }
  // The block goes into the part's table and is not deleted by the code that calls this function.
  CC5SpecBlock::SetDocumentOwned(block, 1);
  return block;
}

// A part put together from a feature container and a drawing container.
inline void ExerciseAssembledPart(const std::uint8_t* features, std::size_t featureSize, const std::uint8_t* drawing,
                                  std::size_t drawingSize) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  {
    // The inner scope ends the part, and the set built on it, before the context is freed; the
    // blocks in the table were created with that context.
    CC5PartInside part;
    CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
    if (table != nullptr) {
      table[1] = ParseAnnotationContainer(features, featureSize, kCC5PartContainer, &context);
      CC5SpecBlock::SetLoaded(table[1], 1);
      table[2] = ParseAnnotationContainer(drawing, drawingSize, kCC5DrawingContainer, &context);
      auto* docProp = new CC5DocProp(0);
      docProp->SetStatus(0);
      part.SetDocProp(docProp);
      // Clears any error the two parses left, so that the set starts without one.
      CC5SetLastError(0);
      CC5TPSSetInside set(&part, table, table[2], nullptr, nullptr, 0, nullptr, nullptr);
      ExerciseAnnotationSet(&set);
    }
  }
  V5FileFreeContext(&context);
}

// Reaches the annotation code by two routes: through a part opened from the path, and through
// containers parsed from the bytes. The second runs even if the first fails to load, so bytes that
// form no valid file still get to the queries.
inline void AnnotationsRound(const std::string& path, const std::uint8_t* data, std::size_t size) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadAnnotations = 1;
  int type = -3;
  CC5SetLastError(0);
  {
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    if (!part.LoadFailed()) {
      // The load is completed before the set is created. A null set is fine, as the walk returns
      // at once.
      part.CompleteLoad();
      ExerciseAnnotationSet(part.CreateAnnotationSet());
    }
  }
  // The same bytes serve as feature container and as drawing container, so one input exercises
  // both kinds of parse.
  ExerciseAssembledPart(data, size, data, size);
  // Leaves no error behind for the next round in the same process.
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
