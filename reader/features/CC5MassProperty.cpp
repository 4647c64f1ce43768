/*
 * Reads inertia and volume measures from measure features in the spec blocks. CC5MassProperty
 * finds the feature by tag, tells its kind and builds the matching measure object, whose getters
 * then read numbered "Components" of that feature. The methods share status codes: 1 is success, 4
 * a missing feature or object, 13 a missing value and 0 other failures. A status of 1 does not
 * promise a result, because outputs are set to defaults that remain when the data has none.
 */
#include "reader/features/CC5MassProperty.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

constexpr int kPartSlot = 1;
constexpr int kMeasureSlot = 6;
constexpr int kInertiaCode = 35;
constexpr int kVolumeCode = 18;

// Only the table pointer is checked, not its length: a table must reach slot 6, the highest one
// read here.
CC5SpecBlock* Slot(CC5SpecBlock* const* blocks, int slot) { return blocks != nullptr ? blocks[slot] : nullptr; }

// The first integer of an attribute's value; -1 when it has none.
int FirstInt(const CC5SpecAttribute* a) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() < 1) return -1;
  return CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
}

}  // namespace

int CC5GetMeasureKind(const CC5SpecObject* feature) {
  const int code = CC5SpecObject::GetTypeCode(feature);
  if (code == kInertiaCode) return kCC5MeasureInertia;
  // This code alone does not make a volume measure: the first object under "Dims" must also be
  // named "Volume", otherwise the kind is "other".
  if (code == kVolumeCode) {
    const char* name = CC5SpecObject::GetName(CC5SpecObject::GetAttributeObject(feature, "Dims", 0));
    if (name != nullptr && std::strcmp(name, "Volume") == 0) return kCC5MeasureVolume;
  }
  return kCC5MeasureOther;
}

// Measures.

int CC5Measure::Component(int k, double* value) const {
  *value = -1.0;
  if (m_feature == nullptr) return 4;
  const CC5SpecObject* o = CC5SpecObject::GetAttributeObject(m_feature, "Components", k);
  if (o == nullptr) return 4;
  const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(o);
  if (v == nullptr) return 13;
  // A value that is not a double gives 0 and leaves *value at -1.0.
  if (v->GetKind() != kCC5SpecValDouble || v->GetCount() < 1) return 0;
  *value = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
  return 1;
}

// Reads three consecutive components from first on: first 4 reads 4, 5 and 6. The array is handed
// over before the reads, so the caller has to free it even when the status is 4 or 13.
int CC5Measure::Vector(int first, double** values) const {
  *values = nullptr;
  if (m_feature == nullptr) return 4;
  auto* out = static_cast<double*>(std::malloc(3 * sizeof(double)));
  if (out == nullptr) return 0;
  for (int k = 0; k < 3; ++k) out[k] = kCC5MeasureUnread;
  *values = out;
  const CC5SpecObject* objects[3];
  // All three objects must exist before any value is read, so a missing third one leaves the whole
  // vector marked unread.
  for (int k = 0; k < 3; ++k) {
    objects[k] = CC5SpecObject::GetAttributeObject(m_feature, "Components", first + k);
    if (objects[k] == nullptr) return 4;
  }
  for (int k = 0; k < 3; ++k) {
    const CC5SpecVal* v = CC5SpecObject::GetLiteralValue(objects[k]);
    if (v == nullptr) return 13;
    // A component of another kind keeps the unread mark while the status is still 1, so callers
    // should test each number.
    if (v->GetKind() == kCC5SpecValDouble && v->GetCount() >= 1)
      out[k] = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
  }
  return 1;
}

int CC5Measure::GetComponent0(double* value) const { return Component(0, value); }
int CC5Measure::GetComponent1(double* value) const { return Component(1, value); }

int CC5Measure::IsShown(int* shown) const {
  *shown = 1;
  if (m_feature == nullptr) return 4;
  // States 2 and 3 count as hidden; any other state leaves the default of shown.
  const int state = CC5SpecObject::GetShowState(m_feature);
  if (state == 2 || state == 3) *shown = 0;
  return 1;
}

int CC5Measure::GetLayer(int* layer) const {
  *layer = -1;
  if (m_feature == nullptr) return 4;
  int value = -1;
  // When the layer cannot be read, *layer stays -1 and the status is still 1.
  if (CC5SpecObject::GetLayerChecked(m_feature, &value)) *layer = value;
  return 1;
}

int CC5MeasureInertia::GetType(int* kind) const {
  *kind = kCC5MeasureInertia;
  return m_feature == nullptr ? 4 : 1;
}
int CC5MeasureInertia::GetComponent2(double* value) const { return Component(2, value); }
int CC5MeasureInertia::GetComponent3(double* value) const { return Component(3, value); }
int CC5MeasureInertia::GetComponentVector(double** values) const { return Vector(4, values); }

