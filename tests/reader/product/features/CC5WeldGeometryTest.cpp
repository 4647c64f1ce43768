// The geometry of welds: the two parts a weld joins (cubes written by our
// writer) opened once for all welds of a joint manager, with and without a
// reader manager, the faces the weld touches, the connectors' "Geometry:"
// decoding and the path policy on the parts' paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/PathHelpers.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/features/CC5Weld.h"
#include "tests/SessionSupport.h"
#include "tests/reader/geomlib/BrepMapFixture.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tests/reader/product/features/WeldProductFixture.h"

namespace {

using annot_test::SpecModel;
using weld_test::AddResultShape;
using weld_test::WeldProduct;
using weld_test::WriteCube;

class CC5WeldGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CC5PathPolicy::Current().Reset();
    folder = out.path().string();
    ASSERT_TRUE(WriteCube(folder + "/A.CATPart"));
    ASSERT_TRUE(WriteCube(folder + "/B.CATPart"));
    previousHandle = CC5GetCurrentHandle();
  }
  void TearDown() override {
    CC5PathPolicy::Current().Reset();
    CC5Manager::DeleteManager();
  }
  // The part of the folder as the host opens it, with its specifications;
  // the caller releases it.
  CC5Object* OpenHost(const char* name) {
    const int specifications = CC5GetReadSpecifications();
    CC5EnableReadSpecifications();
    CC5Object* host = CC5OpenPartDocument((folder + name).c_str(), nullptr, -3);
    if (specifications == 0) CC5DisableReadSpecifications();
    return host;
  }
  test::TempDir out;
  std::string folder;
  int previousHandle = 0;
};

}  // namespace

TEST_F(CC5WeldGeometryTest, TwoWeldsOpenEachPartOnce) {
  for (const bool withManager : {false, true}) {
    SCOPED_TRACE(withManager ? "reader manager" : "no reader manager");
    CC5Manager* manager = nullptr;
    if (withManager) {
      ASSERT_EQ(CC5Manager::CreateManager(&manager), 1);
    }
    WeldProduct w(folder);
    const int specifications = CC5GetReadSpecifications();
    {
      CC5AssemblyJointManagerInside jointManager(w.product.block, w.welds.block, {1}, &w.root);
      ASSERT_NE(jointManager.GetWeldDocuments(), nullptr);
      CC5WeldDocuments& documents = *jointManager.GetWeldDocuments();
      auto first = w.Weld(&documents);
      auto second = w.Weld(&documents);
      EXPECT_EQ(first->GetPartCount(), 2);
      int handle = -1;
      EXPECT_EQ(first->GetPartHandle(0, handle), 0);  // nothing opened yet
      EXPECT_EQ(handle, 0);
      int counts[2] = {-1, -1};
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(first->GetPartGeometryCount(i, counts[i]), 1);
        // Our cubes carry no names of assembly features ('*'): no face touched.
        EXPECT_EQ(counts[i], 0);
        EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
      }
      EXPECT_EQ(CC5GetReadSpecifications(), specifications);
      EXPECT_EQ(documents.GetCount(), 2);
      int handles[2] = {0, 0};
      ASSERT_EQ(first->GetPartHandle(0, handles[0]), 1);
      ASSERT_EQ(first->GetPartHandle(1, handles[1]), 1);
      EXPECT_NE(handles[0], handles[1]);
      CC5Entity* face = nullptr;
      EXPECT_EQ(first->GetPartGeometry(0, face), 0);  // j beyond the count
      EXPECT_EQ(face, nullptr);
      EXPECT_EQ(first->GetPartGeometry(0, face, 2), 0);
      EXPECT_EQ(first->GetPartGeometry(0, face, -2), 0);
      // The first weld goes before the second asks: the second finds both
      // documents in the register, still alive.
      first.reset();
      int count = -1;
      EXPECT_EQ(second->GetPartCount(), 2);
      EXPECT_EQ(second->GetPartGeometryCount(1, count), 1);
      EXPECT_EQ(second->GetPartGeometryCount(0, count), 1);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(documents.GetCount(), 2);
      int again = 0;
      ASSERT_EQ(second->GetPartHandle(0, again), 1);
      EXPECT_EQ(again, handles[0]);
      second.reset();
      // Documents outlive their welds: the register still holds them.
      if (!withManager) {
        EXPECT_NE(CC5FindDocumentByPath((folder + "/A.CATPart").c_str()), nullptr);
      }
    }
    // The joint manager's register released them once.
    EXPECT_EQ(CC5FindDocumentByPath((folder + "/A.CATPart").c_str()), nullptr);
    EXPECT_EQ(CC5FindDocumentByPath((folder + "/B.CATPart").c_str()), nullptr);
    CC5Manager::DeleteManager();
  }
}

