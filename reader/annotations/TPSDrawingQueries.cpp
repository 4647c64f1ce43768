// Queries the annotation kinds answer alike on their feature, their drawing
// annotation, their application object and their toleranced components.
#include <cstdlib>
#include <cstring>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "catv5/reader/CC5Group.h"

namespace {

// A feature's kind is tested as a family and code pair through tps::IsOf. The pairs here are 15/13
// for the dress-up, 15/16 for the view and 12/11 for the axis; the same code under another family
// does not match.
constexpr int kDrawingFamily = 15;
constexpr int kDressUpCode = 13;
constexpr int kDrawingViewCode = 16;
constexpr int kAxisFamily = 12;
constexpr int kAxisCode = 11;

}  // namespace

// Replaces a leading class id by the display name and keeps the part of the name from its last
// dot. With class id "abc" and display name "Text", "abc.2" becomes "Text.2" and "abc" becomes
// "Text". A name that does not start with the id is copied whole. The joined text comes from
// malloc; if that allocation fails, the status is still kTPSAnswered and the text is null.
int CC5TPSNameFromClassId(CC5SpecObject* feature, const char* classId, const char* displayName, char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(feature);
  if (name == nullptr) return kTPSMissingObject;
  const std::size_t idLength = std::strlen(classId);
  if (std::strlen(name) >= idLength && std::memcmp(name, classId, idLength) == 0) {
    const char* dot = std::strrchr(name, '.');
    const char* suffix = dot != nullptr ? dot : "";
    const std::size_t w = std::strlen(displayName);
    const std::size_t s = std::strlen(suffix);
    char* text = static_cast<char*>(std::malloc(w + s + 1));
    if (text != nullptr) {
      std::memcpy(text, displayName, w);
      // The extra byte copies the terminator, also when the suffix is empty.
      std::memcpy(text + w, suffix, s + 1);
    }
    *out = text;
    return kTPSAnswered;
  }
  *out = CC5TPSCopyText(name);
  return kTPSAnswered;
}

int CC5TPSFeatureId(CC5SpecObject* feature, std::int32_t* out) {
  *out = -1;
  if (feature == nullptr) return kTPSAbsent;
  *out = CC5SpecObject::GetTag(feature);
  return kTPSAnswered;
}

int CC5TPSAssociatedAnnotation(CC5TPSAppInside* app, const char* attribute, CC5TPSShape** out) {
  *out = nullptr;
  if (app == nullptr) return kTPSAbsent;
  return app->GetAssociatedAnnotation(attribute, out, nullptr);
}

int CC5TPSDrawingLayer(CC5SpecObject* drawing, std::int32_t* out) {
  *out = -1;
  if (drawing == nullptr) return kTPSMissingObject;
  // The local starts at -1, so a layer that GetLayer does not write is reported as -1.
  int layer = -1;
  CC5SpecObject::GetLayer(drawing, &layer);
  *out = layer;
  return kTPSAnswered;
}

int CC5TPSApplicationModeOf(CC5TPSAppInside* app, CC5TPSAnnotApplicationMode** out) {
  if (app == nullptr) {
    *out = nullptr;
    return kTPSMissingObject;
  }
  return app->GetApplicationMode(out);
}

// The flag is 1 by default, both without a drawing annotation and without a readable "LeaderStd".
// A value that is read is reduced to 0 or 1, so 5 gives 1.
int CC5TPSDrawingLeaderStd(CC5SpecObject* drawing, std::uint8_t* out) {
  *out = 1;
  if (drawing == nullptr) return kTPSAbsent;
  std::int32_t v = 0;
  if (tps::FirstInt(drawing, "LeaderStd", &v)) *out = v != 0 ? 1 : 0;
  return kTPSAnswered;
}

int CC5TPSDrawingLeaderCount(CC5SpecObject* drawing, std::int32_t* out) {
  *out = 0;
  if (drawing == nullptr) return kTPSMissingObject;
  CC5SpecVal* v = tps::Value(drawing, "LeaderList");
  // A value of another kind is still answered, with a count of 0.
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject) *out = v->GetCount();
  return kTPSAnswered;
}

