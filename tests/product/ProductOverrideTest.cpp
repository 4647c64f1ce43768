// Component and product display overrides, product properties and instance
// names: the once-rules, the codes and the trace lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"
#include "tests/TestSupport.h"

namespace {


// Checks which values and indexes the override setters of a product accept, what each call returns
// and traces, and what the save turns the stored overrides into. The fixture's tests build a
// product in memory through Start and read its member containers directly, with components counted
// from 1 and key 0 holding the root product's overrides. ProductOverrideFiles goes the long way
// instead: it drives the session module, closes the file and searches the bytes of the stream read
// back. SaveStepsWriteTheOverrides covers the ground between the two by running the save steps one
// by one in their required order.
class ProductOverrideTest : public test::SessionTest {
protected:
  // A product of release index r with a CATPart (1) and a CGR (2) component.
  void Start(int r = 11, bool scenes = false) {
    // Assigning here destroys a product left from an earlier Start, so records and once-rules
    // begin afresh.
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), scenes,
                                              false, nullptr, false);
    // The returned numbers are the component indexes the tests pass to the setters. A failed
    // ASSERT leaves Start alone, not the test that called it, so the test body still runs on after
    // it.
    ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\Part1.CATPart", nullptr, 0), 1);
    ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\mesh.cgr", nullptr, 0), 2);
  }
  // The key is the component index, or 0 for the root. With at() a missing record throws and fails
  // the test, where a subscript would insert an empty entry and then dereference it.
  const ComponentOverrideRecord& Record(int k) { return *product->m_componentOverrides.at(k); }

  std::unique_ptr<CCatV5Product> product;
};

}  // namespace

// Values are checked before anything is traced; an index outside 1..count is
// refused with its Return line; a field set twice is refused without one.
TEST_F(ProductOverrideTest, ColourAndTransparencyCodes) {
  Start();
  // Capturing begins after Start, so the texts compared below hold the setter calls and nothing
  // from the linking.
  test::TraceCapture trace(out.File("trace.log"));
  // Component 1 exists, so the value alone causes these refusals: 256 is one above the highest
  // accepted part of a colour and -1 is one below the lowest. Colour and transparency have
  // different codes, -5008 and -8000.
  EXPECT_EQ(product->SetComponentColor(1, K7RColor{0, 0, 256}), -5008);
  EXPECT_EQ(product->SetComponentColor(1, K7RColor{-1, 0, 0}), -5008);
  EXPECT_EQ(product->SetComponentTransparency(1, 256), -8000);
  EXPECT_EQ(product->SetComponentTransparency(1, -1), -8000);
  // Take also empties the capture: the exact comparisons further down each see just the calls made
  // since the previous Take.
  EXPECT_EQ(trace.Take(), "");
  // A refused value must not leave a record behind, not even one filled with defaults.
  EXPECT_TRUE(product->m_componentOverrides.empty());

  // Key 0 does exist for the root's overrides, but this setter does not reach it; the root is set
  // through SetProductDisplayProperties.
  EXPECT_EQ(product->SetComponentColor(0, K7RColor{1, 2, 3}), -1);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentColor\nComponentId: 0\nColor: 1 2 3\nReturn: -1\n");
  // With two components, 3 is the first index past the end.
  EXPECT_EQ(product->SetComponentColor(3, K7RColor{1, 2, 3}), -1);
  trace.Take();

  EXPECT_EQ(product->SetComponentColor(2, K7RColor{10, 20, 30}), 0);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentColor\nComponentId: 2\nColor: 10 20 30\nReturn: 0\n");
  // The new colour is valid, so the refusal comes from the once-rule. The trace stops after the
  // colour line, which tells this case from the bad index above, where a Return line follows the
  // same code -1.
  EXPECT_EQ(product->SetComponentColor(2, K7RColor{40, 50, 60}), -1);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentColor\nComponentId: 2\nColor: 40 50 60\n");
  EXPECT_EQ(Record(2).red, 10);
  EXPECT_EQ(Record(2).blue, 30);
  // Each field has its own once-rule.
  EXPECT_EQ(product->SetComponentTransparency(2, 100), 0);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentTransparency\nComponentId: 2\nTransparency: 100\nReturn: 0\n");
  // The colour set earlier on this component did not block the first transparency, while the
  // second transparency is refused and 100 stays.
  EXPECT_EQ(product->SetComponentTransparency(2, 50), -1);
  EXPECT_EQ(Record(2).transparency, 100);
  EXPECT_EQ(Record(2).componentIndex, 2);
}