TEST_F(CC5WeldGeometryTest, HostDocumentBorrowedAndNoRegister) {
  WeldProduct w(folder);
  // A part the host has open (with its specifications) is borrowed and left open.
  CC5Object* host = OpenHost("/B.CATPart");
  ASSERT_NE(host, nullptr);
  {
    // A weld without a register opens nothing.
    auto alone = w.Weld(nullptr);
    int count = -1;
    EXPECT_EQ(alone->GetPartGeometryCount(0, count), 0);
    EXPECT_EQ(CC5FindDocumentByPath((folder + "/A.CATPart").c_str()), nullptr);
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    EXPECT_EQ(weld->GetPartGeometryCount(0, count), 1);
    EXPECT_EQ(weld->GetPartGeometryCount(1, count), 1);
    int handle = 0;
    EXPECT_EQ(weld->GetPartHandle(1, handle), 1);
    EXPECT_EQ(handle, dynamic_cast<CC5PartInside*>(host)->GetHandle());
    EXPECT_EQ(weld->GetResultHandle(handle), 0);
    EXPECT_EQ(documents.GetCount(), 1);  // A only
  }
  EXPECT_EQ(CC5FindDocumentByPath((folder + "/A.CATPart").c_str()), nullptr);
  EXPECT_EQ(CC5FindDocumentByPath((folder + "/B.CATPart").c_str()), host);
  CC5ReleaseObject(&host);
}

// A removal object ("AssyPrtREMOVE") added to the host's copy of A: its
// result taken as the pair's geometry; a result without a B-rep scope gives 8.
TEST_F(CC5WeldGeometryTest, RemovalResults) {
  CC5Object* host = OpenHost("/A.CATPart");
  auto* part = dynamic_cast<CC5PartInside*>(host);
  ASSERT_NE(part, nullptr);
  CC5SpecBlock* features = part->GetFeatureContext()->GetFeatureBlock();
  ASSERT_NE(features, nullptr);
  const struct {
    std::int32_t removal, result;
    int status;
  } rows[] = {{9000, 15, 1}, {9001, 11, 8}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.result);
    auto* removal = new CC5SpecObject(nullptr, 0, 0);
    CC5SpecObject::SetTag(removal, r.removal);
    CC5SpecObject::SetName(removal, "AssyPrtREMOVE");
    CC5SpecBlock::AdoptFeature(features, removal);
    SpecModel::Objects(removal, "ResultOUT", {CC5SpecBlock::GetObjectById(features, r.result)});
    WeldProduct w(folder, "", ("Geometry:AJ" + weld_test::Letters(static_cast<std::uint32_t>(r.removal)) + "!").c_str());
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    int count = -1;
    EXPECT_EQ(weld->GetPartGeometryCount(0, count), r.status);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(documents.GetCount(), 0);  // the host's document, borrowed
    // A failed count keeps nothing: asked again, 0.
    if (r.status != 1) {
      EXPECT_EQ(weld->GetPartGeometryCount(0, count), 0);
    }
  }
  CC5ReleaseObject(&host);
}

TEST_F(CC5WeldGeometryTest, PartCountsAndRefusals) {
  WeldProduct w(folder);
  CC5WeldDocuments documents;
  // One group link: one part; part 1 refused.
  auto one = w.Weld(&documents, 0);
  EXPECT_EQ(one->GetPartCount(), 1);
  int count = -1;
  EXPECT_EQ(one->GetPartGeometryCount(1, count), 0);
  EXPECT_EQ(count, 0);
  // No first group link: no part.
  auto none = std::make_unique<CC5WeldInside>(w.product.block, 30, w.welds.block, &w.root, 0, 2, &w.index, &documents);
  EXPECT_EQ(none->GetPartCount(), 0);
  EXPECT_EQ(none->GetPartGeometryCount(0, count), 0);
  // A weld outside the type table: the type check refuses.
  auto untyped = std::make_unique<CC5WeldInside>(w.product.block, 30, w.welds.block, &w.root, 1, 2, nullptr, &documents);
  EXPECT_EQ(untyped->GetPartCount(), 0);
  // A family listed under another name adds nothing: owner tag 0, no component.
  CC5SpecObject::SetName(w.family, "Gen_Feat_Ctor_Family");
  auto feat = w.Weld(&documents);
  EXPECT_EQ(feat->GetPartGeometryCount(0, count), 4);
  EXPECT_EQ(documents.GetCount(), 0);
}

TEST_F(CC5WeldGeometryTest, PathOutsideTheProductFolderRefused) {
  test::TempDir elsewhere;
  const std::string outside = (elsewhere.path() / "B.CATPart").string();
  ASSERT_TRUE(WriteCube(outside));
  WeldProduct w(folder, outside);
  CC5WeldDocuments documents;
  auto weld = w.Weld(&documents);
  int count = -1;
  EXPECT_EQ(weld->GetPartGeometryCount(0, count), 1);
  EXPECT_EQ(weld->GetPartGeometryCount(1, count), 13);
  EXPECT_EQ(documents.GetCount(), 1);
  EXPECT_EQ(CC5FindDocumentByPath(outside.c_str()), nullptr);
  // Allowed by the host: opened.
  CC5PathPolicy::Current().AddAllowedDirectory(elsewhere.path().string());
  EXPECT_EQ(weld->GetPartGeometryCount(1, count), 1);
  EXPECT_EQ(documents.GetCount(), 2);
}

