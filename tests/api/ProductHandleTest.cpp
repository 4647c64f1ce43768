// The product handle: its own argument checks with their codes and journal
// records, forwarding to its own product, and the slots whose writers come later.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/catv5.h"
#include "product/CatV5Product.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"

namespace {

// Makes the copy with malloc, with one byte more than strlen for the terminating zero, so "Count"
// takes 6 bytes. The tests never free these copies themselves.
char* HostText(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// A file that can't be opened gives an empty string, so a later search for a journal tag fails its
// check instead of stopping here. Binary mode keeps the bytes as written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Open fills handle, inside and product, which all lead to the same product. Closing resets only
// handle, so inside and product must not be used after a close.
class ProductHandleTest : public test::SessionTest {
protected:
  // A test that closes the product itself must set handle to null, or it would be closed a second
  // time here. The close comes before the base teardown because it still goes through module.
  void TearDown() override {
    if (handle != nullptr) module->CloseV5CATProduct(handle);
    test::SessionTest::TearDown();
  }
  // A product handle of the release with its journal open.
  void Open(K7RV5Rx release) {
    K7RProdOpt options;
    path = out.File("handle.CATProduct");
    // outputPath gets a pointer into the string's own buffer. As path is a fixture member, that
    // buffer outlives this call; it must not be reassigned while the pointer is in use.
    options.outputPath = path.data();
    options.release = release;
    ASSERT_EQ(module->CreateV5CATProduct(&options, handle), 0);
    // The cast is unchecked and relies on the module having created a CK7RCATProductInside; it
    // gives the tests access to m_product.
    inside = static_cast<CK7RCATProductInside*>(handle);
    product = inside->m_product;
    ASSERT_NE(product, nullptr);
    journal = out.File("handle.xml");
    // Opened on the product before the test makes any call on the handle, so that refusals from
    // the first one on can be recorded.
    ASSERT_EQ(product->OpenJournal(product, journal.c_str(), nullptr), 0);
  }
  // Closes the product and gives the journal's text.
  std::string CloseAndReadJournal() {
    EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
    handle = nullptr;
    return ReadFile(journal);
  }

  std::string path;
  std::string journal;
  CK7RCATProduct* handle = nullptr;
  CK7RCATProductInside* inside = nullptr;
  CCatV5Product* product = nullptr;
};

// The handle's own range checks, each refusal journalled with its code.
TEST_F(ProductHandleTest, RangeChecks) {
  Open(K7R_V5R21);
  // The limits are tried just outside the range: line types 0 and 8, thicknesses 0 and 56. No
  // component has been added, so id 1 names nothing and the codes must come from the argument
  // checks. The parent is checked before the path: a null path with parent -1 gives -5104, and
  // with parent 0 gives -5002.
  const struct {
    const char* what;
    int code;
    int (*call)(CK7RCATProduct&);
  } rows[] = {
      {"line type 0", -8002, [](CK7RCATProduct& h) { return h.SetComponentLineType(1, 0); }},
      {"line type 8", -8002, [](CK7RCATProduct& h) { return h.SetComponentLineType(1, 8); }},
      {"thickness 0", -8003, [](CK7RCATProduct& h) { return h.SetComponentLineThickness(1, 0); }},
      {"thickness 56", -8003, [](CK7RCATProduct& h) { return h.SetComponentLineThickness(1, 56); }},
      {"sub line type 0", -8002, [](CK7RCATProduct& h) { return h.SetSubCompLineType(1, 1, 0); }},
      {"sub thickness 56", -8003, [](CK7RCATProduct& h) { return h.SetSubCompLineThickness(1, 1, 56); }},
      {"sub transparency 256", -8000, [](CK7RCATProduct& h) { return h.SetSubCompTransparency(1, 1, 256); }},
      {"sub transparency -2", -8000, [](CK7RCATProduct& h) { return h.SetSubCompTransparency(1, 1, -2); }},
      {"sub colour partly unset", -5008,
       [](CK7RCATProduct& h) { return h.SetSubCompColor(1, 1, K7RColor{-1, 20, 30}); }},
      {"sub colour 256", -5008, [](CK7RCATProduct& h) { return h.SetSubCompColor(1, 1, K7RColor{256, 0, 0}); }},
      {"negative parent", -5104, [](CK7RCATProduct& h) { return h.AddExistingComponent(nullptr, nullptr, -1); }},
      {"null path", -5002, [](CK7RCATProduct& h) { return h.AddExistingComponent(nullptr, nullptr, 0); }},
      {"instance name null", -5107, [](CK7RCATProduct& h) { return h.SetComponentInstanceName(1, nullptr); }},
      {"instance name empty", -5107, [](CK7RCATProduct& h) { return h.SetComponentInstanceName(1, ""); }},
      {"null transformation", -6204,
       [](CK7RCATProduct& h) { return h.SetSubCompTransformationMatrix(1, 1, nullptr); }},
  };
  for (const auto& row : rows) EXPECT_EQ(row.call(*handle), row.code) << row.what;
  // A writable array, as the path parameter takes no string literal. A path that names no file has
  // its own code, -5102, apart from the -5002 for a null path.
  char missing[] = "/no/such/folder/Part.CATPart";
  EXPECT_EQ(handle->AddExistingComponent(missing, nullptr, 0), -5102);
  // -1 values of the sub-component forms are no override: they reach the product.
  EXPECT_NE(handle->SetSubCompLineType(1, 1, -1), -8002);
  EXPECT_NE(handle->SetSubCompLineThickness(1, 1, -1), -8003);
  // Only a colour with all three values at -1 passes as no override; {-1, 20, 30} above is
  // refused. The check excludes the handle's code and leaves the product's own answer open.
  EXPECT_NE(handle->SetSubCompColor(1, 1, K7RColor{-1, -1, -1}), -5008);

  const std::string text = CloseAndReadJournal();
  // The search runs over the whole text, so it shows that a code was recorded, not which call
  // recorded it.
  for (const char* tag : {"SetComponentLineType", "-8002", "-8003", "-8000", "-5008", "-5104", "-5002", "-5102"}) {
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  }
}

// A component added and overridden through the handle lands in its own
// product, which closes into a file the reader reads.
TEST_F(ProductHandleTest, ForwardsToItsProduct) {
  const std::string part = out.File("Part1.CATPart");
  // The fixture's session is ended before the part is written and a new one started after it. The
  // old module pointer belongs to the ended session, so it is fetched again before Open uses it.
  CCatiaV5Session::TerminateV5Session();
  ASSERT_TRUE(test::WriteEmptyPart(11, part));
  CCatiaV5Session::InitializeV5Session();
  module = CCatiaV5Session::GetSessionObject();
  Open(K7R_V5R21);
  std::string partPath = part;
  EXPECT_EQ(handle->AddExistingComponent(partPath.data(), nullptr, 0), 1);
  EXPECT_EQ(product->ComponentCount(), 1);
  EXPECT_EQ(handle->SetComponentInstanceName(1, "Left"), 0);
  EXPECT_EQ(handle->SetComponentLineType(1, 3), 0);
  // A second line type for the same component is refused by the product.
  EXPECT_EQ(handle->SetComponentLineType(1, 4), -1);

  K7RParameterSet set;
  K7RParameter parameter;
  parameter.name = HostText("Count");
  parameter.value.count = 1;
  parameter.value.intValues = static_cast<int*>(std::malloc(sizeof(int)));
  parameter.value.intValues[0] = 3;
  parameter.currentValue = 1;
  set.parameters = &parameter;
  set.count = 1;
  EXPECT_EQ(handle->SetParameterDetails(set), 0);
  // The same valid set is refused the second time, because a product takes its parameters once.
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);
  // parameter is declared after set and so destroyed first; clearing the pointer keeps set from
  // referring to a dead stack object.
  set.parameters = nullptr;
  set.count = 0;

  // The product must be closed before the reader opens the file at path.
  EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
  handle = nullptr;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  bool parameters = false;
  for (int i = 0; i < V5FileStreamCount(&c); ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    const int size = V5FileReadStream(i, name, &data, &c);
    EXPECT_GE(size, 0) << name;
    if (std::string(name) == "CATProdCont" && data != nullptr) {
      // The stream is searched by its size, not as a C string, so zero bytes ahead of the name
      // don't cut the search short.
      parameters = std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)).find("Count") !=
                   std::string::npos;
    }
    std::free(data);
  }
  V5FileClose(&c);
  EXPECT_TRUE(parameters);
}

