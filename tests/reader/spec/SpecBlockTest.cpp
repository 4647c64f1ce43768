// The feature-container parser: header gating and its refusals (the exact
// exception texts), the release number, object identifiers, and whole
// containers of CATIA-saved files and of our writer parsed with their root,
// main tool and root product object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

using Parsed = ParsedBlock;

Bytes Magic(const char* m) { return Bytes(m, m + 4); }

std::string TypeName(const CC5SpecObject* o) {
  const char* name = CC5SpecObject::GetTypeName(o);
  return name != nullptr ? name : "";
}

std::map<std::string, int> TypeCounts(const CC5SpecBlock* block) {
  std::map<std::string, int> counts;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) ++counts[TypeName(CC5SpecBlock::GetObject(block, i))];
  return counts;
}

}  // namespace

TEST(CC5SpecBlockTest, HeaderGatingAndRefusals) {
  const struct {
    const char* what;
    Bytes bytes;
    int result;
    const char* message;
  } rows[] = {
      {"version 11", Cat({Magic("OSMX"), Hex("8C 82")}), -2, "no exception"},
      {"unknown magic", Cat({Magic("ABCD"), Hex("8D 82")}), 0, "Unknown Spec Header"},
      {"record kind 4", Cat({Magic("OSMX"), Hex("8D 82 81 04")}), 0, "Unknow SpecObject Type"},
      {"end byte at once", Cat({Magic("SPEC"), Hex("8D 82 81 DE")}), 1, "no exception"},
      {"null release string", Cat({Magic("OSMX"), Hex("99 82"), NewString("info"), Hex("FE")}), 0,
       "Error while Retrieving Spec Version"},
      {"truncated", Cat({Magic("OSMB"), Hex("8D")}), 0, "Out of buffer range @ Spec Stream"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Parsed p(r.bytes, kCC5PartContainer);
    EXPECT_EQ(p.message, r.message);
    EXPECT_EQ(p.result, r.result);
  }
}

TEST(CC5SpecBlockTest, ReleaseNumberFromTheReleaseString) {
  // Version 24: information and release strings, an empty descriptor section, no objects.
  Parsed v24(Cat({Magic("OSMX"), Hex("99 82"), NewString("info"), NewString("V5R26SP0HF0"), Hex("FE 81 DE")}),
             kCC5PartContainer);
  EXPECT_EQ(v24.message, "no exception");
  EXPECT_EQ(v24.result, 1);
  EXPECT_EQ(CC5SpecBlock::GetReleaseNumber(&v24.block), 26);
  EXPECT_STREQ(CC5SpecBlock::GetReleaseText(&v24.block), "V5R26SP0HF0");
  // "OSMN" reads no release string: byte 0x98 after its string is the version (23).
  Parsed osmn(Cat({Magic("OSMN"), NewString("x"), Hex("98 82 FE 81 DE")}), kCC5PartContainer);
  EXPECT_EQ(osmn.message, "no exception");
  EXPECT_EQ(osmn.result, 1);
  EXPECT_EQ(CC5SpecBlock::GetReleaseNumber(&osmn.block), 0);
  EXPECT_EQ(CC5SpecBlock::GetStreamVersion(&osmn.block), 23);
}

TEST(CC5SpecBlockTest, ObjectIdentifiersShareTheStreamTables) {
  // A full identifier with w2 = 7200, then a compact one: k = 1 000 005, index byte 0.
  const Bytes bytes = Hex(
      "FE F6 11000000 22000000 201C0000 07000000"
      "80 45420F00 00");
  V5FileContext context;
  CC5SpecBlock block(&context, nullptr, 0);
  const unsigned char* p = bytes.data();
  CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kCC5PartContainer);
  CC5SpecBlock::GetStream(&block)->SetFileByteOrder(1);
  unsigned char full[16];
  block.ReadObjectIdInto(full);
  EXPECT_EQ(Bytes(full, full + 16), Hex("11000000 22000000 201C0000 07000000"));
  EXPECT_EQ(CC5SpecBlock::GetStream(&block)->GetHourTable().GetAt(0, 0), 2u);
  unsigned char compact[16];
  block.ReadObjectIdInto(compact);
  EXPECT_EQ(Bytes(compact, compact + 16), Hex("11000000 22000000 211C0000 05000000"));
  // An index beyond the first-word table is refused.
  const Bytes beyond = Hex("81 40");
  CC5SpecBlock other(&context, nullptr, 0);
  const unsigned char* q = beyond.data();
  CC5SpecBlock::AttachStream(&other, &q, 2, kCC5PartContainer);
  EXPECT_EQ(ThrownMessage([&] { other.ReadObjectIdInto(nullptr); }), "Invalid Vector Subscipt");
}