// Line type and thickness are stored without a range test, once each.
TEST_F(ProductOverrideTest, LineTypeAndThickness) {
  Start();
  test::TraceCapture trace(out.File("trace.log"));
  EXPECT_EQ(product->SetComponentLineType(1, 99), 0);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentLineType\nComponentId: 1\nLine Type: 99\nReturn: 0\n");
  // The refused 2 is as storable as the 99 before it; what counts is that the line type is no
  // longer unset.
  EXPECT_EQ(product->SetComponentLineType(1, 2), -1);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentLineType\nComponentId: 1\nLine Type: 2\n");
  EXPECT_EQ(product->SetComponentLineThickness(1, 4), 0);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentLineThickness\nComponentId: 1\nLine Thickness: 4\nReturn: 0\n");
  EXPECT_EQ(product->SetComponentLineThickness(1, 5), -1);
  // This call fails for another reason than the one before it: -1 is no component index, whereas
  // component 1 merely has its thickness already.
  EXPECT_EQ(product->SetComponentLineThickness(-1, 5), -1);
  EXPECT_EQ(Record(1).lineType, 99);
  EXPECT_EQ(Record(1).lineThickness, 4);
  // Setting one field creates the whole record, so the fields not yet set can be read: -1 marks a
  // colour that was never given, and visibility starts as 1, shown.
  EXPECT_EQ(Record(1).red, -1);
  EXPECT_EQ(Record(1).visibility, 1);
}

// Showing twice succeeds; once hidden every visibility call is refused.
TEST_F(ProductOverrideTest, VisibilityLocksAfterHide) {
  Start();
  test::TraceCapture trace(out.File("trace.log"));
  // Showing leaves the value at its default of 1, so it does not use up the field. The sequence is
  // 1, 1, then 0 by the hide, after which neither value is taken.
  EXPECT_EQ(product->SetComponentVisibility(1, K7R_SHOW), 0);
  EXPECT_EQ(product->SetComponentVisibility(1, K7R_SHOW), 0);
  trace.Take();
  EXPECT_EQ(product->SetComponentVisibility(1, K7R_HIDE), 0);
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentVisibility\nComponentId: 1\nVisibility: 0\nReturn: 0\n");
  EXPECT_EQ(product->SetComponentVisibility(1, K7R_SHOW), -1);
  EXPECT_EQ(product->SetComponentVisibility(1, K7R_HIDE), -1);
  // The two literals join into one string, because a single Take covers both refused calls.
  // Neither part has a Return line.
  EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentVisibility\nComponentId: 1\nVisibility: 1\n"
                          "CCatV5Module::SetComponentVisibility\nComponentId: 1\nVisibility: 0\n");
  EXPECT_EQ(Record(1).visibility, 0);
  EXPECT_EQ(product->SetComponentVisibility(0, K7R_HIDE), -1);
}

