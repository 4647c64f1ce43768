// A part under a fixed clock whose material list is ready for one material's
// objects: the material links, the catalog and the material feature written as
// the writing order writes them first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "part/CatV5Part.h"
#include "tests/part/features/SetupFixture.h"

namespace material_objects_test {

// The part's clock reads 0x5F3A1B2C: the time stamps of the timed objects.
inline constexpr const char* kTimeStamp = "802C1B3A5F";

// A new-type record: u32 46, 11 03, the dictionary id, u32 7, 05, 00 09, the
// type number (u32 text), 00 0C, ten zero bytes, 04, the trailer.
inline std::string TypeRecord(const std::string& dictionaryId, const std::string& number, const std::string& trailer) {
  return "2E0000001103" + dictionaryId + "07000000" + "05" + "0009" + number + "000C" + "00000000000000000000" + "04" +
         trailer;
}
inline constexpr const char* kMaterialDictionary = "690B9E1600001C2335DD39050004C6F9";
inline constexpr const char* kAnalysisDictionary = "80926F310000263D38A3DB44000A0813";
inline constexpr const char* kDraftingDictionary = "5F9B5476000000DE35EFA7BF00000001";
inline constexpr const char* kLiteralsDictionary = "8086F01C00006EF135DAEBC0000B71B7";

inline constexpr int kLinkBase = 18;

// The release indexes at which the objects change.
inline constexpr int kMaterialReleases[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 18};

class ObjectWritersTest : public setup_test::SetupTest {
protected:
  // A part at the release with its material links and catalog, and one material
  // feature (object 2). The link list is empty before the eight material links,
  // so the material link base is 8 + 10 = 18.
  std::unique_ptr<CCatV5Part> PartWithFeature(int release, const char* name = "Steel") {
    auto part = NewPart(release, 2);
    part->m_linkIndexByKind.fill(-1);
    part->AddMaterialDocumentLinks();
    EXPECT_EQ(part->MaterialLinkBase(), kLinkBase);
    if (part->m_materialCatalogWritten == 0) part->AddMaterialCatalog();
    part->m_materialCatalogWritten = 1;
    const int n = part->AddMaterialFeature(name);
    EXPECT_EQ(n, Count(*part));
    return part;
  }

  static const SpecObjectEntry& Entry(const CCatV5Part& part, int number) {
    return *part.m_materialSpecObjects.at(static_cast<std::size_t>(number) - 1);
  }
  static const SpecObjectRecord& Header(const CCatV5Part& part, int number) { return *Entry(part, number).Header; }
  static const SpecObjectData& Data(const CCatV5Part& part, int number) { return *Entry(part, number).Data; }
  static int Count(const CCatV5Part& part) { return static_cast<int>(part.m_materialSpecObjects.size()); }

  // The three catalog properties of R 0..6 as "id|value", ids from the
  // attribute-name table; none from R 7.
  static std::vector<std::string> CatalogProperties(const CCatV5Part& part, int release) {
    if (release > 6) return {};
    const char* stamp = (release == 0 || release == 3) ? "81" : "8F";
    return {std::to_string(part.FindMaterialAttributeName("CreationDate")) + "|81",
            std::to_string(part.FindMaterialAttributeName("Identifier")) + "|" + stamp,
            std::to_string(part.FindMaterialAttributeName("OwnerName")) + "|" + stamp};
  }
  static std::vector<std::string> PropertyRows(const SpecObjectEntry& entry) {
    std::vector<std::string> rows;
    for (const auto& p : entry.Properties) rows.push_back(std::to_string(p.NameId) + "|" + p.Value);
    return rows;
  }

  // An attribute as "name|code|value", the name given inline or as "#id".
  static std::string Row(const SpecAttributeRecord& a) {
    return (a.Name ? *a.Name : "#" + std::to_string(a.NameId)) + "|" + a.TypeCode + "|" + a.Value;
  }
  static std::vector<std::string> Rows(const std::vector<SpecAttributeRecord>& attributes) {
    std::vector<std::string> rows;
    for (const auto& a : attributes) rows.push_back(Row(a));
    return rows;
  }
  // A name as its string id.
  static std::string Id(const CCatV5Part& part, const char* name) {
    return "#" + std::to_string(part.FindMaterialString(name));
  }
};

}  // namespace material_objects_test