TEST(CC5SpecBlockTest, NullBlockAnswers) {
  EXPECT_EQ(CC5SpecBlock::Parse(nullptr), -1);
  EXPECT_EQ(CC5SpecBlock::AttachStream(nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(CC5SpecBlock::GetObjectCount(nullptr), 0);
  EXPECT_EQ(CC5SpecBlock::GetRoot(nullptr), nullptr);
  EXPECT_EQ(CC5SpecObject::GetTag(nullptr), -1);
  EXPECT_EQ(CC5SpecObject::GetTypeFamily(nullptr), 37);
  EXPECT_EQ(CC5SpecObject::GetTypeCode(nullptr), -1);
  EXPECT_EQ(CC5SpecObject::FindAttribute(nullptr, "MainTool"), nullptr);
  EXPECT_EQ(CC5SpecObject::GetRecordKind(nullptr), -1);
  EXPECT_EQ(CC5SpecObject::IsDataObject(nullptr), -1);
}

// Every CATIA-saved part's "CATPrtCont" parses with root (8,4) "MechanicalPart"
// whose "MainTool" names its main body: a HybridBody in the V5R20 files, a
// MechanicalTool in the V5R28 ones (the descriptors in the files say so).
TEST(CC5SpecBlockSampleTest, PartContainersOfTheSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    int mainToolCode;
    std::set<std::string> types;
  } rows[] = {
      {"/Roger_frontwheelshaftcoupling.CATPart", 106, {"Pad", "Pocket", "Sketch", "EdgeFillet", "GSMPlane"}},
      {"/Roger_rearwheelshaftcoupling.CATPart", 106, {"Sketch", "GSMPlane"}},
      {"/Roger_Armbaserotationcollar.CATPart", 106, {"Sketch", "GSMPlane"}},
      {"/Roger_breadboardplacementplate.CATPart", 106, {"Sketch", "GSMPlane"}},
      {"/r28-cube/Cube.CATPart", 62, {"Solid"}},
      {"/r28-cube-assembly/01_CATParts/Cube.CATPart", 62, {}},
      {"/r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", 62, {}},
      {"/r28-cube-assembly/01_CATParts/Parameters.CATPart", 62, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    auto streams = ReadStreams(root + r.file);
    ASSERT_EQ(streams.count("CATPrtCont"), 1u);
    Parsed p(streams["CATPrtCont"], kCC5PartContainer);
    EXPECT_EQ(p.message, "no exception");
    EXPECT_EQ(p.result, 1);
    EXPECT_STREQ(CC5SpecBlock::GetMagic(&p.block), "OSMX");
    const CC5SpecObject* part = CC5SpecBlock::GetRoot(&p.block);
    EXPECT_TRUE(CC5SpecObject::IsOfType(part, 8, 4));
    EXPECT_EQ(TypeName(part), "MechanicalPart");
    const CC5SpecObject* tool = CC5SpecBlock::GetMainTool(&p.block);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool, CC5SpecObject::GetAttributeObject(part, "MainTool", 0));
    EXPECT_TRUE(CC5SpecObject::IsOfType(tool, 8, r.mainToolCode));
    // The main tool found in the attribute's value by its type; another type or
    // no attribute finds nothing.
    const CC5SpecAttribute* mainTool = CC5SpecObject::FindAttribute(part, "MainTool");
    EXPECT_EQ(CC5SpecAttribute::FindObjectOfType(mainTool, 8, r.mainToolCode), tool);
    EXPECT_EQ(CC5SpecAttribute::FindObjectOfType(mainTool, 8, 4), nullptr);
    EXPECT_EQ(CC5SpecAttribute::FindObjectOfType(nullptr, 8, r.mainToolCode), nullptr);
    const auto counts = TypeCounts(&p.block);
    for (const std::string& type : r.types) EXPECT_GT(counts.count(type), 0u) << type;
  }
}

// The product's "CATProdCont": root (10,2) "ASMPRODUCT" carrying "IsRoot", and
// the instance names the file holds ("Cube_part_1" at the stream's string table).
TEST(CC5SpecBlockSampleTest, ProductContainerOfTheAssembly) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  auto streams = ReadStreams(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(streams.count("CATProdCont"), 1u);
  Parsed p(streams["CATProdCont"], kCC5ProductContainer);
  EXPECT_EQ(p.message, "no exception");
  ASSERT_EQ(p.result, 1);
  EXPECT_EQ(CC5SpecBlock::GetStreamVersion(&p.block), 38);
  EXPECT_EQ(CC5SpecBlock::GetReleaseNumber(&p.block), 28);
  const CC5SpecObject* product = CC5SpecBlock::GetRoot(&p.block);
  EXPECT_TRUE(CC5SpecObject::IsOfType(product, 10, 2));
  EXPECT_EQ(TypeName(product), "ASMPRODUCT");
  EXPECT_STREQ(CC5SpecObject::GetName(product), "Cube_Assembly");
  EXPECT_EQ(CC5SpecBlock::GetRootProductObject(&p.block), product);
  EXPECT_TRUE(CC5SpecObject::HasProperty(product, "IsRoot"));
  std::set<std::string> names;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
    const char* name = CC5SpecObject::GetName(CC5SpecBlock::GetObject(&p.block, i));
    if (name != nullptr) names.insert(name);
  }
  EXPECT_EQ(names.count("Cube_part_1"), 1u);
}