// With scene processing the colour, visibility (as 0 or 1) and transparency
// also reach the component's scene record; line type and thickness do not.
TEST_F(ProductOverrideTest, SceneRecordsGetTheCopies) {
  Start(11, true);
  // There is one entry more than there are components, so a component index serves directly as the
  // subscript: 1 for the part and 2 for the mesh.
  ASSERT_EQ(product->m_sceneComponents.size(), 3u);
  EXPECT_EQ(product->SetComponentColor(1, K7RColor{7, 8, 9}), 0);
  // 5 is neither of the traced values 0 and 1. It shows that the two stores differ: the override
  // record keeps 5 as given, while the scene record gets 1 for anything shown.
  EXPECT_EQ(product->SetComponentVisibility(1, static_cast<K7RVisibility>(5)), 0);
  EXPECT_EQ(product->SetComponentTransparency(1, 20), 0);
  EXPECT_EQ(product->SetComponentLineType(1, 3), 0);
  const SceneComponentRecord& scene = *product->m_sceneComponents[1];
  EXPECT_EQ(scene.red, 7);
  EXPECT_EQ(scene.green, 8);
  EXPECT_EQ(scene.blue, 9);
  EXPECT_EQ(scene.visibility, 1);
  EXPECT_EQ(scene.transparency, 20);
  // The line type 3 was accepted above, yet the scene record still has the unset mark.
  EXPECT_EQ(scene.lineType, -1);
  EXPECT_EQ(Record(1).visibility, 5);
  // The neighbouring component must stay untouched, which shows that the copies go to the right
  // index.
  EXPECT_EQ(product->m_sceneComponents[2]->red, -1);
}

// Product properties: only CGR, IGES and model components, once each, every
// added property named; the copy is the product's own.
TEST_F(ProductOverrideTest, ProductProperties) {
  Start();
  // These three add the remaining kinds, so that each index from 1 to 5 stands for a different
  // file type in the table below.
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\bolt.igs", nullptr, 0), 3);
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\shaft.stp", nullptr, 0), 4);
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\old.model", nullptr, 0), 5);
  K7RFileProperties p;
  p.partNumber = test::MallocCopy("Mesh-01");
  p.revision = test::MallocCopy("");
  p.description = test::MallocCopy("a mesh");
  p.source = K7R_BOUGHT;
  p.addedPropertyCount = 2;
  // The zeroed memory matters: fields not assigned below, such as the first entry's text, are null
  // and not random pointers when the properties are copied.
  p.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(2, sizeof(AddedPropertyEntry)));
  p.addedProperties[0].name = test::MallocCopy("Mass");
  p.addedProperties[0].magnitude = 1;
  p.addedProperties[0].value.realValue = 2.5;
  p.addedProperties[1].name = test::MallocCopy("Supplier");
  p.addedProperties[1].magnitude = 3;
  // Filled in just to show that the copy leaves it out; the stored holder is checked to be null.
  p.materialHolder = new K7RDisplayProp();

  test::TraceCapture trace(out.File("trace.log"));
  struct Case {
    int component;
    int result;
  };
  // The order of the rows counts. 1 (CATPart) and 4 (stp) are of the wrong kind, 0 and 6 lie
  // outside 1..5, 2 (cgr) succeeds once and then fails on the repeat, and 3 (igs) and 5 (model)
  // succeed.
  for (const Case& c : {Case{1, -1}, Case{4, -1}, Case{0, -1}, Case{6, -1}, Case{2, 0}, Case{2, -1}, Case{3, 0},
                        Case{5, 0}}) {
    EXPECT_EQ(product->SetComponentProductProp(c.component, &p), c.result) << c.component;
    // Unlike the colour setter, this one also writes its Return line when it refuses a repeat.
    EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentProductProp\nComponentId: " + std::to_string(c.component) +
                                "\nReturn: " + std::to_string(c.result) + "\n");
  }
  ASSERT_EQ(product->m_componentProductProperties.size(), 3u);
  const K7RFileProperties& stored = *product->m_componentProductProperties.at(2);
  EXPECT_STREQ(stored.partNumber, "Mesh-01");
  // Equal text at a different address: the product holds its own string and does not depend on the
  // caller's.
  EXPECT_NE(stored.partNumber, p.partNumber);
  // An empty string is stored as null, the same as a definition that was never given. The text of
  // an added property goes the other way: null in the source, it is "" in the copy.
  EXPECT_EQ(stored.revision, nullptr);
  EXPECT_EQ(stored.definition, nullptr);
  EXPECT_STREQ(stored.description, "a mesh");
  EXPECT_EQ(stored.source, K7R_BOUGHT);
  ASSERT_EQ(stored.addedPropertyCount, 2);
  EXPECT_STREQ(stored.addedProperties[0].name, "Mass");
  EXPECT_EQ(stored.addedProperties[0].value.realValue, 2.5);
  EXPECT_STREQ(stored.addedProperties[0].value.textValue, "");
  EXPECT_EQ(stored.addedProperties[1].magnitude, 3);
  EXPECT_EQ(stored.materialHolder, nullptr);

  // Null properties, an unnamed added property and a count without entries are refused.
  EXPECT_EQ(product->SetComponentProductProp(2, nullptr), -1);
  K7RFileProperties unnamed;
  unnamed.addedPropertyCount = 1;
  unnamed.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(1, sizeof(AddedPropertyEntry)));
  // A newly linked mesh is used because component 2 already has properties; here the once-rule
  // cannot be what refuses the call.
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\extra.cgr", nullptr, 0), 6);
  EXPECT_EQ(product->SetComponentProductProp(6, &unnamed), -1);
  unnamed.addedProperties[0].name = test::MallocCopy("");
  EXPECT_EQ(product->SetComponentProductProp(6, &unnamed), -1);
  K7RFileProperties missing;
  missing.addedPropertyCount = 3;
  EXPECT_EQ(product->SetComponentProductProp(6, &missing), -1);
  // The count goes back to zero before the object is destroyed, so that it no longer claims three
  // entries it does not have.
  missing.addedPropertyCount = 0;
  // One Take covers every call since the loop, so a single search shows that none of them
  // succeeded.
  EXPECT_EQ(trace.Take().find("Return: 0"), std::string::npos);
  EXPECT_EQ(product->m_componentProductProperties.count(6), 0u);
}