TEST_F(CC5WeldGeometryTest, MissingPartAndBadGeometryText) {
  // A connector whose text decodes to fewer than four bytes: 13, nothing opened.
  struct Row {
    const char* text;
    int status;
  } rows[] = {
      {"Geometry:AJBAAA", 13},          // bytes 16 and 0
      {"Geometry:AJBAAAAAQA!", 13},     // 'Q' beyond 'P'
      {"Components:A.1!ProdToRep:", 13}, // no "Geometry:"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    WeldProduct w(folder, "", r.text);
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    int count = -1;
    EXPECT_EQ(weld->GetPartGeometryCount(0, count), r.status);
    EXPECT_EQ(documents.GetCount(), 0);
  }
  // A component file that is not there: identification fails, 13.
  WeldProduct w(folder, folder + "/Missing.CATPart");
  CC5WeldDocuments documents;
  auto weld = w.Weld(&documents);
  int count = -1;
  EXPECT_EQ(weld->GetPartGeometryCount(1, count), 13);
  EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
}

TEST_F(CC5WeldGeometryTest, LinksResolveTheirNames) {
  // The cube's first face in its solid (feature 15) named by its node text,
  // stored letter-coded after "Geometry:".
  std::string stored("\x0F\0\0\0", 4);
  stored += "Z10G47896B11.S.8.2(E,F,1)0.";
  const struct {
    std::string techno;
    int handle, count;
  } rows[] = {
      {"Components:B.1!ProdToRep:Geometry:" + weld_test::LettersOf(stored), 1, 1},
      {"Components:B.1ProdToRep:Geometry:" + weld_test::LettersOf(stored), 0, 0},   // no '!'
      {"Components:C.1!ProdToRep:Geometry:" + weld_test::LettersOf(stored), 0, 0},  // no such instance
      {"ProdToRep:Components:B.1!Geometry:" + weld_test::LettersOf(stored), 0, 0},  // out of order
      {"Components:B.1!ProdToRep:", 0, 0},                                        // no "Geometry:"
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.techno);
    WeldProduct w(folder);
    SpecModel::Strings(w.linkEntry, "_TechnoPath", {r.techno.c_str()});
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    EXPECT_EQ(weld->GetLinkCount(), 1);
    int handle = 0;
    EXPECT_EQ(weld->GetLinkHandle(0, handle), r.handle);
    EXPECT_EQ(handle != 0, r.handle == 1);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    int count = -1;
    EXPECT_EQ(weld->GetLinkGeometryCount(0, count), r.handle);
    EXPECT_EQ(count, r.count);
    EXPECT_EQ(weld->GetLinkGeometryCount(1, count), 0);
    CC5Entity* entity = nullptr;
    EXPECT_EQ(weld->GetLinkGeometry(0, entity), r.handle);
    EXPECT_EQ(entity != nullptr, r.count == 1);
    // The face of that text: cell 221 of the cube's solid.
    if (entity != nullptr) {
      EXPECT_EQ(entity->GetRecordTag(), 221);
    }
    EXPECT_EQ(documents.GetCount(), r.handle);
  }
}

TEST_F(CC5WeldGeometryTest, OwnPartOfTheResult) {
  enum Change { kNone, kNoOwner, kNoShape, kNoColon, kNoPrtLink };
  const struct {
    Change change;
    int status;
  } rows[] = {{kNone, 4}, {kNoOwner, 4}, {kNoShape, 5}, {kNoColon, 13}, {kNoPrtLink, 13}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.change);
    WeldProduct w(folder);
    // Element 30 in joint 40 of group 41, whose "PrtR#" link names A.1;
    // the result shape is the cube's solid (15), which imports nothing.
    CC5SpecObject* group = w.product.Feature(41, 10, 31, nullptr, "Group");
    if (r.change != kNoOwner) CC5SpecObject::SetOwner(CC5SpecBlock::GetObjectById(w.product.block, 30), w.product.Feature(40, 10, 31, group));
    CC5SpecObject* own = w.product.Feature(42, 10, 28, nullptr, r.change == kNoPrtLink ? "Link#1" : "PrtR#1");
    SpecModel::Strings(own, "_TechnoPath", {r.change == kNoColon ? "A.1!" : "Components:Product1:A.1!"});
    SpecModel::Objects(group, "_Links", {own});
    if (r.change != kNoShape) SpecModel::Links(CC5SpecBlock::GetObjectById(w.welds.block, 500), "AwmResultShape", {15});
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    CC5Entity* body = nullptr;
    CC5Material* material = nullptr;
    EXPECT_EQ(weld->GetResultBody(body, material), r.status);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(material, nullptr);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    int handle = 0;
    EXPECT_EQ(weld->GetResultHandle(handle), r.change == kNone ? 1 : 0);
    EXPECT_EQ(handle != 0, r.change == kNone);
    EXPECT_EQ(documents.GetCount(), r.change == kNone ? 1 : 0);
  }
}

