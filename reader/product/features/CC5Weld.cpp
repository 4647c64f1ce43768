// Welds: the definition index of the weld block, the type table, the values
// and their defaults by the weld stream's version, the dash and the
// annotation name.
#include "reader/product/features/CC5Weld.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

const CC5SpecVal* ValueOf(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

bool FirstInt(const CC5SpecObject* o, const char* name, int& out) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() < 1) return false;
  out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

bool FirstDouble(const CC5SpecObject* o, const char* name, double& out) {
  const CC5SpecVal* v = ValueOf(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || v->GetCount() < 1) return false;
  out = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), 0);
  return true;
}

int TypeOfCode(int code) {
  switch (code) {
    case 1: return 0;
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 16: return 6;
    case 17: return 7;
    case 101: return 8;
    case 112: return 9;
    case 113: return 10;
    case 114: return 11;
    case 115: return 12;
    case 116: return 13;
    case 117: return 14;
    default: return 16;
  }
}

constexpr const char kWeldSymbolClass[] = "3dccd85dccb211d394740004ac96129f";

}  // namespace

std::unordered_map<std::int32_t, std::int32_t> CC5IndexWeldDefinitions(const CC5SpecBlock* welds) {
  std::unordered_map<std::int32_t, std::int32_t> index;
  const int last = CC5GetLastError();
  if (welds == nullptr || last == 1002 || last == 1008) return index;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(welds); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(welds, i);
    if (!CC5SpecObject::IsOfType(f, 20, 2)) continue;
    const CC5SpecObject* extension = CC5SpecObject::GetAttributeObject(f, "ListOfExtensions", 0);
    if (CC5SpecObject::IsOfType(extension, 27, 2)) index[f->GetLinkIndex()] = CC5SpecObject::GetTag(extension);
  }
  return index;
}

CC5WeldInside::CC5WeldInside(CC5SpecBlock* product, std::int32_t elementTag, CC5SpecBlock* welds, CC5ProdAsm* node,
                             std::int32_t firstLink, std::int32_t secondLink,
                             const std::unordered_map<std::int32_t, std::int32_t>* definitions)
    : CC5AssemblyJointNode(product, elementTag),
      m_welds(welds),
      m_node(node),
      m_firstLink(firstLink),
      m_secondLink(secondLink) {
  if (definitions != nullptr) {
    const auto it = definitions->find(elementTag);
    if (it != definitions->end()) m_definitionTag = it->second;
  }
  (void)m_firstLink;
  (void)m_secondLink;
}

const CC5SpecObject* CC5WeldInside::Definition() const {
  return m_welds != nullptr && m_definitionTag != 0 ? CC5SpecBlock::GetObjectById(m_welds, m_definitionTag) : nullptr;
}

bool CC5WeldInside::TypeCheck() const {
  int type = 16;
  return GetWeldType(type) == 1 && type != 16;
}

int CC5WeldInside::GetElementKind(int& kind) const {
  kind = 1;
  if (!TypeCheck()) return 0;
  return CC5AssemblyJointElementInside(m_product, m_welds, m_tag).GetElementKind(kind);
}

int CC5WeldInside::GetTag(int& tag) const {
  return CC5AssemblyJointElementInside(m_product, m_welds, m_tag).GetTag(tag);
}

int CC5WeldInside::GetUserAlias(char*& alias) const {
  alias = nullptr;
  if (m_product == nullptr || !TypeCheck()) return 0;
  return UserAlias(alias);
}

int CC5WeldInside::GetWeldType(int& type) const {
  type = 16;
  if (m_welds == nullptr || m_definitionTag == 0) return 0;
  const CC5SpecObject* d = Definition();
  if (d == nullptr) return 4;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(d, "AwmType");
  if (a == nullptr) return 0;
  int code = 0;
  if (!FirstInt(d, "AwmType", code)) return 13;
  type = TypeOfCode(code);
  return 1;
}

int CC5WeldInside::GetPreparationMode() const {
  if (m_welds == nullptr) return -1;
  int type = 16;
  GetWeldType(type);
  if (type == 0 || type == 8) return 0;
  const CC5SpecObject* d = Definition();
  if (d == nullptr) return -1;
  int mode = 0;
  if (!FirstInt(d, "PreparationMode", mode)) return 1;
  return mode != 0 ? 1 : 0;
}