// An instance name is stored once per component; a null name, an index outside
// 1..count and a second name give -5106.
TEST_F(ProductOverrideTest, InstanceNames) {
  Start();
  test::TraceCapture trace(out.File("trace.log"));
  struct Case {
    int component;
    const char* name;
    int result;
  };
  // The null name for component 2 comes before "Mesh" on purpose: a refused call does not use up
  // the component's one name.
  for (const Case& c : {Case{1, "Left", 0}, Case{1, "Right", -5106}, Case{2, nullptr, -5106}, Case{0, "Root", -5106},
                        Case{3, "Beyond", -5106}, Case{2, "Mesh", 0}}) {
    EXPECT_EQ(product->SetComponentInstanceName(c.component, c.name), c.result);
    EXPECT_EQ(trace.Take(), "CCatV5Module::SetComponentInstanceName\nComponentId: " + std::to_string(c.component) +
                                "\nReturn: " + std::to_string(c.result) + "\n");
  }
  EXPECT_EQ(product->m_componentInstanceNames.at(1), "Left");
  EXPECT_EQ(product->m_componentInstanceNames.at(2), "Mesh");
  EXPECT_EQ(product->m_componentInstanceNames.size(), 2u);
}

// The root product's display properties: nothing set and null are refused;
// each field once; values stored before a refusal stay.
TEST_F(ProductOverrideTest, ProductDisplayProperties) {
  Start();
  EXPECT_EQ(product->SetProductDisplayProperties(nullptr), -1);
  // Nothing is set in this object, and the call must fail without creating a record for the root.
  K7RDisplayProp none;
  EXPECT_EQ(product->SetProductDisplayProperties(&none), -1);
  EXPECT_TRUE(product->m_componentOverrides.empty());

  K7RDisplayProp bad;
  bad.red = 300;
  bad.green = 0;
  bad.blue = 0;
  // The colour is range-tested here as in the component setter, with the same code.
  EXPECT_EQ(product->SetProductDisplayProperties(&bad), -5008);

  K7RDisplayProp first;
  first.red = 255;
  first.green = 0;
  first.blue = 0;
  first.lineType = 2;
  // The same 400 would give -8000 through SetComponentTransparency.
  first.transparency = 400;  // no range test here
  first.visibility = 0;
  EXPECT_EQ(product->SetProductDisplayProperties(&first), 0);
  EXPECT_EQ(Record(0).componentIndex, 0);
  EXPECT_EQ(Record(0).red, 255);
  EXPECT_EQ(Record(0).lineType, 2);
  EXPECT_EQ(Record(0).transparency, 400);
  EXPECT_EQ(Record(0).visibility, 0);

  // The thickness is stored before the line type is refused.
  K7RDisplayProp second;
  // The fields are handled one after another without undoing, so a result of -1 does not mean that
  // nothing was stored.
  second.lineThickness = 3;
  second.lineType = 4;
  EXPECT_EQ(product->SetProductDisplayProperties(&second), -1);
  EXPECT_EQ(Record(0).lineThickness, 3);
  EXPECT_EQ(Record(0).lineType, 2);
  K7RDisplayProp colourAgain;
  colourAgain.red = colourAgain.green = colourAgain.blue = 1;
  EXPECT_EQ(product->SetProductDisplayProperties(&colourAgain), -1);
  K7RDisplayProp hideAgain;
  hideAgain.visibility = 0;
  EXPECT_EQ(product->SetProductDisplayProperties(&hideAgain), -1);
}

