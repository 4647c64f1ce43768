/*
 * Finds the colour and transparency that a part's feature data give to one entity. The constructor
 * does the label search: it goes from the record tag to a B-rep scope, from the entity tag to a
 * node and its name codes, and from the scope to a feature, then looks for a label with the same
 * codes. The getters return what that search stored or read the feature's visual records on the
 * spot. The object frees just its two malloc arrays, the colour and the name codes; part, scope,
 * node and feature are borrowed.
 */
#include "reader/geometry/CC5EntColor.h"

#include <cstdlib>

#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

const char* VisualRecordName(int kind) {
  switch (kind) {
    case 0: return "VPPoint";
    case 1: return "VPLine";
    case 2: return "VPMesh";
    default: return nullptr;
  }
}

// Null stands for a value of another kind as well as for an empty list, so a caller may read item
// 0 without testing the count. The kind test is also what makes the cast valid.
const CC5SpecValSpecObject* ObjectList(const CC5SpecAttribute* a) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject || CC5SpecVal::GetCount(v) < 1) return nullptr;
  return static_cast<const CC5SpecValSpecObject*>(v);
}

}  // namespace

void ReadVisualPropertyColor(int rgb[3], const CC5SpecObject* object, const char* name) {
  const CC5SpecProperty* p = CC5SpecObject::FindProperty(object, name);
  const CUtByteArray* record = CC5SpecProperty::GetData(p);
  // The three bytes must be there: a short record leaves the output.
  if (record == nullptr || record->data == nullptr || record->length < 5 || CC5SpecProperty::CheckColorKind(p) != 0)
    return;
  rgb[0] = record->data[2];
  rgb[1] = record->data[3];
  rgb[2] = record->data[4];
}

void ReadVisualPropertyTransparency(int* value, const CC5SpecObject* object, const char* name) {
  const CC5SpecProperty* p = CC5SpecObject::FindProperty(object, name);
  const CUtByteArray* record = CC5SpecProperty::GetData(p);
  if (record == nullptr || record->data == nullptr) return;
  // The old value is kept aside so that anything GetTransparency writes before it answers 0 is
  // undone.
  const int previous = *value;
  if (CC5SpecProperty::GetTransparency(p, value) == 0) *value = previous;
}

CC5EntColor::CC5EntColor(std::int32_t recordTag, CC5PartInside* part, std::int32_t entityTag) : m_part(part) {
  m_colour = static_cast<int*>(std::malloc(3 * sizeof(int)));
  if (m_colour != nullptr) m_colour[0] = m_colour[1] = m_colour[2] = -1;
  FindScopeAndNode(recordTag, entityTag);
  // Without an entity tag there is no node to match, so m_feature stays null. The visual getters
  // still work, because they look the feature up from the scope.
  if (entityTag == 0) return;
  if (m_node != nullptr && CC5MfBrpNode::GetNameLength(m_node) > 0) {
    const int n = CC5MfBrpNode::GetNameLength(m_node);
    m_nameCodes = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(n) * sizeof(std::int32_t)));
    if (m_nameCodes != nullptr) {
      for (int i = 0; i < n; ++i) m_nameCodes[i] = CC5MfBrpNode::GetNameChar(m_node, i);
      // The count is set after the copy, so a failed allocation leaves it at 0 and nothing is read
      // through the null array.
      m_nameCodeCount = n;
    }
  }
  m_feature = ScopeFeature();
  if (m_feature != nullptr) FindLabelVisuals();
}

CC5EntColor::~CC5EntColor() {
  std::free(m_nameCodes);
  std::free(m_colour);
}

// The block's index by first cell tag gives the first scope in read order,
// and the scope's first listed node of the entity's tag, as a scan would.
void CC5EntColor::FindScopeAndNode(std::int32_t recordTag, std::int32_t entityTag) {
  CC5MfBrpBlock* block = m_part != nullptr ? m_part->GetBrepBlock() : nullptr;
  if (block == nullptr) return;
  m_scope = CC5MfBrpBlock::FindScopeByCellTag(block, recordTag);
  if (m_scope != nullptr && entityTag != 0) m_node = CC5MfBrpScope::FindFirstListedNodeByCellTag(m_scope, entityTag);
}

