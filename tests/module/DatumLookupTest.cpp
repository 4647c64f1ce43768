// The datum-element lookup by label, in the module's form on the work part and
// in the part handle's form on its own document.
#include <gtest/gtest.h>

#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "tests/SessionSupport.h"

namespace {

class DatumLookupTest : public test::SessionTest {
 protected:
  void TearDown() override {
    if (handle != nullptr) module->CloseV5CATPart(handle);
    test::SessionTest::TearDown();
  }

  // Two datum elements as the annotation writer registers them.
  static void Register(CCatiaV5File* part) {
    part->m_datumLabelMap.emplace("A", 3);
    part->m_datumLabelMap.emplace("B", 5);
  }

  CK7RCATPart* handle = nullptr;
};

struct LookupCase {
  const char* label;
  int expected;
};

// Exact byte comparison; a null label is refused like an unknown one.
const LookupCase kLookups[] = {{"A", 3}, {"B", 5}, {"C", -5100}, {"a", -5100}, {"A ", -5100}, {"", -5100},
                               {nullptr, -5100}};

TEST_F(DatumLookupTest, ModuleFormOnAPartRemembersTheEntryFound) {
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  std::string path = out.File("d.CATPart");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  CCatiaV5File* part = WorkPartDocument();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(module->GetDatumElementID(nullptr), -5100);
  Register(part);
  for (const LookupCase& c : kLookups) {
    std::string label = c.label != nullptr ? c.label : "";
    EXPECT_EQ(module->GetDatumElementID(c.label != nullptr ? label.data() : nullptr), c.expected)
        << (c.label != nullptr ? c.label : "null");
  }
  char b[] = "B";
  char unknown[] = "Z";
  EXPECT_EQ(module->GetDatumElementID(b), 5);
  EXPECT_EQ(module->GetDatumElementID(unknown), -5100);
  // A failed lookup leaves the entry found before.
  EXPECT_EQ(part->m_foundDatumLabel, "B");
  EXPECT_EQ(part->m_foundDatumNumber, 5);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

TEST_F(DatumLookupTest, HandleFormOnItsOwnPart) {
  K7RPartOpt options;
  std::string path = out.File("h.CATPart");
  options.outputPath = path.data();
  options.release = K7R_V5R20;
  options.defaultBodyProp = new K7RBodyProp();
  options.defaultBodyProp->bodyType = 2;
  ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
  CCatiaV5File* part = static_cast<CK7RCATPartInside*>(handle)->m_document;
  Register(part);
  for (const LookupCase& c : kLookups) {
    std::string label = c.label != nullptr ? c.label : "";
    EXPECT_EQ(handle->GetDatumElementID(c.label != nullptr ? label.data() : nullptr), c.expected)
        << (c.label != nullptr ? c.label : "null");
  }
  char a[] = "A";
  EXPECT_EQ(handle->GetDatumElementID(a), 3);
  EXPECT_EQ(part->m_foundDatumLabel, "A");
  EXPECT_EQ(part->m_foundDatumNumber, 3);
}

// A work part that is not a CATPart answers -1, whatever the label.
TEST_F(DatumLookupTest, OtherWorkPartsAnswerMinusOne) {
  char a[] = "A";
  EXPECT_EQ(module->GetDatumElementID(a), -1);  // no document yet
  ASSERT_EQ(module->InitializeCATProduct(K7R_V5R20), 0);
  std::string product = out.File("p.CATProduct");
  ASSERT_GT(module->CreateV5File(product.data(), false), 0);
  Register(WorkPartDocument());
  EXPECT_EQ(module->GetDatumElementID(a), -1);
  EXPECT_EQ(module->GetDatumElementID(nullptr), -1);
  WorkPartDocument()->m_datumLabelMap.clear();
  EXPECT_EQ(module->CloseV5File(0), 1);

  ASSERT_EQ(module->InitializeCATCGR(static_cast<K7RV5Rx>(4), false), 0);
  std::string cgr = out.File("c.cgr");
  ASSERT_GT(module->CreateV5File(cgr.data(), false), 0);
  Register(WorkPartDocument());
  EXPECT_EQ(module->GetDatumElementID(a), -1);
  EXPECT_EQ(CCatiaV5File::GetDatumElementIDIn(nullptr, a), -1);
}

}  // namespace
