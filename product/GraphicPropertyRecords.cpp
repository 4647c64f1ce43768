// Graphic properties of the product structure's objects: "VPAsm" carries the
// colour, transparency, line type and thickness overrides, "VPGlobal" the
// show/hide state. Objects are addressed by their 0-based index in the list.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catv5/K7RTypes.h"
#include "product/ProductStructureContainer.h"

namespace {

constexpr const char* kAssemblyName = "VPAsm";
constexpr const char* kShowName = "VPGlobal";
constexpr const char* kAssemblyHead = "8EEF843B";
constexpr const char* kShown = "8EEA84E7FF00";
constexpr const char* kHidden = "8EEA84EFFF00";
// A full "VPAsm" value: head, seven bytes.
constexpr std::size_t kAssemblyDigits = 22;
// The value of a component's "VPAsm" before any override.
constexpr const char* kDefaultAssembly = "8EEF843BFFFFFFFF010200";

// AssemblyGraphicFlags.
constexpr int kColourSet = 1;
constexpr int kTransparencySet = 2;
constexpr int kLineTypeSet = 8;
constexpr int kLineThicknessSet = 16;
// The bits add up to 27 and leave bit 4 out. UpdateAssemblyGraphicProperty relies on both facts
// when it decides whether a stored flag byte can be used.
constexpr int kAllFlags = kColourSet | kTransparencySet | kLineTypeSet | kLineThicknessSet;

// Where a component object keeps its graphic properties, by release range:
// the position of "VPAsm" and of "VPGlobal", and whether only hiding is written
// (the objects then cover the component's sub-component records).
struct GraphicPropertyRow {
  // Both ends of a range belong to it, and RowFor takes the first row that matches, so the ranges
  // must stay in ascending order without gaps.
  int firstRelease;
  int lastRelease;
  std::size_t assemblyProperty;
  std::size_t showProperty;
  bool hideOnly;
};
constexpr GraphicPropertyRow kGraphicPropertyRows[] = {
    {0, 3, 3, 4, true},
    {4, 6, 3, 4, false},
    {7, 18, 0, 1, false},
};

// Looks the release index up in the table, with out-of-range values clamped: -1 uses the first row
// and 20 the last, so callers always get a valid row.
const GraphicPropertyRow& RowFor(int r) {
  for (const GraphicPropertyRow& row : kGraphicPropertyRows) {
    if (r >= row.firstRelease && r <= row.lastRelease) return row;
  }
  return kGraphicPropertyRows[r < 0 ? 0 : std::size(kGraphicPropertyRows) - 1];
}

// Only the low eight bits are written, so the result is two digits for any int: 10 gives "0A", -1
// gives "FF" and 300 gives "2C".
std::string ByteHex(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value) & 0xFFu);
  return text;
}

// Byte k (0-based) of a hex value as two digits.
std::string OldByte(const std::string& value, std::size_t k) { return value.substr(2 * k, 2); }

// A property is the named one by its attribute-name number or by its text.
bool IsNamed(const SpecPropertyRecord& p, CCatiaV5File& doc, const char* name) {
  // The text is compared first because a property may carry its name without a number. An id below
  // 1 counts as not found, otherwise a property left with NameId 0 could match by accident.
  if (p.Name && *p.Name == name) return true;
  const int id = doc.FindPartSpecAttributeName(name);
  return id >= 1 && p.NameId == static_cast<std::uint32_t>(id);
}

// One more property: the count byte counts it.
void AddProperty(SpecObjectEntry& entry, SpecPropertyRecord property) {
  // The push may reallocate the vector, so pointers and references to the entry's properties must
  // be taken after this call. A count of zero stays zero.
  entry.Properties.push_back(std::move(property));
  if (entry.PropertyCount != 0) ++entry.PropertyCount;
}

}  // namespace

