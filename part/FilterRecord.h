// One object of a part's standard container: a layer or a layer filter, with
// its type name and two attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FilterAttribute {
  unsigned char present = 1;
  int valueCount = 1;
  // 18 for a text value, 3 for an integer value.
  unsigned char typeCode = 18;
  int secondCount = 1;
  std::string name;
  std::string text;
  int number = 0;
};

struct FilterRecord {
  std::string typeName;
  std::vector<FilterAttribute> attributes;
};

inline constexpr const char* kLayerClassName = "CATStdLayersAndFilters.CATLayer";
inline constexpr const char* kLayerFilterClassName = "CATStdLayersAndFilters.CATLayersFilter";

// A layer: "Number" (integer) and "Name" (text).
FilterRecord MakeLayerRecord(int number, const std::string& name);
// A layer filter: "Name" and "Value" (the filter expression), both texts.
FilterRecord MakeFilterRecord(const std::string& name, const std::string& value);
// The number and name of a layer record (0 and empty when it has none).
int LayerNumber(const FilterRecord& layer);
const std::string& LayerName(const FilterRecord& layer);
void SetLayerName(FilterRecord& layer, const std::string& name);

// The standard container stream's form of the records (32-bit values least
// significant byte first): a layer writes "Number" and its integer, then
// "Name" and its text; a filter "Name", then "Value", whose text is one byte
// (0 when empty) when it is shorter than 2 characters and the filter is not the
// first. False, with nothing appended, when the record lacks an attribute.
bool AppendLayerRecord(std::vector<std::uint8_t>& out, const FilterRecord& layer);
bool AppendFilterRecord(std::vector<std::uint8_t>& out, const FilterRecord& filter, bool first);
