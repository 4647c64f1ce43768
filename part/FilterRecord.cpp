/*
 * Builds layer and filter records as lists of named attributes, reads and renames layers, and
 * turns the records into container bytes. Readers and writers find an attribute by its name, so
 * its place in the list does not matter to them. The two Append functions look up both attributes
 * before their first byte goes out, then build on the small Put helpers, which add to the end of
 * the caller's buffer.
 */
#include "part/FilterRecord.h"

FilterRecord MakeLayerRecord(int number, const std::string& name) {
  FilterRecord record;
  record.typeName = kLayerClassName;
  FilterAttribute numberAttribute;
  numberAttribute.typeCode = 3;
  numberAttribute.name = "Number";
  // The integer is what AppendLayerRecord writes; the decimal text beside it stays in memory.
  numberAttribute.number = number;
  numberAttribute.text = std::to_string(number);
  FilterAttribute nameAttribute;
  nameAttribute.name = "Name";
  nameAttribute.text = name;
  record.attributes.push_back(std::move(numberAttribute));
  record.attributes.push_back(std::move(nameAttribute));
  return record;
}

FilterRecord MakeFilterRecord(const std::string& name, const std::string& value) {
  FilterRecord record;
  record.typeName = kLayerFilterClassName;
  FilterAttribute nameAttribute;
  nameAttribute.name = "Name";
  nameAttribute.text = name;
  FilterAttribute valueAttribute;
  valueAttribute.name = "Value";
  valueAttribute.text = value;
  record.attributes.push_back(std::move(nameAttribute));
  record.attributes.push_back(std::move(valueAttribute));
  return record;
}

namespace {
// Gives the first match, or null. The pointer goes into the record's own vector, so adding or
// removing attributes can invalidate it.
const FilterAttribute* FindAttribute(const FilterRecord& record, const char* name) {
  for (const auto& attribute : record.attributes) {
    if (attribute.name == name) return &attribute;
  }
  return nullptr;
}
}  // namespace

int LayerNumber(const FilterRecord& layer) {
  const FilterAttribute* attribute = FindAttribute(layer, "Number");
  return attribute != nullptr ? attribute->number : 0;
}

const std::string& LayerName(const FilterRecord& layer) {
  // Static because the function returns a reference, which must outlive the call when the layer
  // has no name.
  static const std::string kEmpty;
  const FilterAttribute* attribute = FindAttribute(layer, "Name");
  return attribute != nullptr ? attribute->text : kEmpty;
}

// Changes existing "Name" attributes and adds none, so a record without one stays nameless.
void SetLayerName(FilterRecord& layer, const std::string& name) {
  for (auto& attribute : layer.attributes) {
    if (attribute.name == "Name") attribute.text = name;
  }
}

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The count is in bytes and no terminator follows: "Name" becomes 04 00 00 00 4E 61 6D 65.
void PutCounted(std::vector<std::uint8_t>& out, const std::string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Present byte, name, value count, 0, type code and second count of an attribute.
void PutAttributeHead(std::vector<std::uint8_t>& out, const FilterAttribute& attribute) {
  // The head takes 15 bytes plus the name, so 19 for "Name"; the value must follow directly.
  out.push_back(attribute.present);
  PutCounted(out, attribute.name);
  PutU32(out, static_cast<std::uint32_t>(attribute.valueCount));
  out.push_back(0);
  out.push_back(attribute.typeCode);
  PutU32(out, static_cast<std::uint32_t>(attribute.secondCount));
}

}  // namespace

bool AppendLayerRecord(std::vector<std::uint8_t>& out, const FilterRecord& layer) {
  const FilterAttribute* number = FindAttribute(layer, "Number");
  const FilterAttribute* name = FindAttribute(layer, "Name");
  if (number == nullptr || name == nullptr) return false;
  PutCounted(out, layer.typeName);
  // The count comes from the list but two attributes are written, so the record must hold exactly
  // two.
  PutU32(out, static_cast<std::uint32_t>(layer.attributes.size()));
  PutAttributeHead(out, *number);
  PutU32(out, static_cast<std::uint32_t>(number->number));
  PutAttributeHead(out, *name);
  PutCounted(out, name->text);
  return true;
}

bool AppendFilterRecord(std::vector<std::uint8_t>& out, const FilterRecord& filter, bool first) {
  const FilterAttribute* name = FindAttribute(filter, "Name");
  const FilterAttribute* value = FindAttribute(filter, "Value");
  if (name == nullptr || value == nullptr) return false;
  PutCounted(out, filter.typeName);
  PutU32(out, static_cast<std::uint32_t>(filter.attributes.size()));
  PutAttributeHead(out, *name);
  PutCounted(out, name->text);
  PutAttributeHead(out, *value);
  PutU32(out, static_cast<std::uint32_t>(value->text.size()));
  // The count above stays the true size. An empty value thus gives count 0 and then one 0 byte in
  // a later filter, but count 0 alone in the first; a one-character value gives the same bytes in
  // both branches.
  if (!first && value->text.size() < 2) {
    out.push_back(value->text.empty() ? 0u : static_cast<std::uint8_t>(value->text[0]));
  } else {
    out.insert(out.end(), value->text.begin(), value->text.end());
  }
  return true;
}
