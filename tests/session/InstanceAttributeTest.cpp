/*
 * Checks how instance attributes are added to a product, first through the work part and then
 * through a product handle. AddInstanceSpecAttribute works on the handle it is given and on the
 * session's current document when the handle is null, so the first two tests depend on session
 * state while the third opens no session. Accepted attributes land in the product's
 * m_instanceAttributes, which the tests read back.
 */
#include <gtest/gtest.h>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CatiaV5Session.h"
#include "catv5/MerolinExtension.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "tests/TestSupport.h"

namespace {

MerolinExtension::SPECAttributeType Attribute(const char* name, int level = 0) {
  MerolinExtension::SPECAttributeType attribute{};
  attribute.name = const_cast<char*>(name);
  attribute.kind = 0;
  attribute.level = level;
  attribute.value.intValue = 42;
  return attribute;
}

}  // namespace

TEST(InstanceAttributeTest, WorkPartMustBeAProduct) {
  auto attribute = Attribute("_HWQ_PDM_Weight");
  EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(0, &attribute, nullptr), -6204);
  CCatiaV5Session::InitializeV5Session();
  // A fresh session's current document is the session document, which is no product, so the result
  // is the same as without a session.
  EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(0, &attribute, nullptr), -6204);
  CCatiaV5Session::TerminateV5Session();
}

TEST(InstanceAttributeTest, OnTheWorkPartProduct) {
  test::TempDir dir;
  CCatiaV5Session::InitializeV5Session();
  // SetWorkPart does nothing in the handle style, so the switch back to document 0 at the end
  // needs this flag cleared.
  SessionState().m_handleStyle = false;
  auto* product = new CCatV5Product(dir.File("a.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, true);
  ASSERT_EQ(product->m_errorState, 0);
  ASSERT_EQ(CCatiaV5Session::GetSessionObject(), product);
  EXPECT_EQ(product->m_documentKind, kDocumentKindProduct);
  // The id counter runs on through the process: the product's id is the current one.
  const int productId = SessionState().m_currentDocumentId;
  ASSERT_EQ(FindDocument(productId), product);

  struct Case {
    const char* name;
    int component;
    int level;
    int result;
  };
  // The rows run in order against one product: the second valid _HWQ_PDM_Weight row is refused as
  // a duplicate, with the same -11001 as a bad name. A nonzero level or component gives -11000
  // instead.
  const Case cases[] = {
      {nullptr, 0, 0, -11001},
      {"", 0, 0, -11001},
      {"Weight", 0, 0, -11001},
      {"_HWQ_PDM", 0, 0, -11001},
      {"_HWQ_PDM_Weight", 0, 1, -11000},
      {"_HWQ_PDM_Weight", 1, 0, -11000},
      {"_HWQ_PDM_Weight", 0, 0, 0},
      {"_HWQ_PDM_Weight", 0, 0, -11001},
      {"_HWQ_PDM_Colour", 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto attribute = Attribute(c.name, c.level);
    EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(c.component, &attribute, nullptr), c.result)
        << (c.name ? c.name : "(null)") << " " << c.component << " " << c.level;
  }
  EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(0, nullptr, nullptr), -11001);
  // Just the two accepted rows are stored, both under key 2 and in the order they were added.
  ASSERT_EQ(product->m_instanceAttributes.size(), 1u);
  const auto& stored = product->m_instanceAttributes.at(2);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->name, "_HWQ_PDM_Weight");
  EXPECT_EQ(stored[0]->intValue, 42);
  EXPECT_EQ(stored[1]->name, "_HWQ_PDM_Colour");

  // The product must stop being current and leave the document table before the delete, because
  // TerminateV5Session deletes the documents still listed there.
  CCatiaV5Session::SetWorkPart(0);
  SessionState().m_documents.erase(productId);
  delete product;
  CCatiaV5Session::TerminateV5Session();
}

TEST(InstanceAttributeTest, ThroughAProductHandleDeepCopiesLists) {
  test::TempDir dir;
  auto* handle = new CK7RCATProductInside();
  handle->m_product = new CCatV5Product(dir.File("b.CATProduct").c_str(), K7R_V5R28, false, false, nullptr, false);
  handle->m_document = handle->m_product;

  char first[] = "one";
  char second[] = "two";
  char* strings[] = {first, second};
  MerolinExtension::SPECAttributeList list{2, strings};
  auto attribute = Attribute("_HWQ_PDM_Names");
  // Kind 12 goes with a string list, here two entries, in place of the integer that Attribute
  // sets.
  attribute.kind = 12;
  attribute.value.list = &list;
  EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(0, &attribute, handle), 0);
  // The caller's buffer now reads "Xne"; the stored list must still say "one".
  first[0] = 'X';
  const auto& stored = handle->m_product->m_instanceAttributes.at(2);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->stringList, (std::vector<std::string>{"one", "two"}));

  auto unnamed = Attribute("");
  EXPECT_EQ(MerolinExtension::AddInstanceSpecAttribute(0, &unnamed, handle), -11001);
  // Destroying the handle deletes its document.
  CK7RCATProduct* asInterface = handle;
  delete asInterface;
}
