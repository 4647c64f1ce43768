// The geometry of welds on arbitrary input. An input beginning "WELD" fills
// the texts of a product whose weld joins two copies of our writer's cube in
// a folder of this process (the only folder the path policy lets the welds
// open): two welds of one joint manager walk every geometry query, the first
// destroyed before the second asks. Welds are also built on every connection
// object of a fuzzed product, whose references the policy refuses.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>
#include "fuzz/ReaderFuzzScratch.h"

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/file/PathHelpers.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5AssemblyJoint.h"
#include "reader/product/features/CC5Weld.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/reader/product/features/WeldProductFixture.h"

namespace catv5::fuzz {

// Every definition and geometry query of a weld, indexes in and out of
// range; points it hands out are deleted, faces and bodies belong to their
// documents, the material to the weld.
inline void ExerciseWeldGeometry(CC5Weld& weld) {
  int value = 0;
  weld.GetElementKind(value);
  weld.GetTag(value);
  char* text = nullptr;
  weld.GetUserAlias(text);
  std::free(text);
  text = nullptr;
  weld.GetAnnotationName(text);
  std::free(text);
  weld.GetWeldType(value);
  weld.GetPreparationMode();
  CC5WeldValues values;
  weld.GetWeldValues(values);
  CC5WeldDash dash;
  weld.GetDash(dash);
  weld.IsActive();
  const int parts = weld.GetPartCount();
  for (int i = -1; i <= parts; ++i) {
    weld.GetPartHandle(i, value);
    int count = 0;
    weld.GetPartGeometryCount(i, count);
    for (int j = -1; j <= count && j < 64; ++j) {
      CC5Entity* face = nullptr;
      weld.GetPartGeometry(j, face, i);
    }
  }
  CC5Entity* entity = nullptr;
  weld.GetPartGeometry(0, entity);
  const int links = weld.GetLinkCount();
  for (int i = -1; i <= links && i < 8; ++i) {
    weld.GetLinkHandle(i, value);
    int count = 0;
    weld.GetLinkGeometryCount(i, count);
    for (int j = -1; j <= count && j < 64; ++j) {
      entity = nullptr;
      weld.GetLinkGeometry(j, entity, i);
      if (entity != nullptr && entity->GetType() >= 10 && entity->GetType() <= 12) delete entity;
    }
  }
  entity = nullptr;
  weld.GetLinkGeometry(0, entity, INT_MAX);
  CC5Material* material = nullptr;
  weld.GetResultBody(entity, material);
  weld.GetResultHandle(value);
  CC5BodyTess* body = nullptr;
  weld.GetResultTessellation(body);
}

// Welds on the first connection objects of a product's block, with the
// product's weld block; what they open goes to one register.
inline void WeldsOverProduct(CC5ProdApp* app, CC5ProdAsm* root) {
  if (app == nullptr || root == nullptr || app->GetProductBlock() == nullptr) return;
  CC5SpecBlock* product = app->GetProductBlock();
  CC5SpecBlock* welds = app->GetBlock(kCC5ProdWeld);
  const std::unordered_map<std::int32_t, std::int32_t> index = CC5IndexWeldDefinitions(welds);
  CC5WeldDocuments documents;
  int built = 0;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(product) && built < 32; ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetFeature(product, i);
    if (!CC5SpecObject::IsOfType(o, 10, 31)) continue;
    ++built;
    CC5WeldInside weld(product, CC5SpecObject::GetTag(o), welds, root, 1, built % 2 == 0 ? 2 : 0, &index,
                       &documents);
    ExerciseWeldGeometry(weld);
  }
}

// The folder of this process holding A.CATPart and B.CATPart, copies of the
// cube the names round resolves against, in the process's scratch folder. Empty when the
// copies could not be made.
inline const std::string& WeldFolder() {
  static const std::string folder = [] {
    std::string made;
#ifdef CATV5_FUZZ_NAMES_PART
    if (ScratchFolder().empty()) return made;
    std::string pattern = ScratchFolder() + "/welds";
    std::error_code error;
    if (!std::filesystem::create_directory(pattern, error) || error) return made;
    std::vector<unsigned char> bytes;
    if (std::FILE* in = std::fopen(CATV5_FUZZ_NAMES_PART, "rb")) {
      unsigned char chunk[65536];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
      std::fclose(in);
    }
    bool ok = !bytes.empty();
    for (const char* name : {"/A.CATPart", "/B.CATPart"}) {
      std::FILE* out = ok ? std::fopen((pattern + name).c_str(), "wb") : nullptr;
      ok = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
      if (out != nullptr) std::fclose(out);
    }
    if (ok) made = pattern;
#endif
    return made;
  }();
  return folder;
}

// "WELD", a flags byte (1: two joined parts, 2: a reader manager, 4: the
// connectors' family "Gen_Feat_Ctor_Family", 8: no definition index), the
// result shape's tag, then the texts separated by '\n': both connectors'
// "_TechnoLinkAttr", the link's "_TechnoPath" and the own part's.
inline void WeldGeometryRound(const std::uint8_t* data, std::size_t size) {
  if (size < 7 || std::string(reinterpret_cast<const char*>(data), 4) != "WELD") return;
  const std::string& folder = WeldFolder();
  if (folder.empty()) return;
  const unsigned flags = data[4];
  const std::int32_t shape = data[5];
  std::vector<std::string> texts;
  std::string current;
  for (std::size_t i = 6; i < size && i < 6 + 4096; ++i) {
    if (data[i] != '\n') {
      current += static_cast<char>(data[i]);
      continue;
    }
    texts.push_back(current);
    current.clear();
  }
  texts.push_back(current);
  texts.resize(4);
  CC5PathPolicy::Current().Reset();
  CC5Manager* manager = nullptr;
  if ((flags & 2) != 0 && CC5Manager::GetManager() == nullptr) CC5Manager::CreateManager(&manager);
  {
    weld_test::WeldProduct w(folder, "", texts[0].c_str(), texts[1].c_str());
    weld_test::SpecModel::Strings(w.linkEntry, "_TechnoPath", {texts[2].c_str()});
    w.NameOwnPart(shape, texts[3].c_str());
    if ((flags & 4) != 0) CC5SpecObject::SetName(w.family, "Gen_Feat_Ctor_Family");
    CC5AssemblyJointManagerInside joints(w.product.block, w.welds.block, {1}, &w.root);
    const auto* index = (flags & 8) != 0 ? nullptr : &w.index;
    const std::int32_t secondLink = (flags & 1) != 0 ? 2 : 0;
    auto first = std::make_unique<CC5WeldInside>(w.product.block, 30, w.welds.block, &w.root, 1, secondLink, index,
                                                 joints.GetWeldDocuments());
    auto other = std::make_unique<CC5WeldInside>(w.product.block, 30, w.welds.block, &w.root, 1, secondLink, index,
                                                 joints.GetWeldDocuments());
    ExerciseWeldGeometry(*first);
    first.reset();
    ExerciseWeldGeometry(*other);
  }
  if (manager != nullptr) CC5Manager::DeleteManager();
  CC5PathPolicy::Current().Reset();
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
