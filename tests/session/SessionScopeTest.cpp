// What a session records for its next part ends with the session: a part of a
// later session never gets the default body name, further text or material
// that an earlier session recorded and no part took.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catv5/K7RMaterial.h"
#include "catv5/catv5.h"
#include "core/session/SessionState.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"

namespace {

class SessionScopeTest : public test::SessionTest {};

TEST_F(SessionScopeTest, TheDefaultBodyOfAnEndedSessionGoesWithIt) {
  // Recorded and never taken: the session ends first.
  K7RBodyProp first;
  first.bodyType = 2;
  first.layer = 5;
  first.entityName = strdup("Earlier");
  first.furtherText = strdup("Earlier text");
  first.material = new K7RMaterial();
  ASSERT_EQ(module->InitializeCATPart(&first, K7R_V5R20), 0);
  CCatiaV5Session::TerminateV5Session();
  EXPECT_EQ(SessionState().m_defaultBodyProp.entityName, nullptr);
  EXPECT_EQ(SessionState().m_defaultBodyProp.furtherText, nullptr);
  EXPECT_EQ(SessionState().m_defaultBodyProp.material, nullptr);
  EXPECT_EQ(SessionState().m_partRelease, 0);

  // The next session's defaults carry no layer, so no further text is copied:
  // the part's default body has none.
  CCatiaV5Session::InitializeV5Session();
  module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp second;
  second.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&second, K7R_V5R20), 0);
  std::string path = out.File("later.CATPart");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->m_defaultBodyProps.furtherText, nullptr);
  EXPECT_EQ(part->m_defaultBodyProps.entityName, nullptr);
  EXPECT_EQ(part->m_defaultBodyProps.material, nullptr);
  EXPECT_EQ(module->CloseV5File(0), 1);
}

}  // namespace