namespace {

struct SavedOptions {
  int specifications = CC5GetReadSpecifications();
  int graphics = CC5GetReadGraphicProperties();
  int materials = CC5GetReadMaterials();
  void Expect() const {
    EXPECT_EQ(CC5GetReadSpecifications(), specifications);
    EXPECT_EQ(CC5GetReadGraphicProperties(), graphics);
    EXPECT_EQ(CC5GetReadMaterials(), materials);
  }
};

// After a query of an own part the host has open: the current handle and the
// read options put back, the host's handle answered, nothing registered.
void ExpectBorrowedOwnPart(CC5WeldInside& weld, int previousHandle, const SavedOptions& saved, int hostHandle,
                           const CC5WeldDocuments& documents) {
  EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
  saved.Expect();
  int handle = 0;
  EXPECT_EQ(weld.GetResultHandle(handle), 1);
  EXPECT_EQ(handle, hostHandle);
  EXPECT_EQ(documents.GetCount(), 0);
}

}  // namespace

// The own part without CGR data, borrowed from the host with a result shape
// importing the solid: 1 and no body; handle and read options put back.
TEST_F(CC5WeldGeometryTest, ResultTessellationWithoutVisualisation) {
  CC5Object* host = OpenHost("/A.CATPart");
  auto* part = dynamic_cast<CC5PartInside*>(host);
  ASSERT_NE(part, nullptr);
  AddResultShape(part, 9100);
  const int hostHandle = part->GetHandle();
  CC5SetCurrentHandle(previousHandle);
  WeldProduct w(folder);
  w.NameOwnPart(9100);
  CC5WeldDocuments documents;
  auto weld = w.Weld(&documents);
  const SavedOptions saved;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CC5BodyTess* body = reinterpret_cast<CC5BodyTess*>(&documents);
    EXPECT_EQ(weld->GetResultTessellation(body), 1);
    EXPECT_EQ(body, nullptr);
    ExpectBorrowedOwnPart(*weld, previousHandle, saved, hostHandle, documents);
  }
  weld.reset();
  CC5ReleaseObject(&host);
}

// Statuses of the own part's path and result shape, the part opened by the
// weld (no CGR data): as for the result body, nothing handed out.
TEST_F(CC5WeldGeometryTest, ResultTessellationStatuses) {
  enum Change { kSolidAsShape, kMissingShape, kNoShape, kNoProductBlock, kNoPart };
  const struct {
    Change change;
    int status;
    int opened;
  } rows[] = {{kSolidAsShape, 4, 1}, {kMissingShape, 4, 1}, {kNoShape, 5, 0}, {kNoProductBlock, 0, 0}, {kNoPart, 13, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.change);
    WeldProduct w(folder);
    w.NameOwnPart(r.change == kMissingShape ? 9100 : r.change == kNoShape ? 0 : 15);
    if (r.change == kNoPart) std::remove((folder + "/A.CATPart").c_str());
    CC5WeldDocuments documents;
    auto weld = r.change == kNoProductBlock
                    ? std::make_unique<CC5WeldInside>(nullptr, 30, w.welds.block, &w.root, 1, 2, &w.index, &documents)
                    : w.Weld(&documents);
    const SavedOptions saved;
    CC5BodyTess* body = reinterpret_cast<CC5BodyTess*>(&documents);
    EXPECT_EQ(weld->GetResultTessellation(body), r.status);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    saved.Expect();
    EXPECT_EQ(documents.GetCount(), r.opened);
    if (r.change == kNoPart) {
      ASSERT_TRUE(WriteCube(folder + "/A.CATPart"));
    }
  }
}