namespace {

// A part with a further body and a geometrical set written at the release index.
bool WritePart(int release, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp main;
  main.bodyType = 2;
  bool written = module->InitializeCATPart(&main, static_cast<K7RV5Rx>(release)) == 0 &&
                 module->CreateV5File(const_cast<char*>(path.c_str()), false) > 0;
  if (written) {
    K7RBodyProp body;
    body.bodyType = 2;
    module->CreateCurrentBody(&body, 0);
    K7RBodyProp set;
    set.bodyType = 0;
    module->CreateCurrentBody(&set, 0);
    written = module->CloseV5File(0) == 1;
  }
  CCatiaV5Session::TerminateV5Session();
  return written;
}

class CC5SpecBlockWriterTest : public ::testing::Test {
protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

}  // namespace

// The part container our writer writes parses back with its root (8,4)
// "MechanicalPart", its "MainTool" and the three standard planes.
TEST_F(CC5SpecBlockWriterTest, WrittenPartContainerParses) {
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("p" + std::to_string(release) + ".CATPart");
    ASSERT_TRUE(WritePart(release, path));
    auto streams = ReadStreams(path);
    ASSERT_EQ(streams.count("CATPrtCont"), 1u);
    Parsed p(streams["CATPrtCont"], kCC5PartContainer);
    EXPECT_EQ(p.message, "no exception");
    EXPECT_EQ(p.result, 1);
    const CC5SpecObject* part = CC5SpecBlock::GetRoot(&p.block);
    ASSERT_NE(part, nullptr);
    const CC5SpecObject* tool = CC5SpecBlock::GetMainTool(&p.block);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool, CC5SpecObject::GetAttributeObject(part, "MainTool", 0));
    std::set<std::string> names;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
      const char* name = CC5SpecObject::GetName(CC5SpecBlock::GetObject(&p.block, i));
      if (name != nullptr) names.insert(name);
    }
    for (const char* plane : {"xy-plane", "yz-plane", "zx-plane"}) EXPECT_EQ(names.count(plane), 1u) << plane;
    if (release == 10) {
      EXPECT_TRUE(CC5SpecObject::IsOfType(part, 8, 4));
      EXPECT_EQ(TypeName(part), "MechanicalPart");
    }
  }
}