// Writes a complete new "VPAsm" value and keeps nothing of the old one. An argument of -1, or a
// null colour, leaves its flag clear. Colour (255, 128, 0), transparency -1, line type 1 and
// thickness 2 give flags 1 + 8 + 16 = 25, hence "8EEF843BFF800000010219".
int CProductSPEC::SetAssemblyGraphicProperty(int objectIndex, const K7RColor* colour, int transparency, int lineType,
                                             int lineThickness) {
  if (m_document == nullptr || objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= m_objects.size() ||
      m_objects[static_cast<std::size_t>(objectIndex)] == nullptr) {
    return -1;
  }
  CCatiaV5File& doc = *m_document;
  SpecObjectEntry& entry = *m_objects[static_cast<std::size_t>(objectIndex)];
  SpecPropertyRecord* property = nullptr;
  if (objectIndex == 1) {
    SpecPropertyRecord p;
    p.Name = kAssemblyName;
    AddProperty(entry, std::move(p));
    doc.AddPartSpecAttributeName(kAssemblyName);
    // Taken only after the push, since an address from before it could point into freed storage.
    property = &entry.Properties.back();
  } else {
    // The property is found by its position for the release, not by its name, so the object must
    // already have its properties in the expected order.
    const std::size_t k = RowFor(doc.m_releaseIndex).assemblyProperty;
    if (k >= entry.Properties.size()) return -1;
    property = &entry.Properties[k];
  }
  const int red = colour != nullptr ? colour->red : -1;
  const int green = colour != nullptr ? colour->green : -1;
  const int blue = colour != nullptr ? colour->blue : -1;
  int flags = 0;
  // Red alone decides whether a colour is set; green and blue follow it.
  if (red != -1) flags |= kColourSet;
  if (transparency != -1) flags |= kTransparencySet;
  if (lineType != -1) flags |= kLineTypeSet;
  if (lineThickness != -1) flags |= kLineThicknessSet;
  // Transparency is stored complemented: 0 becomes "FF" and 255 becomes "00". The flags come last,
  // where UpdateAssemblyGraphicProperty reads them back.
  property->Value = std::string(kAssemblyHead) + ByteHex(red) + ByteHex(green) + ByteHex(blue) +
                    ByteHex(~transparency) + ByteHex(lineType) + ByteHex(lineThickness) + ByteHex(flags);
  return 0;
}

// Merges new settings into each property named "VPAsm". For colour and transparency, 0 or more
// sets the value, -1 drops the override flag but keeps the old bytes, and anything lower keeps
// both. An object without such a property is left alone and the result is still 0.
int CProductSPEC::UpdateAssemblyGraphicProperty(int objectIndex, int red, int green, int blue, int transparency,
                                                int lineType, int lineThickness) {
  if (m_document == nullptr || objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= m_objects.size() ||
      m_objects[static_cast<std::size_t>(objectIndex)] == nullptr) {
    return -1;
  }
  CCatiaV5File& doc = *m_document;
  for (SpecPropertyRecord& p : m_objects[static_cast<std::size_t>(objectIndex)]->Properties) {
    if (!IsNamed(p, doc, kAssemblyName)) continue;
    // A value too short to hold its seven bytes has no flags; its missing bytes
    // are those of an object without overrides.
    const bool complete = p.Value.size() >= kAssemblyDigits;
    const std::string old = complete ? p.Value : std::string(kDefaultAssembly);
    int flags = 0;
    if (complete) {
      // The flags are the last two digits, whatever the length of the value. Only sums of 1, 2, 8
      // and 16 are accepted: "1B" (27) is kept, while "07" contains bit 4 and counts as no flags.
      const int oldFlags = static_cast<int>(std::strtol(old.substr(old.size() - 2).c_str(), nullptr, 16));
      if (oldFlags >= 1 && oldFlags <= 27 && (oldFlags & 4) == 0) flags = oldFlags & kAllFlags;
    }
    // The value is rebuilt byte by byte in stored order, so the blocks below must not be swapped.
    // From the default value, colour (16, 32, 48), transparency -1, line type 0 and thickness 3
    // give "8EEF843B102030FF010311".
    std::string value = kAssemblyHead;
    if (red >= 0) {
      value += ByteHex(red) + ByteHex(green) + ByteHex(blue);
      flags |= kColourSet;
    } else {
      value += OldByte(old, 4) + OldByte(old, 5) + OldByte(old, 6);
      if (red == -1) flags &= ~kColourSet;
    }
    if (transparency >= 0) {
      value += ByteHex(~transparency);
      flags |= kTransparencySet;
    } else {
      value += OldByte(old, 7);
      if (transparency == -1) flags &= ~kTransparencySet;
    }
    const struct {
      int given;
      std::size_t byte;
      int flag;
    } lines[] = {{lineType, 8, kLineTypeSet}, {lineThickness, 9, kLineThicknessSet}};
    for (const auto& line : lines) {
      // Unlike colour and transparency, a line setting of 0 is not written: it keeps the old byte
      // and the old flag.
      if (line.given >= 1) {
        value += ByteHex(line.given);
        flags |= line.flag;
      } else {
        value += OldByte(old, line.byte);
        if (line.given == -1) flags &= ~line.flag;
      }
    }
    p.Value = value + ByteHex(flags);
  }
  return 0;
}