// The own part written with CGR data, geometry read by the host's choice.
// Our writer tessellates the three reference planes (CGR bodies 0..2, element
// ids those of the planes' top-level bodies) and not the solid: a result
// shape importing plane k gets body k, one importing the solid gets none.
TEST_F(CC5WeldGeometryTest, ResultTessellationFindsTheBody) {
  ASSERT_TRUE(WriteCube(folder + "/A.CATPart", true));
  const int geometry = CC5GetReadGeometry();
  CC5EnableReadGeometry();
  CC5WeldDocuments documents;
  {
    // The part opens with its CGR data; the shape is not there yet.
    WeldProduct w(folder);
    w.NameOwnPart(9003);
    auto weld = w.Weld(&documents);
    CC5BodyTess* body = nullptr;
    EXPECT_EQ(weld->GetResultTessellation(body), 4);
    EXPECT_EQ(body, nullptr);
  }
  ASSERT_EQ(documents.GetCount(), 1);
  CC5PartInside* part = documents.Find(folder + "/A.CATPart");
  ASSERT_NE(part, nullptr);
  CC5Cgr* cgr = nullptr;
  ASSERT_EQ(part->GetCgr(&cgr), 1);
  ASSERT_EQ(cgr->GetBodyCount(), 3);
  const struct {
    std::int32_t imported;  // xy-, yz-, zx-plane, the solid
    int body;
  } rows[] = {{3, 0}, {5, 1}, {7, 2}, {15, -1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.imported);
    AddResultShape(part, 9000 + r.imported, r.imported);
    WeldProduct w(folder);
    w.NameOwnPart(9000 + r.imported);
    auto weld = w.Weld(&documents);
    const SavedOptions saved;
    CC5BodyTess* body = nullptr;
    EXPECT_EQ(weld->GetResultTessellation(body), 1);
    EXPECT_EQ(body, r.body >= 0 ? cgr->GetBody(r.body) : nullptr);
    if (body != nullptr) {
      EXPECT_NE(body->GetElementId(), 0);
      EXPECT_EQ(body->GetElementId(), part->GetFeatureContext()->FindTopLevelBody(r.imported));
    }
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    saved.Expect();
    EXPECT_EQ(documents.GetCount(), 1);
  }
  if (geometry == 0) CC5DisableReadGeometry();
}

// Indexes out of range on every indexed query: 0 and nothing handed out.
TEST_F(CC5WeldGeometryTest, IndexesOutOfRange) {
  WeldProduct w(folder);
  CC5WeldDocuments documents;
  auto weld = w.Weld(&documents);
  EXPECT_EQ(weld->GetPartCount(), 2);
  EXPECT_EQ(weld->GetLinkCount(), 1);
  for (const int i : {-2, -1, 2, 0x7FFFFFFF, static_cast<int>(0x80000000u)}) {
    SCOPED_TRACE(i);
    int value = -1;
    EXPECT_EQ(weld->GetPartHandle(i, value), 0);
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_EQ(weld->GetPartGeometryCount(i, value), 0);
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_EQ(weld->GetLinkGeometryCount(i, value), 0);
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_EQ(weld->GetLinkHandle(i, value), 0);
    EXPECT_EQ(value, 0);
    CC5Entity* entity = nullptr;
    if (i != -1) {
      EXPECT_EQ(weld->GetPartGeometry(0, entity, i), 0);
      EXPECT_EQ(entity, nullptr);
      EXPECT_EQ(weld->GetLinkGeometry(0, entity, i), 0);
      EXPECT_EQ(entity, nullptr);
    }
    // Item indexes of the parts and links that exist.
    for (const int part : {-1, 0, 1}) {
      EXPECT_EQ(weld->GetPartGeometry(i, entity, part), 0);
      EXPECT_EQ(entity, nullptr);
    }
    EXPECT_EQ(weld->GetLinkGeometry(i, entity, 0), 0);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
  }
}

// Every prefix of the texts the weld reads (connector, link, own part path):
// a status of the query's set, counts never negative, the handle put back.
TEST_F(CC5WeldGeometryTest, TruncatedTexts) {
  std::string stored("\x0F\0\0\0", 4);
  stored += "Z10G47896B11.S.8.2(E,F,1)0.";
  const std::string connector = "Components:A.1!ProdToRep:Geometry:AJ" + weld_test::Letters(9) + "!";
  const std::string link = "Components:B.1!ProdToRep:Geometry:" + weld_test::LettersOf(stored);
  const std::string own = "Components:Product1:A.1!";
  CC5WeldDocuments documents;
  const auto expectStatus = [](int status, std::initializer_list<int> allowed) {
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), status), allowed.end()) << status;
  };
  for (std::size_t n = 0; n <= connector.size(); ++n) {
    const std::string text = connector.substr(0, n);
    SCOPED_TRACE(text);
    WeldProduct w(folder, "", text.c_str());
    auto weld = w.Weld(&documents);
    int count = -1;
    expectStatus(weld->GetPartGeometryCount(0, count), {0, 1, 4, 13});
    EXPECT_EQ(count, 0);  // our cubes hold no touched-face names
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
  }
  for (std::size_t n = 0; n <= link.size(); ++n) {
    const std::string text = link.substr(0, n);
    SCOPED_TRACE(text);
    WeldProduct w(folder);
    SpecModel::Strings(w.linkEntry, "_TechnoPath", {text.c_str()});
    auto weld = w.Weld(&documents);
    int count = -1;
    expectStatus(weld->GetLinkGeometryCount(0, count), {0, 1});
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 1);
    CC5Entity* entity = nullptr;
    expectStatus(weld->GetLinkGeometry(0, entity), {0, 1});
    EXPECT_EQ(entity != nullptr, count == 1);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
  }
  for (std::size_t n = 0; n <= own.size(); ++n) {
    const std::string text = own.substr(0, n);
    SCOPED_TRACE(text);
    WeldProduct w(folder);
    w.NameOwnPart(15);
    SpecModel::Strings(CC5SpecBlock::GetObjectById(w.product.block, 42), "_TechnoPath", {text.c_str()});
    auto weld = w.Weld(&documents);
    const SavedOptions saved;
    CC5BodyTess* body = nullptr;
    // The whole path opens A, whose solid imports nothing (4).
    expectStatus(weld->GetResultTessellation(body), {4, 13});
    EXPECT_EQ(body, nullptr);
    CC5Entity* entity = nullptr;
    CC5Material* material = nullptr;
    expectStatus(weld->GetResultBody(entity, material), {4, 13});
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    saved.Expect();
  }
  EXPECT_LE(documents.GetCount(), 2);
}