CC5SpecObject* CC5EntColor::ScopeFeature() const {
  CC5SpecBlock* features = m_part != nullptr ? m_part->GetSpecBlock() : nullptr;
  if (m_scope == nullptr || features == nullptr) return nullptr;
  return CC5SpecBlock::GetFeatureById(features, CC5MfBrpScope::GetFeatureTag(m_scope));
}

void CC5EntColor::FindLabelVisuals() {
  const CC5SpecValSpecObject* list = ObjectList(CC5SpecObject::FindAttribute(m_feature, "_FtrList"));
  if (list == nullptr) return;
  // A null entry, a label without "_Support" or a null first support ends the whole search; other
  // mismatches move on to the next entry.
  for (int i = 0; i < list->GetCount(); ++i) {
    const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(list, i);
    if (entry == nullptr) return;
    const CC5SpecObject* label = CC5SpecObject::GetAttributeObject(entry, "Label", 0);
    if (label == nullptr) continue;
    const CC5SpecAttribute* support = CC5SpecObject::FindAttribute(label, "_Support");
    if (support == nullptr) return;
    const CC5SpecValSpecObject* supports = ObjectList(support);
    if (supports == nullptr) continue;
    const CC5SpecObject* s = CC5SpecValSpecObject::GetAt(supports, 0);
    if (s == nullptr) return;
    // Equal counts are required first, so the loop below stays inside both lists. Codes 5, 7 match
    // a label with 5, 7 but not one with 5, 7, 9 or 7, 5.
    if (CC5SpecObject::GetIntListCount(s) != m_nameCodeCount) continue;
    bool same = true;
    for (int k = 0; k < m_nameCodeCount && same; ++k) same = CC5SpecObject::GetIntListItem(s, k) == m_nameCodes[k];
    if (!same) continue;
    // The first matching entry decides even when it has no usable colour record; the colour then
    // stays at -1.
    if (m_colour != nullptr) ReadVisualPropertyColor(m_colour, entry, "VPMesh");
    ReadVisualPropertyTransparency(&m_transparency, entry, "VPMesh");
    return;
  }
}

void CC5EntColor::GetColor(int rgb[3]) const {
  for (int i = 0; i < 3; ++i) rgb[i] = m_colour != nullptr ? m_colour[i] : -1;
}

void CC5EntColor::GetTransparency(int* value) const { *value = m_transparency; }

void CC5EntColor::GetVisualColor(int rgb[3], int kind) const {
  const bool fromFeatures = m_part != nullptr && m_part->UseSpecVisuals();
  rgb[0] = fromFeatures ? -1 : 243;
  rgb[1] = fromFeatures ? -1 : 254;
  rgb[2] = fromFeatures ? -1 : 177;
  if (kind == 1) rgb[0] = rgb[1] = rgb[2] = 255;
  const CC5SpecObject* feature = ScopeFeature();
  // A kind outside 0 to 2 has no record name and keeps the default set above.
  const char* name = VisualRecordName(kind);
  if (feature != nullptr && name != nullptr) ReadVisualPropertyColor(rgb, feature, name);
}

void CC5EntColor::GetVisualTransparency(int* value, int kind) const {
  *value = m_part != nullptr && m_part->UseSpecVisuals() ? -1 : 0;
  const CC5SpecObject* feature = ScopeFeature();
  const char* name = VisualRecordName(kind);
  if (feature != nullptr && name != nullptr) ReadVisualPropertyTransparency(value, feature, name);
}

void CC5EntColor::GetFeatureMeshColor(int rgb[3]) const {
  // This default is 0, 0, 0 and not -1. It also stays when the object was made with entity tag 0.
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (m_feature != nullptr) ReadVisualPropertyColor(rgb, m_feature, "VPMesh");
}