// Parameters: once, named, and only for a product.
TEST_F(ProductHandleTest, ParameterDetails) {
  Open(K7R_V5R19);
  K7RParameterSet set;
  K7RParameter parameter;
  set.parameters = &parameter;
  set.count = 1;
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);  // no name
  parameter.name = HostText("");
  EXPECT_EQ(handle->SetParameterDetails(set), -13000);
  // Neither refused set may mark the product as having parameters.
  EXPECT_EQ(product->m_hasParameters, 0);
  set.parameters = nullptr;
  set.count = 0;
}

// The slots whose writers come later answer -1 and record nothing; the
// sub-component arrays are freed and their pointers cleared.
TEST_F(ProductHandleTest, LaterSlotsAndFreeing) {
  Open(K7R_V5R21);
  // Null annotations get their kinds' intake codes from the product.
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwDatumTarget*>(nullptr)), -5089);
  // The cast selects the overload, since a bare nullptr would fit several pointer types.
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwDatumElement*>(nullptr)), -5098);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)), -5095);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwGeometricalTolerance*>(nullptr)), -5090);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)), -5086);
  EXPECT_EQ(handle->SetAnnotation(static_cast<K7RDrwText*>(nullptr)), -5078);
  EXPECT_EQ(product->m_hasAnnotations, 0);

  // Each name and each array is a separate malloc block; the count of 2 passed below covers the
  // names as well as the arrays.
  char** names = static_cast<char**>(std::malloc(2 * sizeof(char*)));
  names[0] = HostText("a");
  names[1] = HostText("b");
  int* ids = static_cast<int*>(std::malloc(2 * sizeof(int)));
  int* levels = static_cast<int*>(std::malloc(2 * sizeof(int)));
  // Takes the addresses of the pointers so that it can clear the caller's own variables.
  EXPECT_EQ(handle->FreeSubCompData(2, &names, &ids, &levels), 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(levels, nullptr);
  // With a count of 0, null addresses are accepted too.
  EXPECT_EQ(handle->FreeSubCompData(0, nullptr, nullptr, nullptr), 0);

  EXPECT_EQ(inside->AddInstanceSpecAttribute(0, nullptr), -11001);
}

}  // namespace
