// Camera and catalog objects of the four camera lists: attribute codes and
// values, descriptors, stamps, links, properties, and the name id limit.
#include <gtest/gtest.h>

#include <string>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "core/platform/Clock.h"
#include "part/CatV5Part.h"
#include "product/Cameras.h"
#include "product/CatV5Product.h"

namespace {

using catv5::product::AppendCameraObject;
using catv5::product::AppendCatalogObject;
using catv5::product::CameraList;
using catv5::product::CameraObjectInput;
using catv5::product::CameraValues;

// Full reals of the values used below.
const std::string kZero = "E60000000000000000";
// Negating a zero of the host's sight keeps its sign bit.
const std::string kNegativeZero = "E60000000000000080";
const std::string kOne = "E6000000000000F03F";
const std::string kTwelve = "E60000000000002840";
const std::string kThirteenAndAHalf = "E60000000000002B40";
const std::string kZoom = "E654CE7234A20F813F";  // 0.0083306
const std::string kPointSix = "E6333333333333E33F";
const std::string kTwoAndAHalf = "E60000000000000440";
// The compact integer of 0x5F3A1B2C.
const std::string kStamp = "802C1B3A5F";

const double kOrigin[3] = {0, 0, 0};
const double kSightDown[3] = {0, 0, -1};
const double kZenithY[3] = {0, 1, 0};

class NamedViewCameraTest : public test::StillClockTest {
protected:
  CCatV5Product& Product() {
    if (!product) product = std::make_unique<CCatV5Product>(out.File("c.CATProduct").c_str(), K7R_V5R20, false,
                                                            false, nullptr, false);
    return *product;
  }
  std::unique_ptr<CCatV5Product> product;
};

TEST(NamedViewCameraValuesTest, SightIsNegatedAndTheThirdAxisComputed) {
  const CameraValues v = catv5::product::MakeCameraValues(1.5, 0.5, 1, kOrigin, kSightDown, kZenithY);
  EXPECT_EQ(v.sight[2], 1.0);
  EXPECT_EQ(v.axis[0], 1.0);
  EXPECT_EQ(v.axis[1], 0.0);
  EXPECT_EQ(v.axis[2], 0.0);
  EXPECT_EQ(v.focus, 1.5);
  EXPECT_EQ(v.param, 0.5);
}

TEST(NamedViewCameraValuesTest, FullRealsAndDisplayValues) {
  EXPECT_EQ(catv5::product::FullRealHex(0.0), kZero);
  EXPECT_EQ(catv5::product::FullRealHex(1.0), kOne);
  EXPECT_EQ(catv5::product::FullRealHex(12.0), kTwelve);
  struct Case {
    int layer;
    int visibility;
    const char* global;
  };
  const Case cases[] = {
      {5, 0, "8EEA840D0500"}, {5, 1, "8EEA84040500"}, {-1, 1, "8EE9842200"},
      {-1, 0, "8EE9842B00"},  {300, 1, "8EEA84442C00"}, {999, 0, "8EEA84CDE700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global);
    EXPECT_EQ(catv5::product::NamedViewGlobalValue(c.layer, c.visibility), c.global);
  }
  EXPECT_EQ(catv5::product::NamedViewLineValue(255, 255, 255), "8EEB8401FFFFFF");
  EXPECT_EQ(catv5::product::NamedViewLineValue(1, 2, 16), "8EEB8401010210");
}

TEST_F(NamedViewCameraTest, ProductNamedViewCatalogAndCameras) {
  CCatV5Product& p = Product();
  SpecObjectList& list = p.m_namedViewObjects;
  ASSERT_EQ(AppendCatalogObject(p, list, CameraList::ProductNamedViews), 1);
  const SpecObjectEntry& catalog = *list[0];
  EXPECT_EQ(catalog.Header->Kind, 0);
  EXPECT_EQ(catalog.Header->HeaderFlags, 20);
  EXPECT_EQ(catalog.Header->TypeName, "catalogManager");
  EXPECT_EQ(catalog.Header->DescriptorMode, 0x81);
  EXPECT_EQ(catalog.Header->TypeDescriptor, "");
  EXPECT_EQ(catalog.Header->Stamp1, kStamp);
  EXPECT_EQ(catalog.Header->Stamp2, kStamp);
  EXPECT_EQ(catalog.Header->LinkField, "FE");
  EXPECT_EQ(catalog.Header->LinkByte, 0xF6);
  EXPECT_EQ(catalog.Header->LinkText.substr(0, 16), "2258615400000278");
  ASSERT_EQ(catalog.Header->Attributes.size(), 1u);
  EXPECT_EQ(catalog.Header->Attributes[0].Name, "catalogLinks");
  EXPECT_EQ(catalog.Header->Attributes[0].TypeCode, "8041150000E8E01801");
  EXPECT_EQ(catalog.Header->Attributes[0].Value, "838182E8016F");
  EXPECT_EQ(catalog.Data->ClassSlot, 222u);
  EXPECT_EQ(catalog.Data->Path, "04FEFE");
  ASSERT_EQ(catalog.Data->Attributes.size(), 1u);
  EXPECT_EQ(catalog.Data->Attributes[0].Name, "CATCatalogManager");
  EXPECT_EQ(catalog.Data->Attributes[0].TypeCode, "FEFEFE");
  EXPECT_EQ(catalog.PropertyCount, 0x84);
  ASSERT_EQ(catalog.Properties.size(), 3u);
  EXPECT_EQ(catalog.Properties[2].Name, "OwnerName");
  EXPECT_EQ(catalog.Properties[2].Value, "81");

  // A perspective camera looking down -Z.
  CameraObjectInput input;
  input.list = CameraList::ProductNamedViews;
  input.name = "Front";
  input.display = catv5::product::CameraDisplay{5, 0, 255, 255, 255};
  ASSERT_EQ(AppendCameraObject(p, list, input,
                               catv5::product::MakeCameraValues(2.0, 0.6, 0, kOrigin, kSightDown, kZenithY)),
            2);
  const SpecObjectRecord& first = *list[1]->Header;
  EXPECT_EQ(first.Kind, 0);
  EXPECT_EQ(first.HeaderFlags, 0x54);
  EXPECT_EQ(first.ObjectId, 2u);
  EXPECT_EQ(first.TypeName, "Front");
  EXPECT_EQ(first.DescriptorMode, 0xE5);
  EXPECT_EQ(first.TypeDescriptor, catv5::product::kCameraDescriptorD1);
  EXPECT_EQ(first.Stamp1, kStamp);
  EXPECT_EQ(first.LinkField.empty(), false);
  struct Attribute {
    const char* name;
    const char* code;
    std::string value;
  };
  const Attribute attributes[] = {
      {"matrix", "80AB150000E8E007018D81",
       kOne + kNegativeZero + kZero + kZero + kOne + kZero + kNegativeZero + kNegativeZero + kOne + kZero + kZero +
           kZero + "FE"},
      {"type", "8093150000E8C01C0181", "FE"},
      {"viewAngle", "8076150000E8C00701", kPointSix + "FE"},
      {"focus", "80AC150000E8C00701", "E60000000000000040FE"},
      {"zoom", "80AD150000E8C00701", kZoom + "FE"},
      {"Version", "81E8C00701", kTwelve + "FE"},
      // Names 52 and 53 are the catalog's, 54 the camera's.
      {"Name", "82E8C01237", "36FEFE"},
  };
  ASSERT_EQ(first.Attributes.size(), std::size(attributes));
  for (std::size_t i = 0; i < std::size(attributes); ++i) {
    SCOPED_TRACE(attributes[i].name);
    EXPECT_EQ(first.Attributes[i].NameId, 0u);
    EXPECT_EQ(first.Attributes[i].Name, attributes[i].name);
    EXPECT_EQ(first.Attributes[i].TypeCode, attributes[i].code);
    EXPECT_EQ(first.Attributes[i].Value, attributes[i].value);
  }
  EXPECT_EQ(p.FindNamedViewName("viewangle"), 57);
  EXPECT_EQ(list[1]->Data->ClassSlot, 16u);
  EXPECT_EQ(list[1]->Data->Path, "FEFE");
  EXPECT_EQ(list[1]->PropertyCount, 0x86);
  ASSERT_EQ(list[1]->Properties.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[1]->Properties[i].NameId, static_cast<std::uint32_t>(i + 1));
  EXPECT_EQ(list[1]->Properties[3].Name, "VPGlobal");
  EXPECT_EQ(list[1]->Properties[3].Value, "8EEA840D0500");
  EXPECT_EQ(list[1]->Properties[4].Name, "VPLine");
  EXPECT_EQ(list[1]->Properties[4].Value, "8EEB8401FFFFFF");

  // A parallel camera: viewAngle 13.5, zoom its parameter; names by id, the
  // type by its id and 0xFD.
  input.name = "Back";
  input.display = catv5::product::CameraDisplay{};
  ASSERT_EQ(AppendCameraObject(p, list, input,
                               catv5::product::MakeCameraValues(0.0, 2.5, 1, kOrigin, kSightDown, kZenithY)),
            3);
  const SpecObjectRecord& second = *list[2]->Header;
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  EXPECT_EQ(second.TypeDescriptor, "82");
  EXPECT_EQ(second.Attributes[0].NameId, 55u);
  EXPECT_FALSE(second.Attributes[0].Name.has_value());
  EXPECT_EQ(second.Attributes[1].TypeCode, "8093150000E8C01C0182");
  EXPECT_EQ(second.Attributes[2].NameId, 57u);
  EXPECT_EQ(second.Attributes[2].Value, kThirteenAndAHalf + "FE");
  EXPECT_EQ(second.Attributes[4].Value, kTwoAndAHalf + "FE");
  EXPECT_EQ(second.Attributes[6].Value, "3eFEFE");
  EXPECT_EQ(list[2]->Properties[3].NameId, 4u);
  EXPECT_EQ(list[2]->Properties[3].Value, "8EE9842200");
  EXPECT_EQ(list[2]->Properties[4].NameId, 5u);

  // Type 2: viewAngle 13.5, the default zoom, the type code ending in 82.
  input.name = "Odd";
  ASSERT_EQ(AppendCameraObject(p, list, input,
                               catv5::product::MakeCameraValues(0.0, 2.5, 2, kOrigin, kSightDown, kZenithY)),
            4);
  EXPECT_EQ(list[3]->Header->Attributes[1].TypeCode, "8093150000E8C01C0182");
  EXPECT_EQ(list[3]->Header->Attributes[2].Value, kThirteenAndAHalf + "FE");
  EXPECT_EQ(list[3]->Header->Attributes[4].Value, kZoom + "FE");
}

TEST_F(NamedViewCameraTest, SceneCamerasEndWithZoom) {
  CCatV5Product& p = Product();
  struct Case {
    CameraList list;
    SpecObjectList CCatV5Product::*objects;
    bool stamped;
  };
  const Case cases[] = {
      {CameraList::NewScenes, &CCatV5Product::m_newSceneObjects, true},
      {CameraList::Scenes, &CCatV5Product::m_sceneObjects, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamped);
    SpecObjectList& list = p.*c.objects;
    ASSERT_EQ(AppendCatalogObject(p, list, c.list), 1);
    EXPECT_EQ(list[0]->Header->Attributes[0].TypeCode, "DDA6E8E01801");
    EXPECT_EQ(list[0]->Header->Stamp1, "81");
    CameraObjectInput input;
    input.list = c.list;
    input.name = "Camera Scene1";
    input.sceneFeatureNumber = 2;
    ASSERT_EQ(AppendCameraObject(p, list, input,
                                 catv5::product::MakeCameraValues(1.0, 0.6, 0, kOrigin, kSightDown, kZenithY)),
              2);
    const SpecObjectEntry& camera = *list[1];
    EXPECT_EQ(camera.Header->Kind, 0);
    EXPECT_EQ(camera.Header->HeaderFlags, 0x44);
    EXPECT_EQ(camera.Header->TypeDescriptor, catv5::product::kCameraDescriptorD2);
    EXPECT_EQ(camera.Header->Stamp1, c.stamped ? kStamp : "81");
    // A linked camera follows its catalog's link to the same container: the short form.
    EXPECT_EQ(camera.Header->LinkField != "81", c.stamped);
    ASSERT_EQ(camera.Header->Attributes.size(), 5u);
    EXPECT_EQ(camera.Header->Attributes[4].Value, kZoom + "FEFE");
    EXPECT_EQ(camera.Data->ClassSlot, 36u);
    EXPECT_EQ(camera.Data->Path, "83FEFE");
    EXPECT_EQ(camera.PropertyCount, 0x84);
  }
  SpecObjectList& work = p.m_workSceneObjects;
  ASSERT_EQ(AppendCatalogObject(p, work, CameraList::WorkScenes), 1);
  EXPECT_EQ(work[0]->Header->Attributes[0].TypeCode, "DDABE8E01801");
  EXPECT_EQ(work[0]->Header->Attributes[0].Value, "828184E8016FFE");
  CameraObjectInput input;
  input.list = CameraList::WorkScenes;
  EXPECT_EQ(AppendCameraObject(p, work, input, CameraValues{}), -1);
}

TEST_F(NamedViewCameraTest, PartCameraCarriesTheCatalogNumber) {
  CK7RSetTemporaryDir((temp.path().string() + "/").c_str());
  CCatV5Part part(out.File("p.CATPart").c_str(), false, nullptr);
  ASSERT_EQ(part.m_errorState, 0);
  SpecObjectList& list = part.m_cameraSpecObjects;
  ASSERT_EQ(AppendCatalogObject(part, list, CameraList::PartNamedViews, 12), 1);
  EXPECT_EQ(list[0]->Header->Stamp1, "81");
  EXPECT_EQ(list[0]->Header->LinkText.substr(0, 16), "225861540000096C");
  EXPECT_EQ(list[0]->Header->Attributes[0].Value, "838182E8016F8CE8016FFE");
  CameraObjectInput input;
  input.list = CameraList::PartNamedViews;
  input.name = "Camera   1";
  input.partCatalogNumber = 12;
  ASSERT_EQ(AppendCameraObject(part, list, input, catv5::product::MakeCameraValues(1, 1, 1, kOrigin, kSightDown,
                                                                                    kZenithY)),
            2);
  const SpecObjectEntry& camera = *list[1];
  EXPECT_EQ(camera.Header->TypeDescriptor, std::string(catv5::product::kCameraDescriptorD1) + "8D");
  EXPECT_EQ(camera.Header->Stamp1, "81");
  EXPECT_EQ(camera.Header->LinkField, "81");
  ASSERT_EQ(camera.Header->Attributes.size(), 6u);
  EXPECT_EQ(camera.Header->Attributes[5].Name, "Name");
  EXPECT_EQ(camera.Header->Attributes[5].Value, "36FEFE");
  EXPECT_EQ(camera.Properties.size(), 3u);
  EXPECT_EQ(part.FindCameraTypeName("CATICamera"), 1);
}

// Ids above 255 do not fit the "Name" value: the camera is refused and the
// list and its name table stay as they were.
TEST_F(NamedViewCameraTest, NameIdBeyondTwoDigitsIsRefused) {
  CCatV5Product& p = Product();
  SpecObjectList& list = p.m_namedViewObjects;
  AppendCatalogObject(p, list, CameraList::ProductNamedViews);
  while (p.m_poolNamedViewName.Counter() < 256) p.AddNamedViewName(("n" + std::to_string(list.size())).c_str());
  CameraObjectInput input;
  input.list = CameraList::ProductNamedViews;
  input.name = "Late";
  EXPECT_EQ(AppendCameraObject(p, list, input, CameraValues{}), catv5::product::kCameraNameIdTooLarge);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(p.m_poolNamedViewName.Counter(), 256);
  EXPECT_EQ(p.FindNamedViewName("Late"), -1);
  // Id 255 still fits.
  CCatV5Product other(out.File("d.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  AppendCatalogObject(other, other.m_namedViewObjects, CameraList::ProductNamedViews);
  while (other.m_poolNamedViewName.Counter() < 255) other.AddNamedViewName("x");
  EXPECT_EQ(AppendCameraObject(other, other.m_namedViewObjects, input, CameraValues{}), 2);
  EXPECT_EQ(other.m_namedViewObjects[1]->Header->Attributes[6].Value, "ffFEFE");
}

}  // namespace