// What a parse creates (objects, attributes, values, literal values) lives in
// the block's storage; an attribute and value made outside the parse and added
// to a parsed object stay on the heap, a parsed attribute can take a heap
// value in place of its own, and the block frees both kinds when it goes (the
// sanitizer build reports a leak or a wrong free).
TEST_F(CC5SpecBlockWriterTest, ParsedAndAddedAttributesLiveSideBySide) {
  const std::string path = out.File("owned.CATPart");
  ASSERT_TRUE(WritePart(10, path));
  auto streams = ReadStreams(path);
  Parsed p(streams["CATPrtCont"], kCC5PartContainer);
  ASSERT_EQ(p.result, 1);
  int attributes = 0, values = 0;
  CC5SpecAttribute* valued = nullptr;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetObject(&p.block, i);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsArenaOwned());
    if (const CC5SpecVal* literal = CC5SpecObject::GetLiteralValue(o)) {
      EXPECT_TRUE(literal->IsArenaOwned());
    }
    for (int j = 0; j < CC5SpecObject::GetAttributeCount(o); ++j) {
      CC5SpecAttribute* a = CC5SpecObject::GetAttribute(o, j);
      EXPECT_TRUE(a->IsArenaOwned());
      ++attributes;
      if (const CC5SpecVal* v = CC5SpecAttribute::GetValue(a)) {
        EXPECT_TRUE(v->IsArenaOwned());
        ++values;
        if (valued == nullptr) valued = a;
      }
    }
  }
  EXPECT_GT(attributes, 0);
  ASSERT_NE(valued, nullptr);
  EXPECT_GT(values, 0);

  CC5SpecObject* root = CC5SpecBlock::GetRoot(&p.block);
  ASSERT_NE(root, nullptr);
  auto* added = new CC5SpecAttribute(0);
  CC5SpecAttribute::SetName(added, "AddedAfterTheParse");
  auto* value = new CC5SpecValInt;
  CC5SpecValInt::Append(value, 5);
  added->SetValue(value);
  CC5SpecObject::AddAttribute(root, added);
  EXPECT_FALSE(added->IsArenaOwned());
  EXPECT_FALSE(value->IsArenaOwned());
  EXPECT_EQ(CC5SpecObject::FindAttribute(root, "AddedAfterTheParse"), added);

  auto* replacement = new CC5SpecValDouble;
  CC5SpecValDouble::Append(replacement, 2.5);
  valued->SetValue(replacement);
  EXPECT_EQ(CC5SpecAttribute::GetValue(valued), replacement);
}

namespace {

// A part whose geometrical set holds three points in the selection set "All".
bool WritePartWithSelectionSet(const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp main;
  main.bodyType = 2;
  bool written = module->InitializeCATPart(&main, K7R_V5R20) == 0 &&
                 module->CreateV5File(const_cast<char*>(path.c_str()), false) > 0;
  if (written) {
    K7RBodyProp set;
    set.bodyType = 0;
    module->CreateCurrentBody(&set, 0);
    written = module->CreateSelectionSet("All") > 0;
    for (int i = 0; written && i < 3; ++i) {
      CK7RPoint3D point;
      point.CreateEntity(K7RVector{static_cast<double>(i), 0.0, 0.0}, nullptr);
      point.AddToSelectionSet(1);
    }
    written = module->CloseV5File(0) == 1 && written;
  }
  CCatiaV5Session::TerminateV5Session();
  return written;
}

}  // namespace