namespace {

std::string Bytes(const char* hex) {
  std::string bytes;
  // Two digits make one byte, so "8EEF" gives 8E and EF; an odd last digit would be dropped. Zero
  // bytes survive because std::string keeps its length, which the patterns with "00" in them need.
  for (const char* p = hex; p[0] != 0 && p[1] != 0; p += 2) {
    bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
  }
  return bytes;
}

// The bytes of the product's "CATProdCont" stream.
std::string ProductStructureBytes(const std::string& path) {
  std::string bytes;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  // If the file cannot be opened the result stays empty, and the caller asserts on that before it
  // searches.
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int i = 0; i < V5FileStreamCount(&c); ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(i, name, &data, &c);
      if (std::string(name) == "CATProdCont" && data != nullptr && size > 0) {
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
      }
      // Each stream's buffer belongs to the caller and is released in every round, whether its
      // name matched or not; the wanted bytes were copied out before.
      std::free(data);
    }
  }
  V5FileClose(&c);
  return bytes;
}

}  // namespace

// Overrides, an instance name, product properties and instance attributes set
// through the module reach the product structure of the closed file.
TEST(ProductOverrideFiles, OverridesReachTheFile) {
  for (int r : {0, 3, 4, 7, 9, 11, 18}) {
    SCOPED_TRACE(r);
    // Each release gets its own folder, so a file written in an earlier round cannot satisfy the
    // checks.
    test::TempDir dir;
    const std::string folder = dir.File("parts");
    std::filesystem::create_directories(folder);
    const std::string part = folder + "/Part1.CATPart";
    ASSERT_TRUE(test::WriteEmptyPart(r, part));
    const std::string mesh = folder + "/mesh.cgr";
    // The text in this file is no real mesh. Linking it and closing the product succeed all the
    // same, so the test needs no genuine CGR data.
    std::FILE* f = std::fopen(mesh.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a V5 file", f);
    std::fclose(f);

    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(r)), 0);
    std::string path = dir.File("asm.CATProduct");
    const int id = module->CreateV5File(path.data(), false);
    ASSERT_GT(id, 0);
    std::string partPath = part;
    std::string meshPath = mesh;
    ASSERT_EQ(module->AddExistingComponent(partPath.data(), nullptr, 0), 1);
    ASSERT_EQ(module->AddExistingComponent(meshPath.data(), nullptr, 0), 2);
    // The module pointer is cast to the product type, on which the root's display properties are
    // set.
    auto* product = dynamic_cast<CCatV5Product*>(CCatiaV5Session::GetSessionObject());
    ASSERT_NE(product, nullptr);
    K7RDisplayProp display;
    display.lineType = 3;
    display.visibility = 0;
    EXPECT_EQ(product->SetProductDisplayProperties(&display), 0);
    EXPECT_EQ(module->SetComponentColor(1, K7RColor{255, 0, 0}), 0);
    EXPECT_EQ(module->SetComponentTransparency(2, 100), 0);
    EXPECT_EQ(module->SetComponentVisibility(2, K7R_HIDE), 0);
    EXPECT_EQ(module->SetComponentInstanceName(1, "Cube.Left"), 0);
    K7RFileProperties properties;
    properties.partNumber = test::MallocCopy("Mesh-01");
    EXPECT_EQ(module->SetComponentProductProp(2, &properties), 0);
    char weight[] = "_HWQ_PDM_Weight";
    MerolinExtension::SPECAttributeType attribute{};
    attribute.name = weight;
    attribute.value.intValue = 5;
    EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(1, &attribute, nullptr), 0);
    EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(0, &attribute, nullptr), 0);
    // The structure is read after the close because that is when the stored overrides are written
    // out. Success is 1 here, not 0 as with the setters.
    EXPECT_EQ(module->CloseV5File(id), 1);
    CCatiaV5Session::TerminateV5Session();

    const std::string stream = ProductStructureBytes(path);
    ASSERT_FALSE(stream.empty());
    // SaveStepsWriteTheOverrides expects the same hex strings in memory; here they are searched as
    // bytes. A hit proves that the value is present, not which object holds it.
    EXPECT_NE(stream.find(Bytes("8EEF843BFFFFFF0003FF08")), std::string::npos) << "root";
    EXPECT_NE(stream.find(Bytes("8EEF843BFF000000FFFF01")), std::string::npos) << "component 1";
    EXPECT_NE(stream.find(Bytes("8EEF843BFFFFFF9BFFFF02")), std::string::npos) << "component 2";
    // The root and component 2 are both hidden and share this pattern, so one match does not tell
    // them apart.
    EXPECT_NE(stream.find(Bytes("8EEA84EFFF00")), std::string::npos) << "hidden";
    EXPECT_NE(stream.find("_HWQ_PDM_Weight"), std::string::npos);
    EXPECT_NE(stream.find("Cube.Left"), std::string::npos);
    EXPECT_NE(stream.find("Mesh-01"), std::string::npos);
  }
}

