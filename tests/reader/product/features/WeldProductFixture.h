// A product whose weld joins two cubes written by our writer, built as the
// objects the weld reads: shared by the weld tests and the weld bench.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5Weld.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tools/v5demo/SolidModels.h"

namespace weld_test {

using annot_test::SpecModel;

// The letters of a geometry tag as a connector stores them: bytes least
// significant first, each byte high nibble first.
inline std::string LettersOf(const std::string& bytes) {
  std::string s;
  for (unsigned char b : bytes) {
    s += static_cast<char>('A' + (b >> 4));
    s += static_cast<char>('A' + (b & 15));
  }
  return s;
}

inline std::string Letters(std::uint32_t tag) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    const unsigned b = (tag >> (8 * i)) & 0xFF;
    s += static_cast<char>('A' + (b >> 4));
    s += static_cast<char>('A' + (b & 15));
  }
  return s;
}

// The identifiers of the weld and product containers in the fixture's
// container directory.
inline constexpr unsigned char kWeldContainerId[16] = {0x86, 0x50, 0xD4, 0x0C, 0, 1, 0x3B, 0xD0,
                                                       0x62, 0x42, 0xAB, 0xE9, 0, 0, 5, 0x10};
inline constexpr unsigned char kProductContainerId[16] = {0x86, 0x50, 0xD4, 0x0C, 0, 1, 0x3B, 0xD0,
                                                          0x62, 0x42, 0xAB, 0xE9, 0, 0, 4, 0xF2};

// An external link record of length bytes (at least 29: a link record naming
// the tag) pointing into the container of the identifier.
inline CUtByteBlock* ExternalLink(const unsigned char* identifier, std::int32_t tag, int length = 29) {
  auto* r = new CUtByteBlock(length);
  std::memset(r->array->data, 0, static_cast<std::size_t>(length));
  r->array->data[0] = 17;
  if (length >= 18) std::memcpy(r->array->data + 2, identifier, 16);
  if (length >= 29) std::memcpy(r->array->data + 25, &tag, 4);
  r->length = length;
  return r;
}

// Components are looked up by the tags of their instance objects; the
// directory names the two containers above.
class ComponentTable : public CC5ProdApp {
 public:
  bool GetComponentList(int tag, std::vector<CC5ProdComponentEntry>& out) const override {
    if (tag != 10) return false;
    out = {{70, "A", 1}, {71, "B", 1}};
    return true;
  }
  const char* GetContainerName(const unsigned char* identifier) const override {
    if (std::memcmp(identifier, kWeldContainerId, 16) == 0) return "CATAsdWeldCont";
    if (std::memcmp(identifier, kProductContainerId, 16) == 0) return "CATProdCont";
    return nullptr;
  }
};

// visualisation: the part also gets its CGR data.
inline bool WriteCube(const std::string& path, bool visualisation = false) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  std::string file = path;
  bool ok = module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)) == 0 && module->CreateV5File(file.data(), false) > 0;
  if (ok && visualisation) ok = module->EnableVisualization() == 0;
  if (ok) {
    const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    ok = w.faceIds.size() == 6;
    // Without a bounding sphere the CGR container is left empty.
    K7RBoundingSphere sphere;
    sphere.radius = 100.0f;
    if (ok && visualisation) ok = module->SetBoundingSphere(sphere) == 0;
    ok = ok && module->CloseV5File(0) == 1;
  }
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