// Empty lists at each level of the connections, and empty "_Links": no owner
// found (4), no link (count 0), nothing opened.
TEST_F(CC5WeldGeometryTest, EmptyLists) {
  enum Empty { kConnections, kConnection, kFamilies, kConnectors };
  for (const Empty e : {kConnections, kConnection, kFamilies, kConnectors}) {
    SCOPED_TRACE(e);
    WeldProduct w(folder);
    // Element 60, a weld of definition 500 too, its lists built here.
    CC5SpecObject* element = w.product.Feature(60, 10, 31, nullptr, "Weld.2");
    CC5SpecObject* entry = w.product.Feature(61, 10, 31);
    CC5SpecObject* connection = w.product.Feature(62, 10, 13);
    CC5SpecObject* family = w.product.Feature(63, 10, 15, nullptr, "Gen_Import_Ctor_Family");
    if (e == kConnections) SpecModel::Objects(element, "_Connections", {});
    else SpecModel::Objects(element, "_Connections", {entry});
    if (e == kConnection) SpecModel::Objects(entry, "_Connection", {});
    else SpecModel::Objects(entry, "_Connection", {connection});
    if (e == kFamilies) SpecModel::Objects(connection, "_ToConnectorsFamily", {});
    else SpecModel::Objects(connection, "_ToConnectorsFamily", {family});
    SpecModel::Objects(family, "_ToConnectors", {});
    SpecModel::Objects(element, "_Links", {});
    CC5SpecObject* manager = w.welds.Feature(401, 20, 2, nullptr, "CATSpecXMan");
    CC5SpecObject::SetLinkIndex(manager, 60);
    SpecModel::Objects(manager, "ListOfExtensions", {CC5SpecBlock::GetObjectById(w.welds.block, 500)});
    w.index = CC5IndexWeldDefinitions(w.welds.block);
    CC5WeldDocuments documents;
    CC5WeldInside weld(w.product.block, 60, w.welds.block, &w.root, 1, 2, &w.index, &documents);
    ASSERT_EQ(weld.GetPartCount(), 2);
    int count = -1;
    EXPECT_EQ(weld.GetPartGeometryCount(0, count), 4);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(weld.GetLinkCount(), 0);
    EXPECT_EQ(weld.GetLinkGeometryCount(0, count), 0);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    EXPECT_EQ(documents.GetCount(), 0);
  }
}