// The save's override steps: the root's record before the components, each
// component's on its instance object after them; the records are consumed and
// the instance names reach the instances.
TEST_F(ProductOverrideTest, SaveStepsWriteTheOverrides) {
  Start(11);
  // A third component is added so that one can be hidden without any other override.
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\Part2.CATPart", nullptr, 0), 3);
  K7RDisplayProp display;
  display.lineType = 3;
  display.visibility = 0;
  ASSERT_EQ(product->SetProductDisplayProperties(&display), 0);
  ASSERT_EQ(product->SetComponentColor(1, K7RColor{255, 0, 0}), 0);
  ASSERT_EQ(product->SetComponentTransparency(2, 100), 0);
  ASSERT_EQ(product->SetComponentVisibility(2, K7R_HIDE), 0);
  ASSERT_EQ(product->SetComponentVisibility(3, K7R_HIDE), 0);
  ASSERT_EQ(product->SetComponentInstanceName(1, "Cube.Left"), 0);

  CProductSPEC& spec = *product->m_productStructure;
  // These three steps come first and in this order, since the override step needs the root object
  // to exist and the test finds it as the second object, m_objects[1].
  ASSERT_EQ(spec.WriteCatalogManager(), 0);
  ASSERT_EQ(spec.WriteRootProduct(nullptr, {}), 0);
  ASSERT_EQ(spec.WriteRepresentationBag(), 0);
  // Counted before the override step, so the values it appends can be found behind the ones
  // already there.
  const std::size_t rootProperties = spec.m_objects[1]->Properties.size();
  ASSERT_EQ(product->WriteProductDisplayOverride(), 0);
  // The component objects must exist before their overrides can be placed on them, so the
  // component step runs last.
  ASSERT_EQ(product->AddComponentObjects(), 0);
  ASSERT_EQ(spec.WriteComponentLinks(), 0);
  ASSERT_EQ(product->WriteComponentDisplayOverrides(), 0);

  const auto& root = spec.m_objects[1]->Properties;
  ASSERT_EQ(root.size(), rootProperties + 2);
  EXPECT_EQ(root[rootProperties].Value, "8EEF843BFFFFFF0003FF08");
  EXPECT_EQ(root[rootProperties + 1].Value, "8EEA84EFFF00");
  ASSERT_EQ(spec.m_componentObjectIndexes.size(), 3u);
  // The list counts from 0 although components count from 1: entry 0 belongs to component 1. What
  // it holds is a position in m_objects.
  const auto& part = spec.m_objects[static_cast<std::size_t>(spec.m_componentObjectIndexes[0])]->Properties;
  EXPECT_EQ(part[0].Value, "8EEF843BFF000000FFFF01");
  // Component 1 got a colour but was not hidden, so its value differs from the hidden one in a
  // single digit.
  EXPECT_EQ(part[1].Value, "8EEA84E7FF00");
  const auto& mesh = spec.m_objects[static_cast<std::size_t>(spec.m_componentObjectIndexes[1])]->Properties;
  EXPECT_EQ(mesh[0].Value, "8EEF843BFFFFFF9BFFFF02");
  EXPECT_EQ(mesh[1].Value, "8EEA84EFFF00");
  // Hidden only: the assembly value stays the default.
  const auto& second = spec.m_objects[static_cast<std::size_t>(spec.m_componentObjectIndexes[2])]->Properties;
  EXPECT_EQ(second[0].Value, "8EEF843BFFFFFFFF010200");
  EXPECT_EQ(second[1].Value, "8EEA84EFFF00");

  // Without this flag the test would pass silently if no instance name had been written, since the
  // check inside the loop would not run.
  bool named = false;
  for (const SpecAttributeRecord& a :
       spec.m_objects[static_cast<std::size_t>(spec.m_componentObjectIndexes[0])]->Header->Attributes) {
    // The name is optional, as an attribute can refer to its name by id; value_or lets those
    // entries pass by as not matching.
    if (a.Name.value_or("") == "_InstanceName") {
      named = true;
      // The attribute does not contain the text itself but the encoded id under which the name was
      // registered, followed by "FE".
      EXPECT_EQ(a.Value, product->EncodeLengthHex(product->FindProductStructureName("Cube.Left")) + "FE");
    }
  }
  EXPECT_TRUE(named);
  EXPECT_TRUE(product->m_componentOverrides.empty());
  EXPECT_TRUE(product->m_componentInstanceNames.empty());
}