// Each failing step has its own status: the attribute, its value, the object at the index and the
// leader built from it. The new leader is also handed the application object.
int CC5TPSDrawingLeader(CC5SpecObject* drawing, CC5TPSAppInside* app, int index, CC5TPSLeader** out) {
  *out = nullptr;
  std::int32_t count = 0;
  CC5TPSDrawingLeaderCount(drawing, &count);
  // The range is tested first, and a null drawing counts zero leaders, so it gives kTPSOutOfRange
  // for every index.
  if (index < 0 || index >= count) return kTPSOutOfRange;
  if (drawing == nullptr) return kTPSMissingObject;
  CC5SpecAttribute* list = CC5SpecObject::FindAttribute(drawing, "LeaderList");
  if (list == nullptr) return kTPSMissingAttribute;
  CC5SpecVal* v = CC5SpecAttribute::GetValue(list);
  if (v == nullptr) return kTPSNoValue;
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || v->GetCount() == 0) return kTPSMissingObject;
  CC5SpecObject* leader = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), index);
  if (leader == nullptr) return kTPSMissingObject;
  CC5TPSReference reference(leader);
  *out = reference.CreateLeader(1, app);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

int CC5TPSDrawingView(CC5SpecObject* drawing, CC5TPSAppInside* app, const CC5TPSContext& context, CC5TPSShape** out) {
  *out = nullptr;
  if (app == nullptr) return kTPSMissingObject;
  // The view is known only by a tag, which is resolved in the annotation container of the context,
  // not in the drawing container.
  const std::int32_t tag = app->FindViewTag(drawing);
  CC5SpecObject* view = CC5SpecBlock::GetDataObjectById(context.annotationContainer, tag);
  if (view == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(view, context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

// Climbs from the drawing annotation to its owner, the dress-up, and on to that one's owner, the
// view, then reads "DataBloc" of the view's "AbsoluteAxis". A missing owner gives
// kTPSMissingObject, while an owner or axis of another kind is answered with nine zeros. Callers
// therefore cannot tell from the status alone that an axis was read.
int CC5TPSDrawingViewAxis(const CC5SpecObject* drawingAnnotation, double out[9]) {
  for (int i = 0; i < 9; ++i) out[i] = 0.0;
  if (drawingAnnotation == nullptr) return kTPSMissingObject;
  CC5SpecObject* dressUp = CC5SpecObject::GetOwner(drawingAnnotation);
  if (dressUp == nullptr) return kTPSMissingObject;
  if (!tps::IsOf(dressUp, kDrawingFamily, kDressUpCode)) return kTPSAnswered;
  CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
  if (view == nullptr) return kTPSMissingObject;
  if (!tps::IsOf(view, kDrawingFamily, kDrawingViewCode)) return kTPSAnswered;
  CC5SpecObject* axis = CC5SpecObject::GetAttributeObject(view, "AbsoluteAxis", 0);
  if (!tps::IsOf(axis, kAxisFamily, kAxisCode)) return kTPSAnswered;
  const CC5SpecValDouble* data = tps::Reals(axis, "DataBloc");
  if (data == nullptr) return kTPSAnswered;
  // At most nine numbers are taken, and a shorter block leaves the rest at zero: with 6 stored,
  // out[6] to out[8] stay 0.0.
  const int n = data->GetCount() < 9 ? data->GetCount() : 9;
  for (int i = 0; i < n; ++i) out[i] = CC5SpecValDouble::GetAt(data, i);
  return kTPSAnswered;
}

int CC5TPSComponentGeometry(CC5TPSAppInside* app, CC5Object* document, int index, CC5Entity** out) {
  *out = nullptr;
  if (app == nullptr) return kTPSMissingObject;
  std::int32_t cell = 0;
  const int status = app->GetComponentCellTag(index, &cell);
  // Construction geometry is the one status passed on to the caller. After another status the
  // lookup goes on with the value in cell, which is 0 unless the call wrote it.
  if (status == kTPSConstructionGeometry) return status;
  CC5PartInside* part = CC5TPSAsPart(document);
  FeatureInterpretationContext* context = part != nullptr ? part->GetFeatureContext() : nullptr;
  if (context == nullptr) return kTPSAbsent;
  auto* group = dynamic_cast<CC5Group*>(context->FindGroup(cell));
  // The cast gives null both when nothing was found and when the object is not a group. A group
  // with no child or with several has no single answer and counts as absent.
  if (group == nullptr || group->GetChildCount() != 1) return kTPSAbsent;
  *out = group->GetChild(0);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}