TEST(CC5WeldGeometryDecodeTest, GeometryTags) {
  const struct {
    const char* text;
    int status;
    std::int32_t tag;
  } rows[] = {
      {"Geometry:AJAFAAAAAA!", 1, 5},
      {"x:Geometry:AJDEBCAAAA!", 1, 0x1234},
      {"Geometry:AJPPPPPPPP", 1, -1},
      {"Geometry:AJAFAAAAAABB", 1, 5},   // bytes past the fourth ignored
      {"Geometry:AJAFAAAAAA0", 1, 5},    // a character below 'A' ends the name
      {"Geometry:AJBAAA", 13, 0},        // 16, 0: fewer than four bytes
      {"Geometry:AJAFAAAAA", 13, 0},     // an incomplete pair
      {"Geometry:AJAFAAAQAA!", 13, 0},   // 'Q'
      {"Geometry:AJAFAAAAZA!", 13, 0},   // 'Z'
      {"Geometry:AJAFAAaAAA!", 13, 0},   // lower case
      {"Geometry:AJ", 13, 0},
      {"Geometry:", 13, 0},
      {"Geometry", 13, 0},
      {"", 13, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    std::int32_t tag = 77;
    EXPECT_EQ(CC5DecodeWeldGeometryTag(r.text, tag), r.status);
    EXPECT_EQ(tag, r.tag);
  }
}

namespace {

using brep_test::MapBuilder;
using brep_test::NodeSpec;
using brep_test::ReadMap;
using brep_test::ScopeSpec;

// A B-rep map of one scope of the feature: one node per (name, cell), the
// nodes of other's scope listed in it too.
brep_test::Bytes TouchedFacesMap(std::int32_t feature, std::int32_t other,
                               const std::vector<std::pair<std::string, std::int32_t>>& named,
                               const std::vector<std::pair<std::string, std::int32_t>>& foreign) {
  MapBuilder m(10, 28, true);
  ScopeSpec mine{.id = 1, .featureTag = feature, .nodeIds = {}, .extraIds = {}, .cells = {}};
  ScopeSpec theirs{.id = 2, .featureTag = other, .nodeIds = {}, .extraIds = {}, .cells = {}};
  std::vector<NodeSpec> nodes;
  std::int32_t id = 0;
  for (const auto* list : {&named, &foreign}) {
    for (const auto& [name, cell] : *list) {
      NodeSpec n;
      n.id = ++id;
      n.scopeId = list == &named ? 1 : 2;
      n.name = name;
      n.cells = {{1, cell}};
      nodes.push_back(n);
      mine.nodeIds.push_back(id);
    }
  }
  m.Count(2).Scope(mine).Scope(theirs).Count(static_cast<std::int64_t>(nodes.size()));
  for (const NodeSpec& n : nodes) m.Node(n);
  m.EmptyGraph();
  return m.bytes();
}

}  // namespace

// A joined part whose result carries names of an assembly feature: A's
// connector names geometry object 0x9300, whose "_FtrList" starts with
// feature 0x9301 of the part body (object 9), whose result is the solid (15).
// The last scope of 15 holds nodes named by a 4-byte value ("(E,F,*v)"), a
// plainly named node and a node of another feature's scope: the weld touches
// the faces whose names hold '*' and 9301, in the order of their texts.
TEST_F(CC5WeldGeometryTest, TouchedFacesOfAssemblyFeatureNames) {
  CC5Object* host = OpenHost("/A.CATPart");
  auto* part = dynamic_cast<CC5PartInside*>(host);
  ASSERT_NE(part, nullptr);
  FeatureInterpretationContext* context = part->GetFeatureContext();
  CC5SpecBlock* features = context->GetFeatureBlock();
  // Three faces of the cube: the cells of its solid's scope that are faces.
  std::vector<std::int32_t> faces;
  CC5MfBrpBlock* own = context->GetBrepBlock();
  const CC5MfBrpScope* solid = CC5MfBrpBlock::GetScopeByFeatureTag(own, 15, CC5MfBrpBlock::CountScopesByFeatureTag(own, 15) - 1, true);
  for (int k = 0; k < CC5MfBrpScope::GetNodeIdCount(solid) && faces.size() < 3; ++k) {
    const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(solid, k));
    if (context->FindFace(cell) != nullptr && std::find(faces.begin(), faces.end(), cell) == faces.end()) faces.push_back(cell);
  }
  ASSERT_EQ(faces.size(), 3u);
  SpecModel types;
  CC5SpecObject* feature = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(feature, 0x9301);
  CC5SpecObject::SetTypeObject(feature, types.Type(8, 1));
  CC5SpecObject::SetOwner(feature, CC5SpecBlock::GetObjectById(features, 9));
  CC5SpecBlock::AdoptFeature(features, feature);
  CC5SpecObject* geometry = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(geometry, 0x9300);
  CC5SpecObject::SetName(geometry, "Split.1");
  CC5SpecBlock::AdoptFeature(features, geometry);
  SpecModel::Objects(geometry, "_FtrList", {feature});
  const auto value = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
  };
  // "2(E,F,*9301)", "2(E,F,3)", "2(E,F,*19301)", "2(E,F,*2)"; "2(E,77,*1)".
  ReadMap map(TouchedFacesMap(15, 0x77,
                              {{value(0x9301), faces[1]}, {"abcd3", faces[2]}, {value(0x19301), faces[0]},
                               {value(2), faces[2]}},
                              {{value(1), faces[2]}}),
              28, features);
  ASSERT_EQ(map.Read(), "");
  const V5FileContext* file = part->GetFileContext();
  context->SetSources(features, &map.block, file);
  CC5SetCurrentHandle(previousHandle);
  {
    WeldProduct w(folder, "", ("Components:A.1!ProdToRep:Geometry:AJ" + weld_test::Letters(0x9300) + "!").c_str());
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    int count = -1;
    ASSERT_EQ(weld->GetPartGeometryCount(0, count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    // "2(E,F,*19301)" sorts before "2(E,F,*9301)".
    const std::int32_t expected[2] = {faces[0], faces[1]};
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j);
      CC5Entity* face = nullptr;
      ASSERT_EQ(weld->GetPartGeometry(j, face), 1);
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face, context->FindFace(expected[j]));
      EXPECT_EQ(face->GetRecordTag(), expected[j]);
    }
    CC5Entity* face = nullptr;
    EXPECT_EQ(weld->GetPartGeometry(2, face, 0), 0);
    EXPECT_EQ(face, nullptr);
    // Asked again: the slot's count, nothing read anew.
    EXPECT_EQ(weld->GetPartGeometryCount(0, count), 1);
    EXPECT_EQ(count, 2);
    // B, opened by the weld, holds no object 0x9300.
    EXPECT_EQ(weld->GetPartGeometryCount(1, count), 4);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(documents.GetCount(), 1);
  }
  context->SetSources(features, own, file);
  CC5ReleaseObject(&host);
}

