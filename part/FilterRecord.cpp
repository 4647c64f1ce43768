#include "part/FilterRecord.h"

FilterRecord MakeLayerRecord(int number, const std::string& name) {
  FilterRecord record;
  record.typeName = kLayerClassName;
  FilterAttribute numberAttribute;
  numberAttribute.typeCode = 3;
  numberAttribute.name = "Number";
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
  static const std::string kEmpty;
  const FilterAttribute* attribute = FindAttribute(layer, "Name");
  return attribute != nullptr ? attribute->text : kEmpty;
}

void SetLayerName(FilterRecord& layer, const std::string& name) {
  for (auto& attribute : layer.attributes) {
    if (attribute.name == "Name") attribute.text = name;
  }
}
