// A part under a fixed clock, ready for the material writers: its release index,
// no document links yet and a known part container identifier.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "materials/MaterialSkeleton.h"
#include "part/CatV5Part.h"
#include "tests/part/features/SetupFixture.h"

namespace material_test {

// The part container identifier the tests give the part.
inline constexpr const char* kPartId = "0123456789ABCDEF0011223344556677";
// Stamps of every time-stamped object: EncodeIntHex(0x5F3A1B2C).
inline constexpr const char* kStamp = "802C1B3A5F";
// The first time-stamped material object's origin: container id text, then the
// time and the word 0x90130000 as digits.
inline constexpr const char* kFullOrigin = "00000000000012205F3A1B2C90130000";
// Later ones in the same hour: EncodeIntHex(3164 * 1000000 + 0x1390), the
// seconds within the hour and the word's bytes reversed.
inline constexpr const char* kShortOrigin = "8090E296BC";
// The eight material links of a part without other links: base 18.
inline constexpr int kLinkBase = 18;

class MaterialTest : public setup_test::SetupTest {
protected:
  std::unique_ptr<CCatV5Part> MaterialPart(int release) {
    auto part = NewPart(release, 0);
    part->m_linkIndexByKind.fill(-1);
    part->m_idC = kPartId;
    return part;
  }
  // A part whose material links are added (base 18).
  std::unique_ptr<CCatV5Part> LinkedPart(int release) {
    auto part = MaterialPart(release);
    part->AddMaterialDocumentLinks();
    return part;
  }

  static const SpecObjectEntry& Object(const CCatV5Part& part, int number) {
    return *part.m_materialSpecObjects.at(static_cast<std::size_t>(number) - 1);
  }
  static const SpecObjectRecord& Head(const CCatV5Part& part, int number) { return *Object(part, number).Header; }
  static const SpecObjectData& Body(const CCatV5Part& part, int number) { return *Object(part, number).Data; }

  // The material string table in list order.
  static std::vector<std::string> Strings(const CCatV5Part& part) {
    std::vector<std::string> out;
    for (int i = 0; i < part.GetMaterialStringCount(); ++i) out.emplace_back(part.GetMaterialString(i));
    return out;
  }
  // The text of a string id (ids count from 52 along the list).
  static std::string StringById(const CCatV5Part& part, std::uint32_t id) {
    const char* text = part.GetMaterialString(static_cast<int>(id) - 52);
    return text != nullptr ? text : "?";
  }
  // An object's name, inline or by id.
  static std::string NameOf(const CCatV5Part& part, int number) {
    const SpecObjectRecord& h = Head(part, number);
    return h.TypeName ? *h.TypeName : StringById(part, h.NameId);
  }
  // "name|typeCode|value" per attribute, each name inline or "#id".
  static std::vector<std::string> AttributeRows(const std::vector<SpecAttributeRecord>& attributes) {
    std::vector<std::string> rows;
    for (const auto& a : attributes) {
      rows.push_back((a.Name ? *a.Name : "#" + std::to_string(a.NameId)) + "|" + a.TypeCode + "|" + a.Value);
    }
    return rows;
  }
  // "id|value" per property (inline names as "name|value").
  static std::vector<std::string> PropertyRows(const SpecObjectEntry& entry) {
    std::vector<std::string> rows;
    for (const auto& p : entry.Properties) {
      rows.push_back((p.Name ? *p.Name : "#" + std::to_string(p.NameId)) + "|" + p.Value);
    }
    return rows;
  }
  // The three catalog properties by their attribute-name ids 1, 2, 3 (R 0..6).
  static std::vector<std::string> CatalogPropertyRows(int release) {
    if (release >= 7) return {};
    const std::string stamp = release == 0 || release == 3 ? "81" : "8F";
    return {"#1|81", "#2|" + stamp, "#3|" + stamp};
  }
};

}  // namespace material_test