// The own part A borrowed from the host with result shapes added: one
// importing the solid gives the group of the solid's top-level body (the
// body our writer named "Cube", made by the solid, 15), the part having no
// material; an import of tag 0 gives 13.
TEST_F(CC5WeldGeometryTest, ResultBodyOfTheImportedSolid) {
  CC5Object* host = OpenHost("/A.CATPart");
  auto* part = dynamic_cast<CC5PartInside*>(host);
  ASSERT_NE(part, nullptr);
  FeatureInterpretationContext* context = part->GetFeatureContext();
  AddResultShape(part, 9100);
  auto* untagged = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(untagged, 0);
  auto* zero = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(zero, 9101);
  CC5SpecBlock::AdoptFeature(context->GetFeatureBlock(), zero);
  CC5SpecBlock::AdoptFeature(context->GetFeatureBlock(), untagged);
  SpecModel::Objects(zero, "ListOfImports", {untagged});
  const int hostHandle = part->GetHandle();
  CC5SetCurrentHandle(previousHandle);
  const struct {
    std::int32_t shape;
    int status;
    bool named;
  } rows[] = {{9100, 1, true}, {9101, 13, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.shape);
    WeldProduct w(folder);
    w.NameOwnPart(r.shape);
    CC5WeldDocuments documents;
    auto weld = w.Weld(&documents);
    const SavedOptions saved;
    CC5Entity* body = nullptr;
    CC5Material* material = reinterpret_cast<CC5Material*>(&documents);
    EXPECT_EQ(weld->GetResultBody(body, material), r.status);
    EXPECT_EQ(material, nullptr);
    EXPECT_EQ(body != nullptr, r.named);
    if (body != nullptr) {
      EXPECT_STREQ(body->GetName(), "Cube");
      EXPECT_EQ(body->GetFeatureTag(), 15);
      EXPECT_EQ(body->GetDocument(), part);
    }
    ExpectBorrowedOwnPart(*weld, previousHandle, saved, hostHandle, documents);
  }
  CC5ReleaseObject(&host);
}

// A joint hands out its weld element as a weld: element 30 stands for an
// object of the weld container, and the group's two "Link#" links make it
// join two parts, which it opens once through the manager's register. An
// element standing for a product container object is no weld.
TEST_F(CC5WeldGeometryTest, JointHandsOutItsWeld) {
  WeldProduct w(folder);
  w.PutInJoint();
  {
    CC5AssemblyJointManagerInside manager(w.product.block, w.welds.block, {41}, &w.root);
    CC5AssemblyJointGroup* rawGroup = nullptr;
    ASSERT_EQ(manager.GetGroup(0, rawGroup), 1);
    std::unique_ptr<CC5AssemblyJointGroup> group(rawGroup);
    ASSERT_EQ(group->GetJointCount(), 1);
    CC5AssemblyJoint* rawJoint = nullptr;
    ASSERT_EQ(group->GetJoint(0, rawJoint), 1);
    std::unique_ptr<CC5AssemblyJoint> joint(rawJoint);
    ASSERT_EQ(joint->GetElementCount(), 1);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      CC5AssemblyJointElement* rawElement = nullptr;
      ASSERT_EQ(joint->GetElement(0, rawElement), 1);
      std::unique_ptr<CC5AssemblyJointElement> element(rawElement);
      auto* weld = dynamic_cast<CC5Weld*>(element.get());
      ASSERT_NE(weld, nullptr);
      int value = -1;
      EXPECT_EQ(weld->GetTag(value), 1);
      EXPECT_EQ(value, 30);
      EXPECT_EQ(weld->GetElementKind(value), 1);
      EXPECT_EQ(value, 0);
      EXPECT_EQ(weld->GetWeldType(value), 1);
      EXPECT_EQ(value, 2);  // "AwmType" 12
      EXPECT_EQ(weld->GetPartCount(), 2);
      for (int i = 0; i < 2; ++i) {
        int count = -1;
        EXPECT_EQ(weld->GetPartGeometryCount(i, count), 1);
        EXPECT_EQ(count, 0);
      }
      EXPECT_EQ(manager.GetWeldDocuments()->GetCount(), 2);
      EXPECT_EQ(CC5GetCurrentHandle(), previousHandle);
    }
    CC5AssemblyJointElement* none = nullptr;
    EXPECT_EQ(joint->GetElement(1, none), 0);
    CC5SpecObject::SetExternalLink(CC5SpecBlock::GetObjectById(w.product.block, 30),
                                   weld_test::ExternalLink(weld_test::kProductContainerId, 400));
    none = reinterpret_cast<CC5AssemblyJointElement*>(&w);
    EXPECT_EQ(joint->GetElement(0, none), 1);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(CC5FindDocumentByPath((folder + "/A.CATPart").c_str()), nullptr);
}