// A material in the root's display properties goes to the product's material
// store: the release rule first applies, then a second material is refused.
TEST_F(ProductOverrideTest, ProductDisplayMaterial) {
  Start(0);
  K7RMaterial orthotropic;
  orthotropic.analysis = new K7ROrthotropicMaterial2D();
  K7RDisplayProp withOrthotropic;
  withOrthotropic.material = &orthotropic;
  // The line type rides along to show that a refused material does not undo the other fields of
  // the same call: it is still found in the record.
  withOrthotropic.lineType = 2;
  EXPECT_EQ(product->SetProductDisplayProperties(&withOrthotropic), -6101);
  EXPECT_FALSE(product->HasProductMaterial());
  EXPECT_EQ(Record(0).lineType, 2);

  K7RMaterial isotropic;
  isotropic.analysis = new K7RIsotropicMaterial();
  K7RDisplayProp withIsotropic;
  withIsotropic.material = &isotropic;
  // A material alone counts as something set, and the refused orthotropic one has not taken the
  // place. The same call again fails because the product now has its material.
  EXPECT_EQ(product->SetProductDisplayProperties(&withIsotropic), 0);
  EXPECT_TRUE(product->HasProductMaterial());
  EXPECT_EQ(product->SetProductDisplayProperties(&withIsotropic), -1);
}