// A product in folder whose weld element 30 (definition 500, "AwmType" 12)
// joins A.CATPart (instance 70) and B.CATPart (instance 71), each connector
// naming geometry object 9, the cube's "MechanicalTool", as CATIA stores it
// (text: both connectors' text instead; secondText: the second's).
struct WeldProduct {
  explicit WeldProduct(const std::string& folder, const std::string& pathOfB = "", const char* text = nullptr,
                       const char* secondText = nullptr)
      : welds(true, kCC5NoContainer, 22) {
    const std::string a = folder + "/A.CATPart";
    const std::string b = pathOfB.empty() ? folder + "/B.CATPart" : pathOfB;
    root.SetKind(1);
    root.SetReferenceTag(10);
    root.SetOwningReader(&app);
    root.SetFilePath((folder + "/Welds.CATProduct").c_str());
    const char* names[2] = {"A", "B"};
    const std::string* paths[2] = {&a, &b};
    for (int k = 0; k < 2; ++k) {
      parts[k].SetKind(3);
      parts[k].SetObjectName(names[k]);
      parts[k].SetInstanceNumber(1);
      parts[k].SetFilePath(paths[k]->c_str());
      parts[k].SetLoadStatus(0);
      parts[k].SetInstanceName(k == 0 ? "A.1" : "B.1");
      parts[k].SetDocumentLoaded(1);
      root.AddChild(&parts[k]);
    }
    CC5SpecObject* element = product.Feature(30, 10, 31, nullptr, "Weld.1");
    CC5SpecObject* entry = product.Feature(31, 10, 31);
    CC5SpecObject* connection = product.Feature(32, 10, 13);
    family = product.Feature(33, 10, 15, nullptr, "Gen_Import_Ctor_Family");
    CC5SpecObject* first = product.Feature(34, 10, 14, product.Feature(70, 10, 2));
    CC5SpecObject* second = product.Feature(35, 10, 14, product.Feature(71, 10, 2));
    SpecModel::Objects(element, "_Connections", {entry});
    SpecModel::Objects(entry, "_Connection", {connection});
    SpecModel::Objects(connection, "_ToConnectorsFamily", {family});
    SpecModel::Objects(family, "_ToConnectors", {first, second});
    link = text != nullptr ? text : "Components:A.1!ProdToRep:Geometry:AJ" + Letters(9) + "!";
    SpecModel::Strings(first, "_TechnoLinkAttr", {link.c_str()});
    SpecModel::Strings(second, "_TechnoLinkAttr", {secondText != nullptr ? secondText : link.c_str()});
    linkEntry = product.Feature(36, 10, 28, nullptr, "PrtR#Link.1");
    SpecModel::Objects(element, "_Links", {linkEntry});
    CC5SpecObject* definition = welds.Feature(500, 27, 2, nullptr, "CATAsdWeld");
    SpecModel::Ints(definition, "AwmType", {12});
    CC5SpecObject* manager = welds.Feature(400, 20, 2, nullptr, "CATSpecXMan");
    CC5SpecObject::SetLinkIndex(manager, 30);
    SpecModel::Objects(manager, "ListOfExtensions", {definition});
    CC5SetLastError(0);
    index = CC5IndexWeldDefinitions(welds.block);
  }
  // The weld's own part: the "PrtR#" link of group 41 (the owner of joint 40,
  // the element's owner) naming techno, and shape as the definition's
  // "AwmResultShape" (0: none).
  void NameOwnPart(std::int32_t shape, const char* techno = "Components:Product1:A.1!") {
    CC5SpecObject* group = product.Feature(41, 10, 31, nullptr, "Group");
    CC5SpecObject::SetOwner(CC5SpecBlock::GetObjectById(product.block, 30), product.Feature(40, 10, 31, group));
    CC5SpecObject* own = product.Feature(42, 10, 28, nullptr, "PrtR#1");
    SpecModel::Strings(own, "_TechnoPath", {techno});
    SpecModel::Objects(group, "_Links", {own});
    if (shape != 0) SpecModel::Links(CC5SpecBlock::GetObjectById(welds.block, 500), "AwmResultShape", {shape});
  }
  // Element 30 in joint 40 of group 41, the group linking its two parts
  // ("Link#1", "Link#2"); the element stands for an object of the weld
  // container. Not with NameOwnPart, which builds the group another way.
  void PutInJoint() {
    CC5SpecObject* group = product.Feature(41, 10, 31, nullptr, "Group");
    CC5SpecObject* joint = product.Feature(40, 10, 31, group, "Joint");
    CC5SpecObject* element = CC5SpecBlock::GetObjectById(product.block, 30);
    CC5SpecObject::SetOwner(element, joint);
    SpecModel::Objects(group, "_Connections", {joint});
    SpecModel::Objects(joint, "_Connections", {element});
    SpecModel::Objects(group, "_Links", {product.Feature(45, 10, 28, group, "Link#1"), product.Feature(46, 10, 28, group, "Link#2")});
    CC5SpecObject::SetExternalLink(element, ExternalLink(kWeldContainerId, 400));
  }
  std::unique_ptr<CC5WeldInside> Weld(CC5WeldDocuments* documents, std::int32_t secondLink = 2) {
    return std::make_unique<CC5WeldInside>(product.block, 30, welds.block, &root, 1, secondLink, &index, documents);
  }
  SpecModel product{true, kCC5ProductContainer};
  SpecModel welds;
  CC5SpecObject* family = nullptr;
  CC5SpecObject* linkEntry = nullptr;
  std::string link;
  ComponentTable app;
  CC5ProdAsm root;
  CC5ProdAsm parts[2];
  std::unordered_map<std::int32_t, std::int32_t> index;
};

// A result shape object added to the part's features, importing the feature.
inline void AddResultShape(CC5PartInside* part, std::int32_t tag, std::int32_t imported = 15) {
  CC5SpecBlock* features = part->GetFeatureContext()->GetFeatureBlock();
  auto* shape = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(shape, tag);
  CC5SpecBlock::AdoptFeature(features, shape);
  SpecModel::Objects(shape, "ListOfImports", {CC5SpecBlock::GetObjectById(features, imported)});
}

}  // namespace weld_test