int CC5WeldInside::GetWeldValues(CC5WeldValues& v) const {
  v = CC5WeldValues();
  int type = 16;
  const int status = GetWeldType(type);
  if (type == 16) {
    v.width = v.angle = v.length = v.firstLimit = v.secondLimit = -1.0;
    v.surfaceState = 3;
    return 0;
  }
  if (status != 1) return 0;
  const int version = CC5SpecBlock::GetStreamVersion(m_welds);
  if (version >= 20) {
    v.surfaceState = 3;
    if (type == 0 || type == 8) {
      v.length = 5.0;
    } else if (GetPreparationMode() > 0) {
      static constexpr double kByType[15][3] = {
          {-1, -1, -1}, {4.0, -1, -1}, {2.0, 50.0, 1.0}, {2.0, 45.0, 1.0}, {2.0, 10.0, 1.0},
          {2.0, 15.0, 1.0}, {2.0, 50.0, 3.0}, {2.0, 45.0, 3.0}, {-1, -1, -1}, {2.0, 50.0, 1.0},
          {2.0, 45.0, 1.0}, {2.0, 10.0, 1.0}, {2.0, 15.0, 1.0}, {2.0, 50.0, 3.0}, {2.0, 45.0, 3.0}};
      v.width = kByType[type][0];
      v.angle = kByType[type][1];
      v.length = kByType[type][2];
    }
  } else if (version >= 17) {
    v.surfaceState = 0;
    if (type == 0 || type == 6 || type == 7) v.length = 3.0;
    if (type == 2 || type == 3 || type == 6 || type == 7) v.angle = 45.0;
    if (type == 1) v.olderLength1 = 3.0;
  } else {
    return 0;
  }
  const CC5SpecObject* d = Definition();
  if (m_node == nullptr || d == nullptr) return 0;
  FirstDouble(d, "AwmWidthValue", v.width);
  FirstDouble(d, "AwmAngleValue", v.angle);
  double length = 0.0;
  if (FirstDouble(d, "AwmLengthValue", length)) {
    if (version >= 20) v.length = length;
    else if (type == 0 || type == 6 || type == 7) v.length = length;
    else if (type == 1) v.olderLength1 = length;
    else if (type == 4 || type == 5) v.olderLength45 = length;
  }
  int state = 0;
  if (FirstInt(d, "AwmSurfState", state) && state >= 20 && state <= 24) v.surfaceState = state - 20;
  if (v.surfaceState == 1 || v.surfaceState == 2) {
    if (CC5SpecObject::FindAttribute(d, "AwmSurfStateVal") == nullptr) v.surfaceStateValue = 0.0;
    else FirstDouble(d, "AwmSurfStateVal", v.surfaceStateValue);
  }
  FirstDouble(d, "AwmFirstLim", v.firstLimit);
  FirstDouble(d, "AwmSecondLim", v.secondLimit);
  return 1;
}

int CC5WeldInside::GetDash(CC5WeldDash& d) const {
  d = CC5WeldDash();
  int type = 16;
  GetWeldType(type);
  if (type == 16) {
    d.dashNumber = -1;
    d.dashLength = -1.0;
  }
  if (!TypeCheck() || m_welds == nullptr || m_node == nullptr || m_definitionTag == 0) return 0;
  const CC5SpecObject* def = Definition();
  if (def == nullptr) return 0;
  if (ValueOf(def, "AwmDashNumber") != nullptr) {
    FirstInt(def, "AwmDashNumber", d.dashNumber);
    d.dashed = d.dashNumber == 1 ? 0 : 1;
  }
  FirstDouble(def, "AwmDashLength", d.dashLength);
  return 1;
}

int CC5WeldInside::GetAnnotationName(char*& name) const {
  name = nullptr;
  if (!TypeCheck() || m_node == nullptr || m_welds == nullptr || m_definitionTag == 0) return 0;
  const CC5SpecObject* def = Definition();
  if (def == nullptr) return 4;
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(def, "AwmAnnotation");
  if (a == nullptr) return 5;
  const int tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(a, 0));
  if (tag == 0) return 13;
  const CC5ProdApp* reader = m_node->GetOwningReader();
  const CC5SpecBlock* annotations = reader != nullptr ? reader->GetBlock(kCC5ProdTolerancing) : nullptr;
  if (annotations == nullptr) return 13;
  const char* own = CC5SpecObject::GetName(CC5SpecBlock::GetObjectById(annotations, tag));
  if (own == nullptr) return 4;
  std::string text = own;
  if (text.size() >= 32 && text.compare(0, 32, kWeldSymbolClass) == 0) {
    const std::size_t dot = text.rfind('.');
    text = std::string("WeldSymbol") + (dot != std::string::npos ? text.substr(dot) : "");
  }
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return 0;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  name = copy;
  return 1;
}

int CC5WeldInside::GetDisplayProperties(CC5AssemblyDisplay& d) const {
  d = CC5AssemblyDisplay();
  if (m_product == nullptr || !TypeCheck()) return 0;
  return DisplayProperties(d);
}

int CC5WeldInside::GetColor(int rgb[3], int& found) const {
  rgb[0] = rgb[1] = rgb[2] = -1;
  found = -1;
  if (m_product == nullptr || !TypeCheck()) return 0;
  return Color(rgb, found);
}

int CC5WeldInside::IsShown(int& shown) const {
  shown = -1;
  if (!TypeCheck() || m_product == nullptr) return 0;
  return Shown(shown);
}

bool CC5WeldInside::IsActive() const {
  if (!TypeCheck()) return false;
  const CC5SpecObject* d = Definition();
  int activity = 0;
  if (d == nullptr || !FirstInt(d, "AwmActivity", activity)) return false;
  return activity == 0;
}