// Index 0 stands for the root product, which is stored at list index 1. Other indexes must be
// known in m_structureNodesPerComponent and are used unshifted.
int CProductSPEC::SetShowState(int objectIndex, int shown) {
  if (m_document == nullptr) return -1;
  CCatiaV5File& doc = *m_document;
  if (objectIndex == 0) {
    // The root product, object 2.
    if (m_objects.size() < 2 || m_objects[1] == nullptr) return -1;
    SpecObjectEntry& root = *m_objects[1];
    const char* value = shown != 0 ? kShown : kHidden;
    if (!root.Properties.empty() && root.Properties.back().Name && *root.Properties.back().Name == kShowName) {
      root.Properties.back().Value = value;
    } else {
      SpecPropertyRecord p;
      p.Name = kShowName;
      p.Value = value;
      AddProperty(root, std::move(p));
      doc.AddPartSpecAttributeName(kShowName);
    }
    return 0;
  }
  const auto component = m_structureNodesPerComponent.find(objectIndex);
  if (component == m_structureNodesPerComponent.end()) return -1;
  if (objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= m_objects.size()) return -1;
  const GraphicPropertyRow& row = RowFor(doc.m_releaseIndex);
  // Later rows have a fixed place for the show state, so both states are written there directly.
  if (!row.hideOnly) {
    SpecObjectEntry* entry = m_objects[static_cast<std::size_t>(objectIndex)].get();
    if (entry == nullptr || row.showProperty >= entry->Properties.size()) return -1;
    entry->Properties[row.showProperty].Value = shown == 1 ? kShown : kHidden;
    return 0;
  }
  // Early releases write only the hidden state, over the component's objects.
  if (shown != 0) return 0;
  // A component without recorded nodes still covers its own object. With index 12 and three nodes,
  // objects 12, 13 and 14 are hidden.
  const std::size_t count = component->second.empty() ? 1 : component->second.size();
  const int nameId = doc.FindPartSpecAttributeName(kShowName);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(objectIndex) + i;
    // The run may reach past the end of the list; what exists is still hidden and the call
    // succeeds.
    if (k >= m_objects.size()) break;
    SpecObjectEntry* entry = m_objects[k].get();
    if (entry == nullptr) continue;
    if (entry->PropertyCount == 0x86 && entry->Properties.size() > row.showProperty) {
      entry->Properties[row.showProperty].Value = kHidden;
    } else {
      SpecPropertyRecord p;
      // The property carries either the registered number of the name or, when there is none, the
      // name as text. IsNamed recognises both forms.
      p.NameId = static_cast<std::uint32_t>(nameId < 0 ? 0 : nameId);
      if (nameId < 1) p.Name = kShowName;
      p.Value = kHidden;
      AddProperty(*entry, std::move(p));
    }
  }
  return 0;
}

// Here the index is always the list index, with no special meaning for 0. Every property named
// "VPGlobal" is rewritten, and one is appended only when none was found.
int CProductSPEC::SetComponentShowState(int objectIndex, int visibility) {
  if (m_document == nullptr || objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= m_objects.size() ||
      m_objects[static_cast<std::size_t>(objectIndex)] == nullptr) {
    return -1;
  }
  CCatiaV5File& doc = *m_document;
  SpecObjectEntry& entry = *m_objects[static_cast<std::size_t>(objectIndex)];
  const char* value = visibility == 1 ? kShown : kHidden;
  bool found = false;
  for (SpecPropertyRecord& p : entry.Properties) {
    if (!IsNamed(p, doc, kShowName)) continue;
    p.Value = value;
    found = true;
  }
  if (!found) {
    const int nameId = doc.FindPartSpecAttributeName(kShowName);
    SpecPropertyRecord p;
    p.NameId = static_cast<std::uint32_t>(nameId < 0 ? 0 : nameId);
    if (nameId < 1) p.Name = kShowName;
    p.Value = value;
    AddProperty(entry, std::move(p));
  }
  return 0;
}