// The data blocks a parse reads (the selection set's "Set" and its elements'
// paths) live in the block's storage beside their objects; a block made
// outside the parse and added to a parsed object stays on the heap and is
// found; the block frees both kinds when it goes.
TEST_F(CC5SpecBlockWriterTest, ParsedAndAddedDataBlocksLiveSideBySide) {
  const std::string path = out.File("sets.CATPart");
  ASSERT_TRUE(WritePartWithSelectionSet(path));
  auto streams = ReadStreams(path);
  ASSERT_EQ(streams.count("CATSelSetsCont"), 1u);
  Parsed p(streams["CATSelSetsCont"], kCC5SelectionSetContainer);
  ASSERT_EQ(p.result, 1);
  int blocks = 0;
  CC5SpecObject* holder = nullptr;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetObject(&p.block, i);
    for (int j = 0; j < CC5SpecObject::GetDataBlockCount(o); ++j) {
      const CC5SpecDataBlock* b = CC5SpecObject::GetDataBlock(o, j);
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(b->IsArenaOwned());
      ++blocks;
      holder = o;
    }
  }
  // The set's "Set" block and a block for each of the three elements.
  EXPECT_GE(blocks, 4);
  ASSERT_NE(holder, nullptr);
  auto* added = new CC5SpecDataBlock(nullptr, 0);
  CC5SpecDataBlock::SetName(added, "AddedAfterTheParse");
  CC5SpecObject::AddDataBlock(holder, added);
  EXPECT_FALSE(added->IsArenaOwned());
  EXPECT_EQ(CC5SpecObject::FindDataBlock(holder, "AddedAfterTheParse"), added);
}

// The body names: the R28 cube's main body carries the alias "MMAlias"
// "Cube_body" (file offset 21158, the attribute name then the text), which
// wins over "PartBody".
TEST(CC5SpecBlockSampleTest, BodyDisplayNames) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  auto streams = ReadStreams(root + "/r28-cube/Cube.CATPart");
  Parsed p(streams["CATPrtCont"], kCC5PartContainer);
  ASSERT_EQ(p.result, 1);
  char* name = CC5SpecObject::GetBodyDisplayName(CC5SpecBlock::GetMainTool(&p.block));
  EXPECT_STREQ(name, "Cube_body");
  std::free(name);
  EXPECT_EQ(CC5SpecObject::GetBodyDisplayName(nullptr), nullptr);
  EXPECT_EQ(CC5SpecObject::GetActivity(nullptr), 1);
  EXPECT_EQ(CC5SpecObject::GetActivity(CC5SpecBlock::GetMainTool(&p.block)), 1);
}

// An owner chain that loops (as a damaged file can give) ends the climb with
// the null answer.
TEST(CC5SpecBlockTest, CyclicOwnersEndTheClimb) {
  CC5SpecObject a(nullptr, 0, 0);
  CC5SpecObject b(nullptr, 0, 0);
  CC5SpecObject::SetOwner(&a, &b);
  CC5SpecObject::SetOwner(&b, &a);
  EXPECT_EQ(CC5SpecObject::GetOwningBodyTag(&a), 0);
  EXPECT_EQ(CC5SpecObject::GetBodyTag(&a), -1);
  // Referrers follow the links: b names a as its type object, then itself.
  CC5SpecObject::SetTypeObject(&b, &a);
  EXPECT_EQ(CC5SpecObject::GetReferrers(&a)->Count(), 1);
  CC5SpecObject::SetTypeObject(&b, &b);
  EXPECT_EQ(CC5SpecObject::GetReferrers(&a)->Count(), 0);
  EXPECT_EQ(CC5SpecObject::GetReferrers(&b)->Count(), 0);
}

