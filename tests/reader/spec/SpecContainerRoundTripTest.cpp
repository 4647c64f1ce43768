// The material and selection-set containers our writer writes for a part
// (with a named view beside them), and the product container of a product
// without components, parse back with the objects and names that were written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "catv5/CK7RDocuments.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "tests/SessionSupport.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "tests/reader/spec/SpecTestSupport.h"
#include "tests/TestSupport.h"

using namespace spec_test;

namespace {

// The object names and the string values of every attribute of a parsed container.
struct ParsedTexts {
  // The data moves into the struct before its address is taken, so the pointer given to the block
  // refers to memory that lives as long as the struct. The block also receives the address of the
  // context member.
  ParsedTexts(Bytes data, int kind) : bytes(std::move(data)), block(&context, nullptr, 0) {
    const unsigned char* p = bytes.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kind);
    // A parse that throws leaves result at 0 and puts the exception's text in message; without one
    // the message is "no exception". The loops below then collect from whatever objects the block
    // holds.
    message = ThrownMessage([&] { result = CC5SpecBlock::Parse(&block); });
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(&block, i);
      if (const char* name = CC5SpecObject::GetName(o)) texts.insert(name);
      for (int a = 0; a < CC5SpecObject::GetAttributeCount(o); ++a) {
        const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::GetAttribute(o, a));
        // This check has to come before the cast further down, which is valid only for a string
        // value.
        if (CC5SpecVal::GetKind(v) != kCC5SpecValString) continue;
        for (int k = 0; k < v->GetCount(); ++k) {
          const char* text = CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), k);
          if (text != nullptr) texts.insert(text);
        }
      }
    }
  }
  // Members are built in the order of declaration. The context must stay above the block, whose
  // constructor takes its address, and the bytes above both so that the block is destroyed before
  // the data it was attached to.
  Bytes bytes;
  V5FileContext context;
  CC5SpecBlock block;
  int result = 0;
  std::string message;
  // A set keeps a repeated text once, so a count of 1 in the tests means "present", not "written
  // exactly once".
  std::set<std::string> texts;
};


class SpecContainerRoundTripTest : public test::SessionTest {};

}  // namespace

TEST_F(SpecContainerRoundTripTest, MaterialAndSelectionSetContainers) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    // The release index is part of the file name, so each pass of the loop writes and reads its
    // own file.
    const std::string path = out.File("c" + std::to_string(release) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    auto* main = new K7RBodyProp;
    main->material = new K7RMaterial;
    main->material->name = test::MallocCopy("Steel_Sp3");
    options.defaultBodyProp = main;
    CK7RCATPart* handle = nullptr;
    // The handle is null until this call fills it, so the test stops here on failure instead of
    // calling through a null handle.
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    EXPECT_GT(handle->CreateSelectionSet("Set_Sp3"), 0);
    // The view's name is not looked up afterwards. The view is there so that the file holds view
    // data beside the two containers under test.
    K7RPartNamedView view;
    view.name = test::MallocCopy("View_Sp3");
    view.focus = 100.0;
    view.param = 0.5;
    view.sight[2] = -1.0;
    view.zenith[1] = 1.0;
    EXPECT_EQ(handle->CreateNamedView(&view), 0);
    // The calls report success differently: 0 for creating the part and the view, a positive
    // number for the selection set, 1 for closing. The streams are read only after the close.
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);
    auto streams = ReadStreams(path);
    const struct {
      const char* container;
      int kind;
      const char* text;
    } rows[] = {
        {"CATMaterialCont", kCC5MaterialContainer, "Steel_Sp3"},
        {"CATSelSetsCont", kCC5SelectionSetContainer, "Set_Sp3"},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.container);
      // The stream's presence must be checked first, because indexing the map with a missing name
      // would add an empty stream and hide the real cause.
      ASSERT_EQ(streams.count(r.container), 1u);
      ParsedTexts p(streams[r.container], r.kind);
      EXPECT_EQ(p.message, "no exception");
      EXPECT_EQ(p.result, 1);
      EXPECT_GT(CC5SpecBlock::GetObjectCount(&p.block), 0);
      EXPECT_EQ(p.texts.count(r.text), 1u);
    }
  }
}

TEST_F(SpecContainerRoundTripTest, ProductContainerWithoutComponents) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
    const std::string path = out.File("Assembly" + std::to_string(release) + ".CATProduct");
    // The release is chosen when the product is initialised, before the file is created. The id
    // that creation returns is what closes the file.
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(release)), 0);
    const int id = module->CreateV5File(const_cast<char*>(path.c_str()), false);
    ASSERT_GT(id, 0);
    ASSERT_EQ(module->CloseV5File(id), 1);
    auto streams = ReadStreams(path);
    ASSERT_EQ(streams.count("CATProdCont"), 1u);
    ParsedTexts p(streams["CATProdCont"], kCC5ProductContainer);
    EXPECT_EQ(p.message, "no exception");
    ASSERT_EQ(p.result, 1);
    const CC5SpecObject* root = CC5SpecBlock::GetRoot(&p.block);
    // Family 10 with code 2 is the type the catalogue tables name ASMPRODUCT.
    EXPECT_TRUE(CC5SpecObject::IsOfType(root, 10, 2));
    // No name is passed to the writer here. The root takes the file name without its folder and
    // extension, so Assembly10.CATProduct gives "Assembly10".
    EXPECT_STREQ(CC5SpecObject::GetName(root), ("Assembly" + std::to_string(release)).c_str());
  }
}