int CC5MeasureVolume::GetType(int* kind) const {
  *kind = kCC5MeasureVolume;
  return m_feature == nullptr ? 4 : 1;
}
int CC5MeasureVolume::GetComponentVector(double** values) const { return Vector(2, values); }

int CC5MeasureVolume::GetAxisSystem(bool* flag, char** name) const {
  *flag = false;
  *name = nullptr;
  if (m_feature == nullptr) return 4;
  const CC5SpecVal* mode = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_feature, "GlobalAxisMode"));
  if (mode == nullptr) return 13;
  if (mode->GetKind() != kCC5SpecValInt || mode->GetCount() < 1) return 1;
  *flag = true;
  const CC5SpecAttribute* axis = CC5SpecObject::FindAttribute(m_feature, "AxisSystem");
  // A measure without an axis link is valid: the status is 1 and the name stays null.
  if (axis == nullptr) return 1;
  const CUtByteBlock* link = CC5SpecAttribute::GetLink(axis, 0);
  if (link == nullptr) return 0;
  CC5SpecBlock* part = Slot(m_blocks, kPartSlot);
  if (part == nullptr) return 4;
  // The link holds only a tag, which is resolved in the part's block and not in the block of the
  // measure. If nothing has that tag, the name stays null with status 1.
  const CC5SpecObject* target = CC5SpecBlock::GetObjectById(part, CUtByteBlock::GetLinkTag(link));
  if (target != nullptr) *name = CC5SpecObject::GetBodyDisplayName(target);
  return 1;
}

// Mass property.

CC5MassProperty::CC5MassProperty(std::int32_t tag, CC5SpecBlock* const* blockTable)
    : m_feature(CC5SpecBlock::GetFeatureById(Slot(blockTable, kMeasureSlot), tag)), m_blocks(blockTable) {}

int CC5MassProperty::GetMeasureType(int* kind) const {
  *kind = kCC5MeasureOther;
  if (m_feature == nullptr) return 4;
  *kind = CC5GetMeasureKind(m_feature);
  return 1;
}

// A feature of another kind gives status 1 with a null measure, so the caller must test the
// pointer too. A measure that is returned comes from new and belongs to the caller.
int CC5MassProperty::GetMeasure(CC5Measure** measure) const {
  *measure = nullptr;
  int kind = kCC5MeasureOther;
  const int r = GetMeasureType(&kind);
  if (r != 1) return r;
  if (kind == kCC5MeasureInertia) *measure = new (std::nothrow) CC5MeasureInertia(m_feature);
  if (kind == kCC5MeasureVolume) *measure = new (std::nothrow) CC5MeasureVolume(m_feature, m_blocks);
  // A failed allocation is no success.
  if ((kind == kCC5MeasureInertia || kind == kCC5MeasureVolume) && *measure == nullptr) return 0;
  return 1;
}

int CC5MassProperty::GetName(char** name) const {
  *name = nullptr;
  if (m_feature == nullptr) return 4;
  *name = CC5SpecObject::GetBodyDisplayName(m_feature);
  return 1;
}

// Compares the stamp stored with the measure to the current stamp of the measured object. With no
// feature, *state is not written at all; on later failures it is -1.
int CC5MassProperty::IsUpToDate(int* state) const {
  if (m_feature == nullptr) return 4;
  *state = -1;
  const int code = CC5SpecObject::GetTypeCode(m_feature);
  const char* selection = nullptr;
  const char* stamps = nullptr;
  if (code == kInertiaCode) {
    selection = "_Selection";
    stamps = "_UpDateStamp";
  } else if (code == kVolumeCode) {
    if (CC5GetMeasureKind(m_feature) == kCC5MeasureVolume) {
      selection = "Selection1";
      stamps = "UpdateStampList1";
    }
  } else {
    // Neither an inertia nor a volume code: the question does not apply, and status 2 sets this
    // apart from a failure.
    return 2;
  }
  std::int32_t measured = 0;
  int stored = 0;
  if (selection != nullptr) {
    const CC5SpecAttribute* links = CC5SpecObject::FindAttribute(m_feature, selection);
    if (links == nullptr) return 4;
    // The measured object is the second link of the selection, so fewer than two links cannot be
    // used.
    if (CC5SpecAttribute::GetLinkCount(links) < 2) return 0;
    measured = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(links, 1));
    const CC5SpecAttribute* stamp = CC5SpecObject::FindAttribute(m_feature, stamps);
    if (stamp == nullptr) return 4;
    // An attribute without an integer gives -1, which is older than any stamp from 0 up and so
    // reads as out of date.
    stored = FirstInt(stamp);
  }
  // The measured object lives in the part's block, while the measure feature came from slot 6.
  // With a stored stamp of 12, an object at 12 gives state 1 and an object at 13 gives state 0.
  const CC5SpecObject* object = CC5SpecBlock::GetFeatureById(Slot(m_blocks, kPartSlot), measured);
  if (object == nullptr) return 4;
  *state = stored >= object->GetUpdateStamp() ? 1 : 0;
  return 1;
}
