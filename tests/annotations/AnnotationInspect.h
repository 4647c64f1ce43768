// Reading back the annotation objects of a part in memory: names by literal
// or string id, attributes, links and properties as short texts, and host
// texts made with malloc as the annotation classes free them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/part/features/SetupFixture.h"

namespace annotation_test {

using setup_test::HostText;

// A K7RText array of plain lines, as the host makes it.
inline K7RText* Lines(std::initializer_list<const char*> lines) {
  auto* array = new K7RText[lines.size()];
  int i = 0;
  for (const char* line : lines) array[i++].text = line != nullptr ? HostText(line) : nullptr;
  return array;
}

inline std::string U32(std::uint32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (int i = 0; i < 4; ++i) {
    const unsigned byte = (v >> (8 * i)) & 0xFF;
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

inline std::string NameOf(const CCatiaV5File& part, const std::optional<std::string>& text, std::uint32_t id) {
  if (text) return *text;
  const char* name = part.GetAnnotationString(static_cast<int>(id) - 52);
  return name != nullptr ? name : "?";
}
inline std::string TypeOf(const CCatiaV5File& part, const SpecObjectEntry& e) {
  return NameOf(part, e.Header->TypeName, e.Header->NameId);
}
// "name=code:value" of each attribute.
inline std::vector<std::string> Attributes(const CCatiaV5File& part, const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecAttributeRecord& a : e.Header->Attributes) {
    out.push_back(NameOf(part, a.Name, a.NameId) + "=" + a.TypeCode + ":" + a.Value);
  }
  return out;
}
inline std::vector<std::string> AttributeNames(const CCatiaV5File& part, const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecAttributeRecord& a : e.Header->Attributes) out.push_back(NameOf(part, a.Name, a.NameId));
  return out;
}
inline const SpecAttributeRecord* Attribute(const CCatiaV5File& part, const SpecObjectEntry& e, const std::string& name) {
  for (const SpecAttributeRecord& a : e.Header->Attributes) {
    if (NameOf(part, a.Name, a.NameId) == name) return &a;
  }
  return nullptr;
}
inline std::string Value(const CCatiaV5File& part, const SpecObjectEntry& e, const std::string& name) {
  const SpecAttributeRecord* a = Attribute(part, e, name);
  return a != nullptr ? a->Value : "<none>";
}
// "name:text[=value]" of each data-part attribute.
inline std::vector<std::string> Links(const CCatiaV5File& part, const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecAttributeRecord& a : e.Data->Attributes) {
    out.push_back(NameOf(part, a.Name, a.NameId) + ":" + a.TypeCode + (a.Value.empty() ? "" : "=" + a.Value));
  }
  return out;
}
// "name=value" of each property; names by text or attribute-name id.
inline std::vector<std::string> Properties(const CCatiaV5File& part, const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecPropertyRecord& p : e.Properties) {
    std::string name = p.Name ? *p.Name : "";
    if (name.empty()) {
      name = "#" + std::to_string(p.NameId);
      for (const char* known : {"CreationDate", "Identifier", "OwnerName", "VPLine", "VPGlobal"}) {
        if (part.FindAnnotationAttributeName(known) == static_cast<int>(p.NameId)) name = known;
      }
    }
    out.push_back(name + "=" + p.Value);
  }
  return out;
}
inline std::vector<std::string> BlockValues(const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecLinkRecord& b : e.Data->BlockValues) out.push_back(b.ValueHex);
  return out;
}
// "name/type=value" of each record block.
inline std::vector<std::string> Blocks(const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecLinkRecord& b : e.Header->DataBlocks) {
    out.push_back(b.Name.value_or("") + "/" + b.ClassName.value_or("") + "=" + b.ValueHex +
                  (b.Text ? "[" + *b.Text + "]" : "") + (b.TailHex.empty() ? "" : "+" + b.TailHex));
  }
  return out;
}
inline const SpecObjectEntry& First(const CCatV5Part& part, std::uint32_t number) {
  return *part.m_annotationSpecObjects1.at(number - 1);
}
// The number of the first object of the type in the first annotation list, 0 when none.
inline std::uint32_t Find(const CCatV5Part& part, const std::string& type, std::uint32_t from = 1) {
  for (std::size_t i = from - 1; i < part.m_annotationSpecObjects1.size(); ++i) {
    if (TypeOf(part, *part.m_annotationSpecObjects1[i]) == type) return static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}
// The strings of the annotation string table, in order.
inline std::vector<std::string> Strings(const CCatV5Part& part) {
  std::vector<std::string> out;
  for (int i = 0; i < part.GetAnnotationStringCount(); ++i) out.push_back(part.GetAnnotationString(i));
  return out;
}

// A set-up part; with annotationSetup the annotation set-up has run (L = 15).
class AnnotationPartTest : public setup_test::SetupTest {
 protected:
  std::unique_ptr<CCatV5Part> Part(int release, bool annotationSetup = false) {
    auto part = SetUpPart(release, 0);
    part->m_linkIndexByKind.fill(-1);
    part->GenerateDocumentIds();
    if (annotationSetup) part->RunAnnotationSetup();
    return part;
  }
};

}  // namespace annotation_test