TEST(CC5SpecBlockTest, ExtensionAndTechnoResultLookupsOfABlockWithoutThem) {
  Parsed p(Cat({Magic("SPEC"), Hex("8D 82 81 DE")}), kCC5PartContainer);
  ASSERT_EQ(p.result, 1);
  CC5SpecBlock::RegisterExtensions(&p.block);
  EXPECT_EQ(CC5SpecBlock::GetExtensionTag(&p.block, 3), -1);
  EXPECT_EQ(CC5SpecBlock::GetTechnoResultTag(&p.block, 3), 0);
  EXPECT_EQ(CC5SpecBlock::GetExtensionTag(nullptr, 3), -1);
  EXPECT_EQ(CC5SpecBlock::GetTechnoResultTag(nullptr, 3), 0);
}

// Parameters of the V5R20 part: every collected one hands out an array exactly
// when it reports a count.
TEST(CC5SpecBlockSampleTest, ParametersKeepCountAndArrayTogether) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  auto streams = ReadStreams(root + "/Roger_frontwheelshaftcoupling.CATPart");
  Parsed p(streams["CATPrtCont"], kCC5PartContainer);
  ASSERT_EQ(p.result, 1);
  int collected = 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(&p.block); ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetObject(&p.block, i);
    int n = 0;
    if (CC5SpecObject::CollectParameters(o, &n) != 1) {
      EXPECT_EQ(n, -1);
      continue;
    }
    for (int k = 0; k < n; ++k, ++collected) {
      char* name = nullptr;
      int kind = -1, count = -1;
      void* values = nullptr;
      CC5SpecObject::GetParameter(o, k, &name, &kind, &count, &values);
      EXPECT_EQ(count > 0, values != nullptr);
      if (kind == 2 && values != nullptr) {
        for (int v = 0; v < count; ++v) std::free(static_cast<char**>(values)[v]);
      }
      std::free(values);
      std::free(name);
    }
  }
  EXPECT_EQ(CC5SpecObject::GetParameter(nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
  RecordProperty("parameters", collected);
}

// Referrers are listed once per link in the order the links were set; setting
// a link again takes the object's first entry off the old target and appends
// it to the new one, so a pass that relinks every object keeps their order.
// Links taken off in any order, with objects listed more than once, leave the
// list a plain vector with its first matching entry erased would leave.
TEST(CC5SpecBlockTest, ReferrersMatchAPlainListUnderAnyRemovalOrder) {
  std::vector<std::unique_ptr<CC5SpecObject>> objects;
  for (int i = 0; i < 40; ++i) objects.push_back(std::make_unique<CC5SpecObject>(nullptr, 0, 0));
  CC5SpecReferrers list;
  std::vector<CC5SpecObject*> model;
  std::uint32_t seed = 12345;
  auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 8) & 0xFFFF; };
  for (int step = 0; step < 20000; ++step) {
    CC5SpecObject* o = objects[next() % objects.size()].get();
    const unsigned what = next() % 8;
    if (what < 4 || model.size() < 10) {
      list.Append(o);
      model.push_back(o);
    } else if (what < 7) {
      auto it = std::find(model.begin(), model.end(), o);
      const bool listed = it != model.end();
      if (listed) model.erase(it);
      ASSERT_EQ(list.RemoveFirst(o), listed) << step;
    } else {
      ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << step;
      const int i = static_cast<int>(next() % (model.size() + 1));
      ASSERT_EQ(list.GetAt(i, nullptr), i < static_cast<int>(model.size()) ? model[static_cast<std::size_t>(i)] : nullptr) << step;
    }
  }
  ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
  for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list.GetAt(static_cast<int>(i), nullptr), model[i]);
  // A long list emptied from the back, then from the front again.
  CC5SpecReferrers longList;
  for (int round = 0; round < 2; ++round) {
    for (auto& o : objects) longList.Append(o.get());
    for (auto& o : objects) longList.Append(o.get());
    for (std::size_t k = objects.size(); k-- > 0;) EXPECT_TRUE(longList.RemoveFirst(objects[k].get()));
    ASSERT_EQ(longList.Count(), static_cast<int>(objects.size()));
    for (std::size_t k = 0; k < objects.size(); ++k) EXPECT_EQ(longList.GetAt(static_cast<int>(k), nullptr), objects[k].get());
    for (auto& o : objects) EXPECT_TRUE(longList.RemoveFirst(o.get()));
    EXPECT_EQ(longList.Count(), 0);
    EXPECT_FALSE(longList.RemoveFirst(objects[0].get()));
  }
}

