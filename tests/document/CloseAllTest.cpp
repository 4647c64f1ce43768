// Closing every document of the session ends even in the handle style, where a
// closed document keeps its entry in the session's document map.
#include <gtest/gtest.h>

#include <filesystem>

#include "catv5/catv5.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "tests/SessionSupport.h"

namespace {

class CloseAllTest : public test::SessionTest {};

TEST_F(CloseAllTest, HandleStyleSessionClosesEachDocumentOnce) {
  ASSERT_TRUE(SessionState().m_handleStyle);
  const std::string path = out.File("registered.CATProduct");
  auto* product = new CCatV5Product(path.c_str(), K7R_V5R20, false, false, nullptr, true);
  ASSERT_EQ(product->m_errorState, 0);
  EXPECT_EQ(module->CloseV5File(-1), 0);
  // The document was saved once and stays for its owner.
  EXPECT_TRUE(std::filesystem::exists(path));
  auto& documents = SessionState().m_documents;
  for (auto it = documents.begin(); it != documents.end();) {
    if (it->second == product) {
      it = documents.erase(it);
    } else {
      ++it;
    }
  }
  delete product;
}

}  // namespace
