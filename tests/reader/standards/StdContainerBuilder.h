// Builds "CATStdCont" bytes by hand: 32-bit little-endian words, bytes,
// doubles and texts (a 32-bit length and the bytes), then the sections and
// records laid out the way CATIA writes them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test::std_cont {

class Builder {
 public:
  Builder& Int(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Builder& Byte(int v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Builder& Double(double v) {
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
    return *this;
  }
  Builder& Raw(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // A text: its length, then its bytes; "" writes length 0 (no text).
  Builder& Text(const std::string& s) { return Int(static_cast<std::int32_t>(s.size())).Raw(s); }
  Builder& Tag(const char* tag) { return Raw(tag); }

  // "_STD", the word 1, the header count and the header texts.
  Builder& Header(std::vector<std::string> texts, int count = -1) {
    Tag("_STD").Int(1).Int(count < 0 ? static_cast<int>(texts.size()) : count);
    for (const auto& t : texts) Text(t);
    return *this;
  }
  // A flag byte, an optional name, the word 1 and the byte 0.
  Builder& Flagged(const std::string& name) {
    if (name.empty()) return Byte(0).Int(1).Byte(0);
    return Byte(1).Text(name).Int(1).Byte(0);
  }
  // A value-list head: type byte and count.
  Builder& List(int type, std::int32_t count) { return Byte(type).Int(count); }
  // A value entry of the value form with a one-item list head written by the caller.
  Builder& ValueHead(const std::string& name, const std::string& className = "") {
    Text(name);
    if (className.empty()) return Byte(0).Int(1).Byte(0);
    return Byte(1).Text(className).Int(1).Byte(0);
  }
  // An enumeration entry.
  Builder& Enumeration(const std::string& name, std::vector<std::string> values) {
    Text(name).Int(1).Int(static_cast<int>(values.size()));
    for (const auto& v : values) Text(v);
    return *this;
  }
  // One object attribute of the layers-and-filters object form.
  Builder& ObjectText(const std::string& name, const std::string& text) {
    return Byte(1).Text(name).Int(1).Byte(0).List(18, 1).Text(text);
  }
  Builder& ObjectInt(const std::string& name, std::int32_t v, int type = 3) {
    Byte(1).Text(name).Int(1).Byte(0).List(type, 1).Int(v);
    if (type == 131) Raw(std::string(9, '\0'));
    return *this;
  }
  // A layer object (number, name) and a filter object (name, value).
  Builder& Layer(std::int32_t number, const std::string& name) {
    return Text("CATStdLayersAndFilters.CATLayer").Int(2).ObjectInt("Number", number).ObjectText("Name", name);
  }
  Builder& Filter(const std::string& name, const std::string& value) {
    return Text("CATStdLayersAndFilters.CATLayersFilter").Int(2).ObjectText("Name", name).ObjectText("Value", value);
  }
  // Records of the "_VAL" section that carry the current filter and layer.
  Builder& CurrentFilter(const std::string& name, const char* record = "CATStdLayersAndFilters.Current.Filter") {
    return Text(record).Byte(0).Int(1).Byte(0).List(18, 1).Text(name);
  }
  Builder& CurrentLayer(std::int32_t number, const char* record = "CATStdLayersAndFilters.Current.Layer") {
    return Text(record).Byte(0).Int(1).Byte(0).List(3, 1).Int(number);
  }
  // The head of a layers (filters) list record: flag 1, class, word 1, byte 0, type 78, count.
  Builder& ListRecord(const char* record, const char* className, std::int32_t count) {
    return Text(record).Byte(1).Text(className).Int(1).Byte(0).List(78, count);
  }

  std::size_t Size() const { return bytes.size(); }
  std::vector<std::uint8_t> bytes;
};

// A part's container as CATIA writes it: header, empty "_ENM" and "_TYP", then
// "_VAL" with the current filter, the current layer, the layers and the filters.
inline Builder PartContainer(const std::vector<std::pair<int, std::string>>& layers,
                             const std::vector<std::pair<std::string, std::string>>& filters,
                             const std::string& currentFilter, int currentLayer) {
  Builder b;
  b.Header({"CATStdLayersAndFilters", "CATLayersAndFilters"}, 1);
  b.Tag("_ENM").Int(0).Tag("_TYP").Int(0).Tag("_VAL").Int(4);
  b.CurrentFilter(currentFilter);
  b.CurrentLayer(currentLayer);
  b.ListRecord("CATStdLayersAndFilters.Layers", "CATLayer", static_cast<int>(layers.size()));
  for (const auto& [n, name] : layers) b.Layer(n, name);
  b.ListRecord("CATStdLayersAndFilters.LayersFilters", "CATLayersFilter", static_cast<int>(filters.size()));
  for (const auto& [name, value] : filters) b.Filter(name, value);
  b.Text("CATStdLayersAndFilters.Current").Byte(0).Int(1).Byte(0).List(0, 0).Tag("_END");
  return b;
}

}  // namespace test::std_cont