// Link records the parse leaves in the block's arena are never freed by the
// object, whichever record replaces them; heap records set over them are.
TEST(CC5SpecBlockTest, ArenaLinkRecordsStayWithTheArena) {
  CC5SpecArena arena;
  auto* inArena = ::new (arena.Allocate(sizeof(CUtByteBlock))) CUtByteBlock();
  auto* other = ::new (arena.Allocate(sizeof(CUtByteBlock))) CUtByteBlock();
  using Setter = void (*)(CC5SpecObject*, CUtByteBlock*, bool);
  using Getter = CUtByteBlock* (*)(const CC5SpecObject*);
  const struct {
    Setter set;
    Getter get;
  } links[] = {{&CC5SpecObject::SetExternalLink, &CC5SpecObject::GetExternalLink},
               {&CC5SpecObject::SetSecondaryLink, &CC5SpecObject::GetSecondaryLink}};
  for (const auto& link : links) {
    CC5SpecObject o(nullptr, 0, 0);
    link.set(&o, inArena, true);
    link.set(&o, inArena, true);
    link.set(&o, other, true);
    EXPECT_EQ(link.get(&o), other);
    auto* heap = new CUtByteBlock();
    link.set(&o, heap, false);
    EXPECT_EQ(link.get(&o), heap);
    link.set(&o, inArena, true);
    link.set(&o, nullptr, false);
    link.set(&o, new CUtByteBlock(), false);
    link.set(&o, inArena, true);
    link.set(nullptr, other, true);
  }
}

TEST(CC5SpecBlockTest, ReferrersKeepTheOrderOfTheLinks) {
  CC5SpecObject t(nullptr, 0, 0), u(nullptr, 0, 0);
  std::vector<std::unique_ptr<CC5SpecObject>> objects;
  for (int i = 0; i < 300; ++i) objects.push_back(std::make_unique<CC5SpecObject>(nullptr, 0, 0));
  auto order = [](const CC5SpecObject* target) {
    std::vector<const CC5SpecObject*> out;
    const CC5SpecReferrers* list = CC5SpecObject::GetReferrers(target);
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetAt(i, nullptr));
    return out;
  };
  for (auto& o : objects) CC5SpecObject::SetTypeObject(o.get(), &t);
  // The parse's second pass: every object set to the same type again, in order.
  for (auto& o : objects) CC5SpecObject::SetTypeObject(o.get(), &t);
  std::vector<const CC5SpecObject*> expected;
  for (auto& o : objects) expected.push_back(o.get());
  EXPECT_EQ(order(&t), expected);
  // One object moved to another target, one set again: out of the middle, to the end.
  CC5SpecObject::SetTypeObject(objects[5].get(), &u);
  CC5SpecObject::SetTypeObject(objects[7].get(), &t);
  expected.erase(expected.begin() + 7);
  expected.erase(expected.begin() + 5);
  expected.push_back(objects[7].get());
  EXPECT_EQ(order(&t), expected);
  EXPECT_EQ(order(&u), std::vector<const CC5SpecObject*>{objects[5].get()});
  EXPECT_EQ(CC5SpecObject::GetReferrers(&t)->GetAt(-1, &u), &u);
  EXPECT_EQ(CC5SpecObject::GetReferrers(&t)->GetAt(299, &u), &u);
  // A type link and a reference to the same target list the object twice.
  CC5SpecObject::SetReference(objects[5].get(), &u);
  EXPECT_EQ(CC5SpecObject::GetReferrers(&u)->Count(), 2);
}
