// Instance spec attributes: which object of a component's instance path an
// attribute lands on, and the attribute declaration it becomes on that object.
#include <cstdint>
#include <iterator>
#include <string>

#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"

namespace {

constexpr int kRefusedLevel = -11000;
constexpr int kKindCatPart = -1;
constexpr int kKindCatProduct = 0;

// From this release index strings are always written by reference and every
// integer of a list is closed by "81".
constexpr int kReferencedStringsRelease = 7;

// Type code of each attribute kind.
struct AttributeKindRow {
  int kind;
  const char* typeCode;
};
constexpr AttributeKindRow kAttributeKinds[] = {
    {0, "DCECE8001C"}, {1, "80CE1A0000E8C007"}, {2, "DCF0E80112"},
    {10, "DCE0E8E018"}, {11, "83E8E007"},        {12, "803AD70100E8E012"},
};

const AttributeKindRow* KindRow(int kind) {
  for (const AttributeKindRow& row : kAttributeKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Two hex digits per byte of the text, as it stands.
std::string BytesHex(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// A counted string: its length + 1 in one byte up to 48 characters, else 00 and
// the length as 32 bits, least significant byte first.
std::string InlineStringHex(const std::string& text) {
  std::string hex;
  if (text.size() <= 48) {
    hex = BytesHex(std::string(1, static_cast<char>(text.size() + 1)));
  } else {
    const auto n = static_cast<std::uint32_t>(text.size());
    const char length[5] = {0, static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                            static_cast<char>(n >> 24)};
    hex = BytesHex(std::string(length, 5));
  }
  return hex + BytesHex(text);
}

// A string value: before the referenced-strings release a new string goes
// inline (and is registered), a known one by reference; from it always by
// reference, registering a new one.
std::string StringValueHex(CCatiaV5File& doc, int r, const std::string& text) {
  const bool known = doc.FindProductStructureName(text.c_str()) >= 0;
  if (!known) doc.AddProductStructureName(text.c_str());
  if (!known && r < kReferencedStringsRelease) return InlineStringHex(text);
  const int id = doc.FindProductStructureName(text.c_str());
  return doc.EncodeLengthHex(id < 0 ? 0 : id);
}

}  // namespace

bool CCatV5Product::IsInstanceAttributeKind(int kind) { return KindRow(kind) != nullptr; }

int CCatV5Product::InstanceAttributeTarget(int componentId, int level) const {
  if (componentId == 0) return level == 0 ? 2 : kRefusedLevel;
  if (m_components.empty() || componentId < 1 || componentId > static_cast<int>(m_components.size())) {
    return kRefusedLevel;
  }
  const ComponentRecord& component = m_components[static_cast<std::size_t>(componentId - 1)];
  const std::int64_t l = component.level;
  const std::int64_t L = level;
  if (L < 0 || L > l + 5) return kRefusedLevel;
  const std::int64_t c = component.objectNumber;
  std::int64_t n = kRefusedLevel;
  if (component.kind == kKindCatPart) {
    if (L == 0) n = c - l - 1;
    else if (L >= 6) n = c - l - 4 + L;
  } else if (component.kind == kKindCatProduct) {
    const std::int64_t s = component.descendantCount;
    const std::int64_t base = c - (s + 1) * l - s;
    if (L == 0) n = base;
    else if (L >= 6) n = base + 1 + (L - 5) * (s + 1);
  } else {
    // CGR, IGES, model and STEP files: level 0 is the reference, 1 the instance.
    if (L == 0) n = c - l - 4;
    else if (L == 1) n = c - l - 1;
    else if (L >= 6) n = c - l - 4 + L;
  }
  return n == kRefusedLevel ? kRefusedLevel : static_cast<int>(n);
}

SpecAttributeRecord CProductSPEC::MakeInstanceAttribute(int releaseIndex, int /*objectNumber*/,
                                                        const InstanceAttributeRecord& attribute) {
  SpecAttributeRecord a;
  if (m_document == nullptr) return a;
  CCatiaV5File& doc = *m_document;
  const int r = releaseIndex;
  const int nameId = doc.FindProductStructureName(attribute.name.c_str());
  if (nameId >= 0) {
    a.NameId = static_cast<std::uint32_t>(nameId);
  } else {
    a.Name = attribute.name;
    doc.AddProductStructureName(attribute.name.c_str());
  }
  const AttributeKindRow* row = KindRow(attribute.kind);
  if (row == nullptr) return a;
  a.TypeCode = row->typeCode;
  std::string& v = a.Value;
  switch (attribute.kind) {
    case 0:
      v = doc.EncodeIntHex(attribute.intValue);
      break;
    case 1:
      v = doc.EncodeRealHex(attribute.realValue);
      break;
    case 2:
      v = StringValueHex(doc, r, attribute.stringValue);
      break;
    case 10:
      v = doc.EncodeIntHex(static_cast<int>(attribute.intList.size())) + "81";
      for (const int value : attribute.intList) {
        v += doc.EncodeIntHex(value) + "E8016F";
        if (r >= kReferencedStringsRelease) v += "81";
      }
      break;
    case 11:
      v = doc.EncodeIntHex(static_cast<int>(attribute.realList.size())) + "81";
      for (const double value : attribute.realList) v += doc.EncodeRealHex(value);
      break;
    case 12:
      v = doc.EncodeIntHex(static_cast<int>(attribute.stringList.size())) + "81";
      for (const std::string& value : attribute.stringList) v += StringValueHex(doc, r, value);
      break;
    default:
      break;
  }
  v += "FE";
  return a;
}

void CProductSPEC::AppendInstanceAttributes(std::vector<SpecAttributeRecord>& attributes, int objectNumber) {
  if (m_document == nullptr || HasInstanceAttributes(objectNumber) == -1) return;
  const auto* product = dynamic_cast<const CCatV5Product*>(m_document2);
  if (product == nullptr) return;
  const auto found = product->m_instanceAttributes.find(objectNumber);
  if (found == product->m_instanceAttributes.end()) return;
  for (const auto& kept : found->second) {
    if (kept == nullptr || !CCatV5Product::IsInstanceAttributeKind(kept->kind)) continue;
    attributes.push_back(MakeInstanceAttribute(m_document->m_releaseIndex, objectNumber, *kept));
  }
}
